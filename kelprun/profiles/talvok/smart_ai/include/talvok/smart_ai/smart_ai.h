#pragma once
#include <filesystem>
#include <string>

#include "kelprun/types.h"

namespace kelprun {
class Runtime;
struct AllegrexContext;
}  // namespace kelprun

namespace talvok {

// The host's own CPU opponent: it writes a CPU fighter's raw button word before the game's
// per-fighter input routine and replaces the game's CPU level. Main thread only.

// At start-up, after the battle recorder's: a fresh state (the tier, ghost sparring and dummy
// mode are kept), the developer switches, the start-up line.
void smart_ai_setup(kelprun::Runtime& runtime, const std::filesystem::path& base_folder);

// The hooks around every guest call; each acts at one guest address only.
void smart_ai_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc,
                          kelprun::u32 depth);
void smart_ai_after_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc);

// The frame end's step: match figures, partner switches, the battle's end, timed ghosts.
void smart_ai_frame(kelprun::Runtime& runtime);

// At exit: a running ghost is saved, the statistics printed, the brains forgotten, the log closed.
void smart_ai_shutdown();

// A match ended; winner 0 the player side, 1 the CPU side, anything else none.
void smart_ai_match_over(kelprun::i32 winner);

// Settings and menus.
kelprun::i32 ai_tier();
void set_ai_tier(kelprun::i32 tier);
bool ghost_sparring_enabled();
void set_ghost_sparring(bool on);
kelprun::i32 training_dummy_ai();
void set_training_dummy_ai(kelprun::i32 mode);
std::string ai_tier_name(kelprun::i32 tier);
kelprun::i32 given_cpu_level();
kelprun::i32 given_cpu_tier();

// Ghosts: the loaded count (loading on first use), the recorder and its status text.
int ghost_count();
bool set_ghost_recording(bool on);
bool ghost_recording_active();
std::string ghost_status_text();

}  // namespace talvok
