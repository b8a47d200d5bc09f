#pragma once
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/types.h"
#include "replay_file/input_replay_file.h"
#include "talvok/determinism/sixty_hz_sites.h"

namespace talvok {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// One hooked guest call under way: the routine, its a0 and the fighter's motion words before
// the call (+1336, +1340, +1344, +1348, +1356, +1400, +1352).
struct PendingGuestCall {
  u32 address = 0;
  u32 a0 = 0;
  std::array<u32, 7> words{};
  bool operator==(const PendingGuestCall&) const = default;
};

// A delayed vertical-velocity correction of one fighter slot.
struct PendingAccel {
  bool pending = false;
  kelprun::i32 countdown = 0;
  float new_accel = 0;
  float old_accel = 0;
  bool operator==(const PendingAccel&) const = default;
};

struct HoldFlag {
  u64 frame = 0;
  bool flag = false;
  bool operator==(const HoldFlag&) const = default;
};

// What a snapshot slot keeps of the record; everything else keeps its live value.
struct DeterminismSnapshot {
  u64 read_frame = ~u64{0};
  u32 read_index = 0;
  std::vector<PendingGuestCall> pending_calls;
  std::vector<u32> script_contexts;
  bool started = false;
  std::array<float, 4> last_accel{};
  std::array<PendingAccel, 4> pending_accel{};
  std::map<u64, bool> toggles;
  std::map<u32, u32> remembered;
  std::map<u32, u32> saved_words;
  std::array<std::array<float, 3>, 4> saved_positions{};
  std::array<u64, 4> saved_position_frame{};
  u64 sixty_frame = 0;
  std::map<u64, HoldFlag> hold_flags;
};

// The module's one record: the 60 Hz mode, its rescaling memory, the controller-read record
// and replay, the hash log, the check's options. Main thread only.
struct DeterminismState {
  bool developer = false;
  std::FILE* hook_log = nullptr;
  bool sixty_hz = false;
  u64 start_us = 0;
  u64 limiter_writes = 0;
  u64 wait_rates_set = 0;
  u64 stores_rescaled = 0;
  u64 stores_not_rescalable = 0;
  std::array<u64, kTripwireSites> tripwire_runs{};
  DeterminismSnapshot live;  // the fields a snapshot keeps

  std::ofstream record_stream;
  std::string record_path;
  bool playing = false;
  std::string play_path;
  ReplayReads replay_reads;
  u64 replay_last_frame = 0;
  u64 reads_played = 0;
  u64 reads_missing = 0;
  u64 reads_recorded = 0;
  std::FILE* hash_log = nullptr;
  u64 frames_hashed = 0;
  bool check_mode = false;
  u64 check_frames = 3600;
  u64 dump_frame = 0;
  std::filesystem::path dump_dir;
  bool clock_fixed = false;

  SixtyHzSites sites;
  std::array<DeterminismSnapshot, 12> slots;
};

// The process-wide record, defined once in determinism_state.cpp; reached inline, since the
// hooks around every guest call test it.
extern DeterminismState g_determinism_state;
inline DeterminismState& determinism_state() { return g_determinism_state; }

}  // namespace talvok
