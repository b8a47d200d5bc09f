/*
 * Connects the recorder to the running game: setup from the environment, hooks around guest calls,
 * a step per frame and the closing at exit. The hook before a call saves its arguments on stacks
 * and the hook after it pops them, because calls nest and the registers may have changed by then.
 * The return of the pad routine drives the per-fighter step. The frame step notices the end of a
 * battle and runs scheduled commands.
 */
#include <cinttypes>
#include <cstdio>
#include <ctime>

#include "kelprun/env.h"
#include "kelprun/guest_memory.h"
#include "kelprun/saturating_numbers.h"
#include "recorder/recorder_script.h"
#include "recorder/recorder_state.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/training/recorder.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// What the call hooks look at first, kept apart from the recorder's state so that a call the
// recorder does not watch costs two tests.
struct WatchGate {
  bool enabled = false;
  bool watching = false;  // a watched word is set
};
// Constant initialisation lets the hooks read it directly, without the first-use check that the
// function-local recorder state needs.
constinit WatchGate watch_gate;

// One record is made per fighter and tick, so two fighters reach this after 30 ticks; shorter
// battles are not saved.
constexpr std::size_t kFewestSavedRecords = 60;
constexpr u64 kMostWatchLines = 400;

std::filesystem::path battle_path(const RecorderState& r) {
  // With a replay name set, the battles of a run all get this same path.
  if (!r.replay_name.empty()) return recording_path(r.replay_name, true, r.base_folder);
  char name[64];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The prefix must match the one that pruning looks for, and the fields run from year to second
  // so that text order is time order.
  std::strftime(name, sizeof name, "battle-%Y%m%d-%H%M%S.brec", &local);
  return r.base_folder / "replays" / name;
}

void print_watch_line(const RecorderState& r, const kelprun::AllegrexContext& ctx, u32 old_value, u32 value, u32 pc,
                      u32 depth, const std::array<u32, 4>& args) {
  const kelprun::GuestMemory& memory = *r.memory;
  std::printf("[watch] %X: %X -> %X seen after the call to %X returned (ra %X, arguments %X %X %X %X, depth %u, "
              "frame %" PRIu64 ")",
              r.watch_address, old_value, value, pc, ctx.gpr(kelprun::AllegrexContext::kRa), args[0], args[1], args[2],
              args[3], depth, gpu_frame_number());
  // The third argument is shown as a pointer only if 32 bytes can be read there.
  if (memory.in_range(args[2], 32)) {
    std::printf(" a2 ->");
    for (u32 i = 0; i < 8; ++i) std::printf(" %X", memory.load32(args[2] + 4 * i));
  }
  std::printf("\n");
}

void watch_word(RecorderState& r, const kelprun::AllegrexContext& ctx, u32 pc, u32 depth) {
  std::array<u32, 4> args{};
  // Popped before any early return, so the stack stays in step with the calls. It can be empty
  // here, and then the arguments print as zeros.
  if (!r.call_arguments.empty()) {
    args = r.call_arguments.back();
    r.call_arguments.pop_back();
  }
  const u32 value = r.memory->load32(r.watch_address);
  if (value == r.watch_last) return;
  // Changes before the starting frame or beyond the line limit are not printed but still update
  // watch_last, so a printed old value is the one seen just before.
  if (gpu_frame_number() >= r.watch_from && r.watch_lines < kMostWatchLines) {
    ++r.watch_lines;
    print_watch_line(r, ctx, r.watch_last, value, pc, depth, args);
  }
  r.watch_last = value;
}

}  // namespace

void recorder_setup(kelprun::GuestMemory& memory, const std::filesystem::path& program_folder) {
  RecorderState& r = recorder_state();
  // Discards whatever an earlier setup left, so the memory pointer and folder are set after it.
  r = RecorderState{};
  r.memory = &memory;
  r.base_folder = program_folder;
  const bool developer = kelprun::env_begins_with("TALVOK_DEV", '1');
  // On by default: switching it off takes both the developer variable and the recorder's own set
  // to '0'.
  r.enabled = !(developer && kelprun::env_begins_with("TALVOK_DEV_REC", '0'));
  // Set before the early returns, so the hooks have the right answer on each path out.
  watch_gate = {r.enabled, false};
  if (!r.enabled) return;
  if (!developer) {
    std::printf("[record] training recorder: files under %s\n", (r.base_folder / "recordings").string().c_str());
    return;
  }
  if (const std::string_view dir = kelprun::env_text("TALVOK_DEV_REC_DIR"); !dir.empty()) r.base_folder = dir;
  r.save_battles = !kelprun::env_begins_with("TALVOK_DEV_REPLAYS", '0');
  r.schedule = parse_recorder_script(kelprun::env_text("TALVOK_DEV_REC_SCRIPT"));
  if (const std::string_view log = kelprun::env_text("TALVOK_DEV_REC_LOG"); !log.empty()) {
    r.log_file.reset(std::fopen(std::string(log).c_str(), "w"));
    if (r.log_file) std::fprintf(r.log_file.get(), "frame,tick,slot,in_play,check,x,y,z,facing,action,held,tag_gauge\n");
  }
  if (const std::string_view watch = kelprun::env_text("TALVOK_DEV_WATCH"); !watch.empty()) {
    const auto address = static_cast<u32>(kelprun::read_hexadecimal(watch));
    // An address outside guest memory leaves watch_address at 0, which means no watch.
    if (memory.in_range(address, 4)) r.watch_address = address;
  }
  // A negative number becomes 0 before the cast, which would otherwise turn it into a huge frame
  // number.
  r.watch_from = static_cast<u64>(std::max(0, kelprun::read_decimal(kelprun::env_text("TALVOK_DEV_WATCH_FROM"))));
  watch_gate.watching = r.watch_address != 0;
  r.replay_name = std::string(kelprun::env_text("TALVOK_DEV_REPLAY_NAME"));
  std::printf("[record] input recording is on: files under %s\n", r.base_folder.string().c_str());
}

void watch_before_call(const kelprun::AllegrexContext& ctx, u32 pc) {
  // Must be the same test as in watch_after_call, or pushes and pops would no longer pair up.
  if (!watch_gate.enabled || (!watch_gate.watching && pc != TALVOK_GUEST_PAD_ROUTINE)) return;
  RecorderState& r = recorder_state();
  if (r.watch_address != 0) r.call_arguments.push_back({ctx.arg(0), ctx.arg(1), ctx.arg(2), ctx.arg(3)});
  if (pc == TALVOK_GUEST_PAD_ROUTINE) r.fighter_stack.push_back(ctx.arg(0));
}

void watch_after_call(const kelprun::AllegrexContext& ctx, u32 pc, u32 depth) {
  if (!watch_gate.enabled || (!watch_gate.watching && pc != TALVOK_GUEST_PAD_ROUTINE)) return;
  RecorderState& r = recorder_state();
  if (r.watch_address != 0) watch_word(r, ctx, pc, depth);
  if (pc != TALVOK_GUEST_PAD_ROUTINE || r.fighter_stack.empty()) return;
  // The fighter is the pad routine's first argument as it was at entry.
  const u32 fighter = r.fighter_stack.back();
  r.fighter_stack.pop_back();
  recorder_compare_frame(fighter);
}

void end_battle(RecorderState& r) {
  if (!r.battle_active) return;
  // Cleared first, so the next fighter step begins a new battle.
  r.battle_active = false;
  stop_side_recording(r);
  end_playback(r, "ended with the battle");
  if (r.save_battles && r.battle_recording.records.size() >= kFewestSavedRecords) {
    BattleRecording& battle = r.battle_recording;
    battle.kind = RecordingKind::battle;
    // r.tick is the last tick's number, counted from 0: a battle ending at tick 599 has 600 ticks.
    battle.ticks = static_cast<u32>(r.tick + 1);
    battle.rate = game_rate();
    const std::filesystem::path path = battle_path(r);
    const bool written = write_battle_recording(battle, path);
    std::printf("[record] battle of %u ticks %s%s\n", battle.ticks, written ? "written to " : "NOT written to ",
                path.string().c_str());
    // Run after writing, so the new battle is among those counted.
    prune_battle_recordings(path.parent_path());
  }
  r.battle_recording = BattleRecording{};
}

void recorder_frame(u64 frame) {
  RecorderState& r = recorder_state();
  if (!r.enabled) return;
  // A battle is over when slots 0 and 1 are both free. This is looked at before the commands,
  // which then see the battle as ended.
  if (r.battle_active && r.memory != nullptr && r.memory->in_range(TALVOK_GUEST_OBJECT_SLOT_TABLE, 32) &&
      !object_slot(*r.memory, 0).in_use && !object_slot(*r.memory, 1).in_use) {
    end_battle(r);
  }
  for (const ScheduledCommand& entry : r.schedule) {
    if (entry.frame == frame && !entry.command.empty()) recorder_command(entry.command);
  }
}

void recorder_exit() {
  RecorderState& r = recorder_state();
  if (!r.enabled) return;
  // Saves a battle still running. A replay armed after this call's early return is one that never
  // met a battle, and gets its own message below.
  end_battle(r);
  if (r.replay_armed) end_playback(r, "never began");
  r.log_file.reset();
}

}  // namespace talvok
