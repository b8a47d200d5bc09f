#pragma once
#include <string>

#include "kelprun/types.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_format/replay_data.h"

namespace kelprun {
class GuestMemory;
class Runtime;
}

// The module's steps that its parts call across files.
namespace talvok {

// Ends a running playback (only while playing) with one summary line.
void playback_report(PlayerState state, const std::string& reason);
// Compares tick t's words with the played replay's (and hands them to the peers);
// `from_tick_end` adds the per-slot word lines of a mismatch.
void compare_check_words(const kelprun::GuestMemory& memory, kelprun::u64 t, const CheckWords& words,
                         bool from_tick_end);
// Pulls the live game's ticks up to the current one; false when playback was stopped.
bool pull_live_ticks();

// Battle begin, rematch and match end.
void replay_battle_begins(kelprun::GuestMemory& memory, kelprun::u32 site);
void replay_rematch_point(kelprun::GuestMemory& memory);
void finish_recorded_match(bool forced);
void finish_online_recording();
void begin_online_recording(kelprun::GuestMemory& memory, kelprun::u32 seed, bool rematch);
void online_versus_begin(kelprun::GuestMemory& memory, kelprun::u32 seed, bool rematch);
void relay_confirmed_ticks(bool final);
void set_replay_side_names(ReplayData& data);

struct ReplayModuleState;
// Puts the module in `Leaving` with the sequence's marks, counters and frame count reset.
void start_leave_sequence(ReplayModuleState& s);
// One frame of leaving the battle with forced pad input.
void leave_battle_step(kelprun::Runtime& runtime);

// The battle script's base address in guest RAM, 0 when not found.
kelprun::u32 find_battle_script(const kelprun::GuestMemory& memory);

// The file-name part of a path as text.
std::string file_name_of(const std::filesystem::path& path);

}  // namespace talvok

namespace talvok {
// A developer switch's value as read: kept only when TALVOK_DEV is exactly "1".
std::string developer_switch(std::string_view value);
}  // namespace talvok
