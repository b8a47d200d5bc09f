#pragma once
#include <functional>
#include <iosfwd>
#include <span>

#include "kelprun/allegrex_context.h"
#include "kelprun/hook_registry.h"
#include "kelprun/types.h"
#include "talvok/determinism/sixty_hz_sites.h"

namespace kelprun {
class Runtime;
}

// The 60 Hz mode (the game's logic on every vertical blank, its per-frame quantities rescaled)
// and the determinism tools that share its record: the controller-read record and replay, the
// per-frame hash log, the state dump and the determinism check. Main thread only.
namespace talvok {

// What the rescaling asks of the replay module (kind 13): the replay player's state (0 idle) and
// the armed replay's simulation version. Empty: no replay armed.
struct SixtyHzReplayHooks {
  std::function<kelprun::u32()> replay_player_state;
  std::function<kelprun::u32()> armed_replay_sim;
};
inline SixtyHzReplayHooks& sixty_hz_replay_hooks() { return kelprun::HookRegistry<SixtyHzReplayHooks>::calls(); }

// The check's command line, before any other reader: takes its options out of argv (argc
// lowered to the arguments kept) and, in the check, sets the environment the rest of the
// start-up reads. False: the command line is wrong.
bool parse_determinism_check_options(int& argc, const char** argv);
bool determinism_check_mode();

// Once, after the input handlers are installed: reads the switches, binds the probe sites,
// installs the probe hook, the frame hook and the input hooks it fills.
void determinism_setup(SixtyHzSites sites);

// The parts of the hooks around every dispatched guest call, and the only calls they act on.
std::span<const kelprun::u32> determinism_watched_calls();
void determinism_before_call(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc);
void determinism_after_call(kelprun::Runtime& runtime, kelprun::u32 pc);
// The probe hook, right after the instruction at a probe site.
void sixty_hz_probe(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, kelprun::u32 pc);
// After the frame end of each display call that ends a frame.
void determinism_frame(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);

// The mode is on and the virtual time has reached its start.
bool sixty_hz_active();
// Active, the start conversion has run and the 60 Hz frame count is even.
bool sixty_hz_even_frame();
kelprun::u32 sixty_hz_frame_parity();
// Makes the count's low bit that of the phase.
void align_sixty_hz_parity(kelprun::u32 phase);
// Empties the rescaling memory and makes the count even.
void reset_sixty_hz_rescaling();

// One controller sample for the game: recorded, or replaced from the replay being played.
void input_replay_sample(kelprun::u32& buttons, kelprun::u8& x, kelprun::u8& y);

// This module's member of the snapshot slots (0-11); false for a slot outside them.
bool determinism_snapshot_state(kelprun::u32 slot, bool save);

// The exit summary; closes the module's files.
void print_determinism_summary(std::ostream& out);

// Back to the start record (tests, a new run); closes the module's files.
void reset_determinism_state();

}  // namespace talvok
