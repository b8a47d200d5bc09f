// The input words of a fighter's frame, its hold counters and latches, the log keys, and the
// button tables with their presets.
#include "fighters/fighter_input.h"

#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "core/base/probe_site.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "fighters/input_log.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

GAME_PIN(BUTTON_PRESETS) int32_t ChrButtonPresets[kButtonPresets][kButtonPresetWords];

namespace {

constexpr uint32_t kHeldSource = 0x100000, kInputCleared = 0x2000;  // +528
constexpr uint32_t kFilterAll = 0x10000, kFilterButtons = 0x20000;   // +552
// Clears bits 4 to 13, 24 and 25 and keeps the rest.
constexpr uint32_t kKeptBits = 0xFCFFC00Fu;
constexpr uint32_t kButtonsKept = 0x20;  // BattleState +40: the filter keeps the buttons
constexpr int32_t kBattleWord40 = 40;
constexpr int kHeldRepeat = 8, kShortLatch = 2, kLongLatch = 4;
enum PadValue { kStickX, kStickY, kSecondX, kSecondY, kPrevDirection, kPrevSecond, kMagnitude, kSecondMagnitude,
                kDirection, kSecondDirection, kSector, kSecondSector };

const PadRecord kZeroPad = {};

// The d-pad's eight directions in degrees (right 0, down 90).
struct PadDirection {
  uint32_t bits;
  int16_t degrees;
};
// Diagonals are the two neighbouring bits together, as 0x60 = 0x20 | 0x40. Opposite directions
// held together match no row and leave the angle unchanged.
constexpr PadDirection kDirections[] = {{0x20, 0},    {0x60, 45},   {0x40, 90},  {0xC0, 135},
                                        {0x80, 180},  {0x90, -135}, {0x10, -90}, {0x30, -45}};

// An index outside 0-3, such as a companion's -1, reads a pad with everything at zero.
const PadRecord& pad_of(const FighterObject* f) {
  return f->pad_index >= 0 && f->pad_index < 4 ? GamePads.records[f->pad_index] : kZeroPad;
}

void copy_pad_values(FighterInput& in, const PadRecord& r) {
  // The two arrays pair up by position, so they must be changed together. The previous directions
  // are absent because they come from the last frame, not from the pad.
  const int16_t from[] = {r.stick_x, r.stick_y, r.second_stick_x, r.second_stick_y, r.magnitude, r.second_magnitude,
                          r.angle, r.second_angle, r.sector, r.second_sector};
  const PadValue to[] = {kStickX, kStickY, kSecondX, kSecondY, kMagnitude, kSecondMagnitude,
                         kDirection, kSecondDirection, kSector, kSecondSector};
  for (unsigned i = 0; i < sizeof to / sizeof to[0]; ++i) in.pad_values[to[i]] = from[i];
}

void filter(FighterObject* f) {
  FighterInput& in = f->input;
  // The status words start at +532, so this is index 5.
  const uint32_t word552 = f->status[(552 - 532) / 4];
  if ((word552 & kFilterAll) != 0) {
    in.held &= ~kInputDirections;
    constexpr PadValue kCleared[] = {kStickX, kStickY, kSecondX, kSecondY, kDirection, kSecondDirection};
    for (PadValue v : kCleared) in.pad_values[v] = 0;
    int32_t battle_word;
    memcpy(&battle_word, reinterpret_cast<const uint8_t*>(&GameBattle) + kBattleWord40, 4);
    // The battle bit spares the buttons only from this filter; the one below still removes them.
    if ((battle_word & kButtonsKept) == 0) in.held &= kKeptBits;
  }
  if ((word552 & kFilterButtons) != 0) in.held &= kKeptBits;
  if ((f->state_flags & kInputCleared) != 0) in.held = 0;
}

void dpad_direction(FighterInput& in, uint32_t buttons) {
  for (const PadDirection& d : kDirections) {
    if ((buttons & 0xF0) == d.bits) in.pad_values[kDirection] = d.degrees;
  }
}

// The frame counters' steps and resets are probe sites: at 60 logic frames a second the host
// keeps every second step, so the counters still count the game's 30 a second.
void count_bits(FighterInput& in) {
  for (int i = 0; i < 32; ++i) {
    const uint32_t bit = 1u << i;
    if ((in.held & bit) == 0) {
      PROBE_STORE(Rescale0884AEC4, "sb", 0, &in.hold_frames[i]);
    } else {
      // Stops at 255, since a wrap to 0 would make a long hold look like a new one.
      const uint8_t held = in.hold_frames[i] < 255 ? in.hold_frames[i] + 1 : 255;
      PROBE_STORE(Rescale0884AEC0, "sb", held, &in.hold_frames[i]);
    }
    // The first held frame counts 1, so repeat starts at the ninth counted frame and then stays on
    // while the bit is held.
    if (in.hold_frames[i] > kHeldRepeat) in.repeat |= bit;
    if ((in.pressed & bit) != 0) {
      in.short_latch |= bit;
      in.long_latch |= bit;
      PROBE_STORE(Rescale0884AF20, "sb", 0, &in.short_frames[i]);
      PROBE_STORE(Rescale0884AF28, "sb", 0, &in.long_frames[i]);
      // The press frame only zeroes the counters. The short latch therefore lasts the press and
      // one more counted frame, falling when its counter reaches 2; the long one falls at 4.
      continue;
    }
    PROBE_STORE(Rescale0884AF38, "sb", in.short_frames[i] + 1, &in.short_frames[i]);
    PROBE_STORE(Rescale0884AF80, "sb", in.long_frames[i] + 1, &in.long_frames[i]);
    if (in.short_frames[i] >= kShortLatch) in.short_latch &= ~bit;
    if (in.long_frames[i] >= kLongLatch) in.long_latch &= ~bit;
  }
}

}  // namespace

extern "C" {

GAME_CODE_PIN(PAD_ROUTINE) void fighter_input_from_pad(FighterObject* f) {
  const PadRecord& record = pad_of(f);
  FighterInput& in = f->input;
  in.raw = in.pad_raw;
  // The previous values have to be saved before the new pad state overwrites them.
  in.held_previous = in.held;
  in.pad_values[kPrevDirection] = in.pad_values[kDirection];
  in.pad_values[kPrevSecond] = in.pad_values[kSecondDirection];
  in.held = in.pad_raw;
  const bool held = (f->state_flags & kHeldSource) != 0;
  // With the held source flag set, the pad values already in the input are kept instead.
  if (!held) copy_pad_values(in, record);
  filter(f);
  // Follows the copy so that a d-pad direction replaces the stick's angle.
  if (!held) dpad_direction(in, record.buttons);
  // Computed after the filter, so a filtered button cannot count as pressed. With 0x30 before and
  // 0x60 now, changed is 0x50, pressed 0x40 and released 0x10.
  in.changed = in.raw_previous ^ in.held;
  in.pressed = in.changed & in.held;
  in.released = in.changed & in.raw_previous;
  in.repeat = in.pressed;
  count_bits(in);
  ChrInputLogKeys(f);
}

// Only the lowest bit of the mask counts: 0x60 looks at bit 5, and 12 held frames with n = 8 give
// 4. A null fighter or empty mask answers as if nothing were held; the empty mask must be caught
// because the search below would find no bit.
int32_t ChrButtonHeldFrames(const FighterObject* f, uint32_t mask, int32_t n) {
  if (f == nullptr || mask == 0) return -n;
  int bit = 0;
  while ((mask & (1u << bit)) == 0) ++bit;
  return f->input.hold_frames[bit] - n;
}

// Both bits are read before either is cleared, so a word holding both keeps both.
uint32_t ChrInputSwapSides(uint32_t word) {
  const uint32_t back = word & kInputBack, forward = word & kInputForward;
  return (word & ~kInputHorizontal) | (back != 0 ? kInputForward : 0u) | (forward != 0 ? kInputBack : 0u);
}

void ChrClearInput(FighterObject* f) { memset(&f->input, 0, sizeof f->input); }

void ChrClearInputTimers(FighterObject* f) {
  memset(f->input.short_frames, 0, sizeof f->input.short_frames);
  memset(f->input.long_frames, 0, sizeof f->input.long_frames);
  f->input.short_latch = 0;
}

void ChrPadFeedback(const FighterObject* f, int32_t a, int32_t b, int32_t c, int32_t d) {
  // Controller 0 is the kind that CpuGetPad does not treat as a computer player, so computer
  // fighters cause no feedback.
  if (f != nullptr && f->controller == 0) PadSetFeedback(f->pad_index, a, b, c, d);
}

void ChrPadFeedbackB(const FighterObject* f, int32_t channel, int32_t a, int32_t b) {
  if (f != nullptr && f->controller == 0) PadSetFeedbackChannel(f->pad_index, channel, a, b);
}

// Ignores indices out of range, whereas loading a preset reports them as fatal.
void PlayerOptSet(int32_t player, int32_t index, int32_t value) {
  if (player < 0 || player >= kButtonTablePlayers || index < 0 || index >= kButtonPresetWords) return;
  GameOptions.control_layouts[player][index] = static_cast<uint32_t>(value);
}

void ChrLoadButtonPreset(int32_t player, int32_t preset) {
  if (player < 0 || player >= kButtonTablePlayers || preset < 0 || preset >= kButtonPresets) {
    sdk_fatal_message("button preset %d or player %d outside the tables", preset, player);
  }
  // Replaces the player's whole layout, including single entries set through PlayerOptSet.
  memcpy(GameOptions.control_layouts[player], ChrButtonPresets[preset], sizeof ChrButtonPresets[0]);
}

}  // extern "C"
