#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/live_switches/feature_hooks.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The battle recorder: a side's recording of the player's fighter, played back on the training
// dummy or the player; a battle's recording of every fighter and the controller, saved at the
// battle's end in developer mode and played back as a replay; check words compared on the way.
// Main thread only.

// At start-up: resets the recorder, keeps the memory and the program's folder and reads the
// developer switches.
void recorder_setup(kelprun::GuestMemory& memory, const std::filesystem::path& program_folder);

// One command ("rec [name]", "stop", "reset", "dummy|self [name] [loop]", "replay [name]");
// true when it took effect.
bool recorder_command(const std::string& text);

// The recorder's parts of the hooks around every guest call: the fighter of each call of the
// game's per-fighter input routine, and the developer's watched word.
void watch_before_call(const kelprun::AllegrexContext& ctx, kelprun::u32 pc);
void watch_after_call(const kelprun::AllegrexContext& ctx, kelprun::u32 pc, kelprun::u32 depth);

// The per-fighter step after the input routine returned for the fighter at that address.
void recorder_compare_frame(kelprun::u32 fighter);

// The frame end's step with the new frame number: the battle's end and the command script.
void recorder_frame(kelprun::u64 frame);

// At exit: ends the battle and an armed replay and closes the log.
void recorder_exit();

RecorderStatus recorder_status();
std::string recorder_status_text();
// The side recordings' names under the recorder's folder, the greatest first.
std::vector<std::string> recorder_recordings();

}  // namespace talvok
