#pragma once
#include <array>
#include <optional>

#include "kelprun/types.h"
#include "talvok/training/battle_recording.h"

namespace talvok {

// A recorded input block for one playback tick, re-timed from the recording's rate to the
// game's (30 or 60 ticks a second), and the check word of the record it came from.
struct PlaybackBlock {
  std::array<kelprun::u8, kFighterInputBytes> input{};
  kelprun::u32 check_word = 0;
};

// The playback's length in the game's ticks: the recorded ticks, twice them for a 30 Hz
// recording in a 60 Hz game, half of them (rounded up) the other way round.
kelprun::u64 playback_length(const BattleRecording& recording, kelprun::u32 game_rate);

// The block for playback tick t of the slot. At 60 Hz from a 30 Hz recording every record
// serves two ticks, its second tick holding the buttons without new presses; at 30 Hz from a
// 60 Hz recording two records make one tick, their press words ORed. Nothing when missing.
std::optional<PlaybackBlock> playback_block(const BattleRecording& recording, kelprun::u32 game_rate,
                                            kelprun::u64 t, kelprun::u32 slot);

// The controller sample index for playback sample k.
kelprun::u64 playback_sample_index(const BattleRecording& recording, kelprun::u32 game_rate, kelprun::u64 k);

}  // namespace talvok
