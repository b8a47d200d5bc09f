/*
 * Produces each frame's input for the actors, from the director's programs or from the move being
 * played back. feed_actor_input picks the source and passes the result on through the viewer
 * links: the first actor gets raw pad buttons, the others get words translated by
 * program_buttons_to_actor_input. Both sources advance by one frame per call, so they must be
 * asked once a frame.
 */
#include <cmath>

#include "kelprun/runtime.h"
#include "scene/frame_parts.h"
#include "talvok/viewer/director_state.h"
#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_links.h"
#include "talvok/viewer/viewer_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {

namespace {

constexpr u32 kObjectSlots = TALVOK_GUEST_OBJECT_SLOT_TABLE;
// Range-checking this many bytes covers both fields read below, the later of which ends at 1516.
constexpr u32 kFighterBytes = 1540;
constexpr u32 kInPlay = 544;
constexpr u32 kAction = 1512;

// Pairs a pad button bit with its bit in an actor's input word. Left and right are kept out
// because their meaning depends on where the actor faces.
struct ButtonMap {
  u32 button;
  u32 input;
};
constexpr ButtonMap kButtonMap[] = {{0x0010, 0x1},        {0x0040, 0x2},        {0x8000, 0x10}, {0x1000, 0x20},
                                    {0x2000, 0x40},       {0x4000, 0x80},       {0x0100, 0x1000000},
                                    {0x0200, 0x2000000}};
constexpr u32 kRight = 0x0020, kLeft = 0x0080;
constexpr u32 kFront = 8, kBack = 4;

bool program_has_steps(int actor) {
  const ActorInputProgram& program = director_state().actor_programs[static_cast<std::size_t>(actor)];
  return program.step < program.steps.size();
}

}  // namespace

// Tries the actor's own slot and then the one two further on, so actor 0 looks in slots 0 and 2,
// and returns the action of the first object in play. The 64-bit result keeps -1, for none, apart
// from each 32-bit action value.
kelprun::i64 actor_action(const kelprun::Runtime& runtime, int actor) {
  if (actor < 0 || actor >= 4) return -1;
  const kelprun::GuestMemory& memory = runtime.memory;
  for (u32 slot : {static_cast<u32>(actor), static_cast<u32>(actor) + 2}) {
    const u32 entry = kObjectSlots + 8 * slot;
    if (!memory.in_range(entry, 8) || memory.load32(entry) != 1) continue;
    const u32 fighter = memory.load32(entry + 4);
    if (!memory.in_range(fighter, kFighterBytes) || memory.load32(fighter + kInPlay) == 0) continue;
    return memory.load32(fighter + kAction);
  }
  return -1;
}

// Directions become front or back: 0x4020 gives 0x88 for an actor facing the positive way and 0x84
// for one facing the other.
u32 program_buttons_to_actor_input(u32 buttons, bool faces_positive) {
  u32 word = 0;
  for (const ButtonMap& map : kButtonMap) {
    if (buttons & map.button) word |= map.input;
  }
  if (buttons & kRight) word |= faces_positive ? kFront : kBack;
  if (buttons & kLeft) word |= faces_positive ? kBack : kFront;
  return word;
}

void play_move_from_start() {
  ViewerState& viewer = viewer_state();
  viewer.move_playing = true;
  viewer.move_step = 0;
  viewer.move_step_frames = 0;
  viewer.move_pause = 0;
}

// Returns the current step's buttons and counts the frame. Steps of 4 and 50 frames give 4 calls
// with the first buttons, 50 with the second, then one that returns 0 and ends the move or starts
// the pause.
u32 move_playback_buttons() {
  ViewerState& viewer = viewer_state();
  if (!viewer.move_playing) return 0;
  if (viewer.move_pause > 0) {
    // The call that ends the pause still returns 0; the first step begins at the next one. With a
    // pause of 20, a looping move has 21 empty frames between rounds.
    if (--viewer.move_pause == 0) play_move_from_start();
    return 0;
  }
  const std::vector<InputStep>& steps = viewer_move_list()[static_cast<std::size_t>(viewer.move_index)].steps;
  // A loop rather than a single test, so that steps of zero frames are passed over at once.
  while (viewer.move_step < steps.size() && viewer.move_step_frames >= steps[viewer.move_step].frames) {
    ++viewer.move_step;
    viewer.move_step_frames = 0;
  }
  if (viewer.move_step < steps.size()) {
    ++viewer.move_step_frames;
    return steps[viewer.move_step].buttons;
  }
  if (viewer.move_loop) {
    viewer.move_pause = 20;
    viewer.move_step = 0;
  } else {
    viewer.move_playing = false;
  }
  return 0;
}

void feed_actor_input() {
  const ViewerState& viewer = viewer_state();
  const bool running = director_state().running;
  const bool four = !viewer.character3.empty();
  u32 first = 0;
  // With four actors the loop below also takes actor 0's input, so taking it here too would run
  // that program at double speed. Once the program is out of steps, move playback may take over.
  if (!four && running && program_has_steps(0)) {
    first = next_program_input(0);
  } else if (viewer.move_playing) {
    first = move_playback_buttons();
  }
  if (viewer_links().force_pad_input) viewer_links().force_pad_input(true, first, 128, 128);
  if (four) {
    for (int i = 0; i < 4; ++i) {
      const u32 word = running ? program_buttons_to_actor_input(next_program_input(i), actor_faces_positive(i)) : 0;
      if (viewer_links().set_slot_input) viewer_links().set_slot_input(i, word);
    }
    return;
  }
  // The program advances even when the link is not set, which keeps it in step with the frame
  // count.
  const u32 word = running ? program_buttons_to_actor_input(next_program_input(1), actor_faces_positive(1)) : 0;
  if (viewer_links().set_actor_input) viewer_links().set_actor_input(word);
}

}  // namespace talvok
