#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/viewer/director_state.h"

// The viewer's moves as timed button words, and the actors' input programs that play them.
namespace talvok {

struct ViewerMove {
  std::string name;  // UTF-8
  std::vector<InputStep> steps;
};

// The 18 moves, one list for the run.
const std::vector<ViewerMove>& viewer_move_list();
// For each press the buttons for 4 frames and nothing for 12; nothing for 50 after the last.
std::vector<InputStep> make_chain_steps(kelprun::u32 buttons, int presses);
// The word actor 0-3's program gives this frame (left and right swapped for a mirrored program
// of an actor facing the negative direction); 0 once it has finished.
kelprun::u32 next_program_input(int actor);
// The actor faces the positive direction (sin of its facing at least 0; 90 degrees unread).
bool actor_faces_positive(int actor);

}  // namespace talvok
