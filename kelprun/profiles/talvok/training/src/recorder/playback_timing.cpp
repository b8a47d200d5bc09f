/*
 * Fits a recording made at one tick rate to a game running at the other, 30 or 60 ticks a second.
 * With equal rates ticks map one to one; a slower recording has its records used twice, and a
 * faster one has two records merged into one tick. Length, input block and controller sample index
 * must follow the same mapping, or playback would end early or drift from the samples.
 */
#include "talvok/training/playback_timing.h"

#include <cstring>

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// Word offsets inside the input block (fighter +7024 and on).
constexpr std::size_t kPreviousCurrent = 4, kHeld = 8, kPressed = 12, kChanged = 16, kReleased = 20,
                      kPressedOrRepeat = 24, kPrevious = 36, kHoldCounters = 68;
constexpr u32 kRepeatAfter = 8;

// Copied with memcpy because the block is a byte array, with no promise of alignment for a 32-bit
// read.
u32 word(const std::array<kelprun::u8, kFighterInputBytes>& block, std::size_t at) {
  u32 value;
  std::memcpy(&value, block.data() + at, 4);
  return value;
}

void set_word(std::array<kelprun::u8, kFighterInputBytes>& block, std::size_t at, u32 value) {
  std::memcpy(block.data() + at, &value, 4);
}

// The second game tick of a 30 Hz record: the buttons stay held, nothing is newly pressed.
void hold_without_presses(std::array<kelprun::u8, kFighterInputBytes>& block) {
  const u32 held = word(block, kHeld);
  // Both words for the tick before get the held buttons, so that the block shows no change between
  // the two ticks.
  set_word(block, kPreviousCurrent, held);
  set_word(block, kPrevious, held);
  set_word(block, kPressed, 0);
  set_word(block, kChanged, 0);
  set_word(block, kReleased, 0);
  u32 repeat = 0;
  for (u32 bit = 0; bit < 32; ++bit) {
    // One counter byte belongs to each button bit. A held button whose counter is 9 repeats, one
    // at 8 does not yet; the counters themselves stay as recorded.
    if ((held >> bit & 1) != 0 && block[kHoldCounters + bit] > kRepeatAfter) repeat |= 1u << bit;
  }
  set_word(block, kPressedOrRepeat, repeat);
}

// Two 60 Hz records in one 30 Hz tick: the second's block with the first's edges ORed in.
void merge_first(std::array<kelprun::u8, kFighterInputBytes>& block, const std::array<kelprun::u8, kFighterInputBytes>& first) {
  // Without the OR, a button tapped and let go within the first record would be lost in the merged
  // tick.
  for (const std::size_t at : {kPressed, kChanged, kReleased}) set_word(block, at, word(block, at) | word(first, at));
  // Takes the first record's real presses, not its repeats; the second record brings its own
  // repeats.
  set_word(block, kPressedOrRepeat, word(block, kPressedOrRepeat) | word(first, kPressed));
  // The merged tick starts where the first record started, so the previous buttons come from
  // there.
  set_word(block, kPreviousCurrent, word(first, kPreviousCurrent));
  set_word(block, kPrevious, word(first, kPrevious));
}

}  // namespace

u64 playback_length(const BattleRecording& recording, u32 game_rate) {
  if (recording.rate == game_rate) return recording.ticks;
  // Widened before doubling, so a large 32-bit tick count cannot overflow.
  if (recording.rate < game_rate) return static_cast<u64>(recording.ticks) * 2;
  // Rounds up so that an odd last tick still plays: 7 recorded ticks become 4.
  return (static_cast<u64>(recording.ticks) + 1) / 2;
}

std::optional<PlaybackBlock> playback_block(const BattleRecording& recording, u32 game_rate, u64 t, u32 slot) {
  // A tick beyond 32 bits must find nothing; the cast would otherwise wrap it onto an early
  // record.
  const auto find = [&](u64 tick) { return tick > 0xFFFFFFFFu ? nullptr : recording.find(static_cast<u32>(tick), slot); };
  if (recording.rate == game_rate || recording.rate < game_rate) {
    const bool stretched = recording.rate < game_rate;
    // Stretched, ticks 6 and 7 both use record 3, and the odd one gets the block without new
    // presses.
    const FighterStateRecord* record = find(stretched ? t / 2 : t);
    if (record == nullptr) return std::nullopt;
    PlaybackBlock block{record->input, record->check_word};
    if (stretched && t % 2 == 1) hold_without_presses(block.input);
    return block;
  }
  const FighterStateRecord* first = find(2 * t);
  const FighterStateRecord* second = find(2 * t + 1);
  // Either record of the pair may be absent. In a recording of 5 ticks, t = 2 asks for ticks 4 and
  // 5 and plays 4 alone.
  if (second == nullptr) {
    if (first == nullptr) return std::nullopt;
    return PlaybackBlock{first->input, first->check_word};
  }
  // The later record supplies the held state and the check word; the first adds its edges.
  PlaybackBlock block{second->input, second->check_word};
  if (first != nullptr) merge_first(block.input, first->input);
  return block;
}

u64 playback_sample_index(const BattleRecording& recording, u32 game_rate, u64 k) {
  if (recording.rate == game_rate) return k;
  // For a faster recording the later sample of each pair is taken: k = 3 gives sample 7.
  return recording.rate < game_rate ? k / 2 : 2 * k + 1;
}

}  // namespace talvok
