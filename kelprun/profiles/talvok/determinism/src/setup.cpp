// The module's set-up: the 60 Hz switches, then the developer's record, replay, hash and hook
// logs, the fixed clock and the check's line.
#include <fstream>
#include <iostream>

#include "check/machine_state.h"
#include "determinism_state.h"
#include "kelprun/dispatch.h"
#include "kelprun/env.h"
#include "talvok/ctrl/input_hooks.h"
#include "talvok/determinism/determinism.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {
namespace {

// 2010-01-01 00:00:00 UTC: the guest's wall clock of recorded and replayed runs.
constexpr u64 kFixedClockBase = 1262304000;

// Milliseconds of virtual time as a decimal number; anything else gives 0.
u64 start_ms(std::string_view text) {
  u64 value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    // "250" builds up as 2, 25, 250, which the caller turns into 250000 microseconds.
    value = value * 10 + static_cast<u64>(c - '0');
  }
  return value;
}

void setup_sixty_hz(DeterminismState& s) {
  // Only the exact text "0" turns the mode off; other text, empty included, leaves it on.
  s.sixty_hz = kelprun::env_text("TALVOK_60HZ") != "0";
  if (!s.sixty_hz) {
    std::cout << "[determinism] 30 Hz (TALVOK_60HZ=0): the game's own pacing\n";
    return;
  }
  kelprun::set_probe_hook(sixty_hz_probe);
  const std::string_view at = kelprun::env_text("TALVOK_DEV_60HZ_AT");
  // Without a start time start_us keeps the fresh record's 0, so the mode is active from the start
  // of virtual time.
  if (!at.empty()) s.start_us = start_ms(at) * 1000;
  std::cout << "[determinism] 60 Hz pacing: the limiter's mode word is set to " << 3
            << " every frame (one vblank a frame)\n"
            << "[determinism] 60 Hz rescaling: " << s.sites.rules.size() << " of " << s.sites.rule_rows
            << " rules bound\n";
}

// Loads the replay and turns playing on only after the file has been opened and parsed. When it
// cannot be opened, set-up goes on and controller reads are not replaced.
void read_input_replay(DeterminismState& s) {
  std::ifstream in(s.play_path);
  if (!in) {
    std::cout << "[determinism] cannot read the replay " << s.play_path << "\n";
    return;
  }
  InputReplayContents contents = parse_input_replay(in);
  // Only the reads are moved out, since they can be many; the header in contents is still needed
  // below.
  s.replay_reads = std::move(contents.reads);
  s.replay_last_frame = contents.last_frame;
  s.playing = true;
  std::cout << "[determinism] replay " << s.play_path << ": " << s.replay_reads.size()
            << " controller reads, to frame " << s.replay_last_frame << "\n";
  // A check has already set the fast boot switch from this same replay's header, so there is
  // nothing to compare.
  if (s.check_mode) return;
  const auto recorded = contents.header.find("fast_boot");
  // A replay that does not say how it was recorded gives no warning.
  if (recorded == contents.header.end()) return;
  const bool was = recorded->second == "1";
  const bool now = kelprun::env_text("TALVOK_DEV_FASTBOOT") == "1";
  if (was == now) return;
  std::cout << "[determinism] the replay was recorded with fast boot " << (was ? "on" : "off")
            << " and is played with it " << (now ? "on" : "off") << ": set TALVOK_DEV_FASTBOOT as it was\n";
}

void start_recording(DeterminismState& s, std::string_view path) {
  s.record_path = path;
  s.record_stream.open(s.record_path, std::ios::trunc);
  if (!s.record_stream) {
    // A new, closed stream replaces the failed one, so the later is_open() tests read as not
    // recording.
    s.record_stream = std::ofstream();
    std::cout << "[determinism] cannot write the replay " << s.record_path << "\n";
    return;
  }
  // The header goes out before any read is recorded; it carries the fast_boot value that a later
  // replay compares with its own.
  s.record_stream << input_replay_header(kelprun::env_text("TALVOK_DEV_FASTBOOT") == "1");
  std::cout << "[determinism] recording the controller to " << s.record_path << "\n";
}

// Starts the log afresh, dropping an older file's contents. On failure the pointer stays null,
// which the frame step tests before it makes a line.
void open_hash_log(DeterminismState& s, const std::string& path) {
  s.hash_log = std::fopen(path.c_str(), "w");
  if (s.hash_log == nullptr) {
    std::cout << "[determinism] cannot write the hash log " << path << "\n";
    return;
  }
  std::fputs(kHashLogHeader, s.hash_log);
}

// The hook log works with the mode off too: it installs the probe itself.
void open_hook_log(DeterminismState& s, const std::string& path) {
  s.hook_log = std::fopen(path.c_str(), "w");
  if (s.hook_log == nullptr) return;
  std::fputs("frame,virtual_us,pc,slot,offset,value,float,ra\n", s.hook_log);
  kelprun::set_probe_hook(sixty_hz_probe);
}

// Sets up the developer's tools, none of which starts unless TALVOK_DEV is exactly "1". A replay
// takes precedence over a recording: with both paths given, nothing is recorded, even when the
// replay cannot be read.
void setup_developer(DeterminismState& s) {
  s.developer = kelprun::env_text("TALVOK_DEV") == "1";
  if (!s.developer) return;
  const std::string_view play = kelprun::env_text("TALVOK_DEV_INPUT_PLAY");
  if (!play.empty()) {
    s.play_path = play;
    read_input_replay(s);
  } else if (const std::string_view record = kelprun::env_text("TALVOK_DEV_INPUT_RECORD"); !record.empty()) {
    start_recording(s, record);
  }
  if (const std::string hash_log(kelprun::env_text("TALVOK_DEV_HASH_LOG")); !hash_log.empty()) {
    open_hash_log(s, hash_log);
  }
  if (const std::string hook_log(kelprun::env_text("TALVOK_DEV_HOOK_LOG")); !hook_log.empty()) {
    open_hook_log(s, hook_log);
  }
  // Recorded, replayed and checked runs get the same clock base, so the guest's wall clock does
  // not start from the day of the run. This has to come after the replay and recording are opened,
  // since it tests their outcome.
  if (s.playing || s.record_stream.is_open() || s.check_mode) {
    set_clock_base(kFixedClockBase);
    s.clock_fixed = true;
  }
  if (!s.check_mode) return;
  std::cout << "[determinism] check: " << s.check_frames << " frames of " << s.play_path;
  if (s.dump_frame != 0) std::cout << ", state dumped at frame " << s.dump_frame;
  std::cout << "\n";
}

// A fresh record for the run, with the check's options as the command line gave them.
void start_record(DeterminismState& s) {
  // The command line is read before set-up and stores its options in the same record that the
  // reset clears, so they are held in locals across it. An option added to the command line has to
  // be carried over here as well, or it falls back to its default.
  const bool check_mode = s.check_mode;
  std::string play_path = s.play_path;
  const u64 check_frames = s.check_frames, dump_frame = s.dump_frame;
  std::filesystem::path dump_dir = s.dump_dir;
  reset_determinism_state();
  s.check_mode = check_mode;
  s.play_path = std::move(play_path);
  s.check_frames = check_frames;
  s.dump_frame = dump_frame;
  s.dump_dir = std::move(dump_dir);
}

}  // namespace

// Brings the module up in a fixed order. The fresh record comes first because it would wipe the
// sites, and the sites are stored and ordered before the 60 Hz set-up, which counts the rules and
// installs the probe that looks them up. The frame and input hooks come last, when the record they
// read is complete.
void determinism_setup(SixtyHzSites sites) {
  DeterminismState& s = determinism_state();
  start_record(s);
  s.sites = std::move(sites);
  order_sixty_hz_sites(s.sites);
  setup_sixty_hz(s);
  setup_developer(s);
  std::cout.flush();
  // These hooks are installed whatever the modes are; they test the record themselves on each
  // call.
  set_determinism_frame_hook(determinism_frame);
  InputHooks& input = input_hooks();
  input.sixty_hz_even_frame = sixty_hz_even_frame;
  input.input_replay_sample = input_replay_sample;
}

}  // namespace talvok
