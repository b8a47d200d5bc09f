/*
 * Holds the built-in moves as timed button steps and plays the director's programs for the actors.
 * A step is a button word and the number of frames it is held, with 0 buttons as a rest.
 * next_program_input keeps its position in the shared director state and uses an actor's facing to
 * mirror directions.
 */
#include "talvok/viewer/move_list.h"

#include <cmath>

#include "talvok/viewer/viewer_links.h"

namespace talvok {

using kelprun::u32;

// Each press is 4 frames down and 12 up, followed by a closing rest of 50: three presses make 7
// steps and 98 frames. The gap lets each press register as a new one.
std::vector<InputStep> make_chain_steps(u32 buttons, int presses) {
  std::vector<InputStep> steps;
  for (int i = 0; i < presses; ++i) {
    steps.push_back({buttons, 4});
    steps.push_back({0, 12});
  }
  steps.push_back({0, 50});
  return steps;
}

// The list is built once and viewer.move_index points into it, so reordering entries changes which
// move an index plays. Buttons pressed together are ORed: 0x4020 is 0x4000 with 0x0020.
const std::vector<ViewerMove>& viewer_move_list() {
  static const std::vector<ViewerMove> moves = {
      {"Idle", {{0, 120}}},
      {"Walk forward  \u2192", {{0x0020, 90}, {0, 30}}},
      {"Walk back  \u2190", {{0x0080, 90}, {0, 30}}},
      {"Dash  \u2192 \u2192", {{0x0020, 3}, {0, 3}, {0x0020, 30}, {0, 40}}},
      {"Jump  \u25B3", {{0x1000, 4}, {0, 70}}},
      {"Light attack  \u00D7", {{0x4000, 4}, {0, 50}}},
      {"Light chain  \u00D7 \u00D7 \u00D7", make_chain_steps(0x4000, 3)},
      {"Light forward  \u2192 \u00D7", {{0x4020, 4}, {0, 50}}},
      {"Light down  \u2193 \u00D7", {{0x4040, 4}, {0, 50}}},
      {"Strong attack  \u25CB", {{0x2000, 4}, {0, 60}}},
      {"Strong chain  \u25CB \u25CB \u25CB", make_chain_steps(0x2000, 3)},
      {"Strong forward  \u2192 \u25CB", {{0x2020, 4}, {0, 60}}},
      {"Strong down  \u2193 \u25CB", {{0x2040, 4}, {0, 60}}},
      {"Spirit release  \u25A1", {{0x8000, 30}, {0, 40}}},
      {"Special attack  \u25A1 + \u25CB", {{0xA000, 4}, {0, 90}}},
      {"Spirit art 1  \u25A1 + \u00D7", {{0xC000, 4}, {0, 150}}},
      {"Spirit art 2  \u25A1 + \u25B3", {{0x9000, 4}, {0, 150}}},
      {"Power up  L + R", {{0x0300, 4}, {0, 150}}},
  };
  return moves;
}

namespace {

constexpr u32 kRight = 0x0020;
constexpr u32 kLeft = 0x0080;

double facing_degrees(int actor) {
  ViewerActorPose pose;
  // An actor without a pose gets 90 degrees, whose sine is 1, so it counts as facing the positive
  // way.
  return viewer_pose_of(actor, pose) ? pose.degrees : 90.0;
}

}  // namespace

// 90 degrees gives true and 270 gives false; 0 falls on the positive side.
bool actor_faces_positive(int actor) { return std::sin(facing_degrees(actor) * 3.14159265358979 / 180.0) >= 0; }

// Each call uses up one frame of the actor's program. A finished program returns 0 and stays
// finished.
u32 next_program_input(int actor) {
  ActorInputProgram& program = director_state().actor_programs[static_cast<std::size_t>(actor)];
  while (program.step < program.steps.size() && program.count >= program.steps[program.step].frames) {
    program.count = 0;
    ++program.step;
  }
  if (program.step >= program.steps.size()) return 0;
  ++program.count;
  u32 word = program.steps[program.step].buttons;
  // Mirrored programs are written for an actor facing the positive way. For the other facing left
  // and right trade places, so 0x4020 becomes 0x4080, and both held together stay both. The facing
  // is taken anew each frame, so a turn within a step takes effect.
  if (program.mirrored && !actor_faces_positive(actor)) {
    const u32 right = word & kRight;
    const u32 left = word & kLeft;
    word = (word & ~(kRight | kLeft)) | (right ? kLeft : 0) | (left ? kRight : 0);
  }
  return word;
}

}  // namespace talvok
