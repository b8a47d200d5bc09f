/*
 * Turns raw pad state into a direction digit and a run-length history of inputs. Callers work out
 * the direction from the full button word, then pass both to push_input, which strips the
 * direction bits.
 */
#include "talvok/overlay/overlay_panels.h"

namespace talvok {
namespace {

constexpr std::size_t kHistoryRows = 14;
constexpr int kFramesCap = 99;
// Exactly the eight buttons in the display's kChipOrder; the direction bits 0x10 to 0x80 are left
// out.
constexpr kelprun::u32 kKeptButtons = 0xF309;

struct BitPair {
  kelprun::u32 fighter, psp;
};
constexpr BitPair kFighterBits[] = {{0x1, 0x0010},   {0x2, 0x0040},   {0x4, 0x0080},       {0x8, 0x0020},
                                    {0x10, 0x8000},  {0x20, 0x1000},  {0x40, 0x2000},      {0x80, 0x4000},
                                    {0x1000000, 0x0100}, {0x2000000, 0x0200}};

}  // namespace

// Digits follow a numeric keypad: 5 is neutral, 8 up, 6 right. Buttons win over the stick on each
// axis, and a low stick_y is up. Right with down gives 1 - 3 + 5 = 3.
int direction_from_buttons(kelprun::u32 buttons, int stick_x, int stick_y) {
  int h = buttons & 0x20 ? 1 : buttons & 0x80 ? -1 : stick_x >= 192 ? 1 : stick_x <= 64 ? -1 : 0;
  int v = buttons & 0x10 ? 1 : buttons & 0x40 ? -1 : 0;
  if (v == 0) {
    if (stick_y <= 64) return h + 8;
    if (stick_y >= 192) v = -1;
  }
  return h + 3 * v + 5;
}

kelprun::u32 fighter_bits_to_psp(kelprun::u32 fighter_bits) {
  kelprun::u32 psp = 0;
  for (const BitPair& pair : kFighterBits) {
    if (fighter_bits & pair.fighter) psp |= pair.psp;
  }
  return psp;
}

void push_input(InputHistory& history, kelprun::u32 buttons, int direction, kelprun::i64 frame) {
  // A second call for the same frame is ignored, so a frame is counted once.
  if (frame == history.last_frame) return;
  history.last_frame = frame;
  buttons &= kKeptButtons;
  if (!history.entries.empty() && history.entries.front().buttons == buttons &&
      history.entries.front().direction == direction) {
    if (history.entries.front().frames < kFramesCap) ++history.entries.front().frames;
    return;
  }
  history.entries.push_front({buttons, direction, 1});
  if (history.entries.size() > kHistoryRows) history.entries.pop_back();
}

void clear_input_history(InputHistory& history) {
  history.entries.clear();
  // Forgetting the frame lets the next push count even if it repeats the last frame number.
  history.last_frame = -1;
}

}  // namespace talvok
