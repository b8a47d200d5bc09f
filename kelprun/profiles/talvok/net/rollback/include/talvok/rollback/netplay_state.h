#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/replay_format/replay_data.h"

// The one record of rollback play: the snapshot slots with their bookkeeping, the per-slot
// input rings, the peers' records, the re-simulation and the statistics. The program keeps one
// (netplay_state()); tests make their own. Main host thread only.
namespace talvok {

inline constexpr int kSnapshotSlots = 12;
inline constexpr std::size_t kInputRing = 1024;
inline constexpr std::size_t kMaxPeers = 3;
inline constexpr std::size_t kPlaySlots = 4;
// The game's damage setting and factor, forced for a lobby match and put back after it.
inline constexpr kelprun::u32 kDamageSettingWord = 0x08BB90A8;
inline constexpr kelprun::u32 kDamageFactorWord = 0x08BB9120;
inline constexpr std::size_t kPlayerEntryBytes = 440;
inline constexpr std::size_t kPlayerSetupBytes = 372;
inline constexpr std::size_t kSetupBlockBytes = 12;
inline constexpr std::size_t kSetupImageBytes = 6692;
inline constexpr std::size_t kSetupChunks = 6;
inline constexpr std::size_t kJoinerSetupBytes = 2 * (kPlayerSetupBytes + kSetupBlockBytes);

// Nanoseconds of the steady clock; tests give a step clock.
using SteadyNow = std::function<kelprun::i64()>;
kelprun::i64 steady_now_ns();
void steady_sleep_ns(kelprun::i64 ns);

// One slot of the whole machine: guest RAM, video memory, the scratchpad, the registers and
// the runtime's time-slice count. Each subsystem keeps its own part in its own slot array.
struct RollbackSnapshot {
  bool valid = false;
  std::vector<kelprun::u8> ram;
  std::vector<kelprun::u8> vram;
  std::vector<kelprun::u8> scratchpad;
  std::array<kelprun::u32, kelprun::AllegrexContext::kWordCount> registers{};
  kelprun::u64 slice_counter = 0;
};

// How current each slot's RAM (or video memory) is, so that a save copies only the pages
// written since its slot was last filled and a restore only those written since the restored
// save: the close of an epoch of the memory's writes (0: the whole of it is copied).
struct PagedRam {
  kelprun::u64 epochs_id = 0;  // the memory whose epochs these are
  std::array<kelprun::u64, kSnapshotSlots> slot_epoch{};
  kelprun::u32 last_pages = 0;  // pages the last save or restore copied
};

struct SnapshotTiming {
  double total_ms = 0;
  double memory_ms = 0;  // the three memory copies alone
};

// One entry of a slot's ring; an entry counts only for the tick it stores.
struct GuessedInput {
  kelprun::i64 tick = -1;        // the tick of the button word
  kelprun::i64 extra_tick = -1;  // the tick of the 24 extra bytes
  bool guessed = false;
  SlotInput input;
};

struct PeerTickInput {
  kelprun::i64 tick = -1;
  kelprun::u32 present = 0;  // bit n: slot n's input is here
  std::array<SlotInput, kPlaySlots> inputs{};
};

// What this copy knows of one peer.
struct PeerLink {
  kelprun::u32 slots = 0;  // the slots the peer plays; kept over a reset
  kelprun::i64 has_ours_through = -1;
  kelprun::u32 echo_ms = 0;
  kelprun::i64 echo_at = 0;
  kelprun::i64 peer_tick = -1;
  kelprun::i64 peer_tick_at = 0;
  double ping_ms = -1.0;
  std::map<kelprun::u32, CheckWords> check_words;
  std::set<kelprun::u32> check_ticks_seen;
  bool hello_seen = false;
  bool left = false;
  std::array<PeerTickInput, kInputRing> ring{};
  // A battle-royale joiner's picks at the host, and whether it took the set-up.
  std::array<bool, 2> picks_received{};
  bool setup_taken = false;
  std::array<kelprun::u8, kPlayerEntryBytes> picks{};
  std::array<kelprun::u8, kPlayerSetupBytes + kSetupBlockBytes> picks_setup{};
};

// One frame of the rollback test.
struct FrameHashRecord {
  kelprun::u64 frame = 0;
  kelprun::u64 ram_hash = 0;
  kelprun::u64 vram_hash = 0;
  kelprun::u64 kernel_hash = 0;
  kelprun::u32 generator = 0;
  kelprun::i64 tick = 0;
  bool operator==(const FrameHashRecord&) const = default;
};

struct RollbackTestState {
  bool on = false;
  kelprun::i64 next_tick = 0;
  kelprun::i64 every = 0;
  kelprun::u64 depth = 0;
  kelprun::i32 phase = 0;  // 0 waiting, 1 first pass, 2 second pass
  kelprun::u64 save_frame = 0;
  std::vector<FrameHashRecord> first_pass;
  std::vector<FrameHashRecord> second_pass;
  double hash_ms = 0;
  std::vector<double> save_ms, save_memory_ms, restore_ms, restore_memory_ms, rerun_ms;
  kelprun::u64 runs = 0;
  kelprun::u64 frames_compared = 0;
  kelprun::u64 frames_different = 0;
  kelprun::u64 runs_with_difference = 0;
  bool diff = false;
  std::vector<std::vector<kelprun::u8>> ram_copies;
};

struct RollbackStatistics {
  kelprun::u64 ticks_guessed = 0;
  kelprun::u64 ticks_guessed_wrong = 0;
  kelprun::u64 rollbacks = 0;
  kelprun::u64 frames_made_again = 0;
  kelprun::u64 too_far_back = 0;
  kelprun::u64 frames_without_snapshot = 0;
  std::vector<double> save_ms, restore_ms, rerun_ms;
  std::vector<kelprun::i64> rollback_depths;
  kelprun::i64 depth_window_max = 0;
  kelprun::i64 depth_previous_max = 0;  // the greatest depth of the second before
  kelprun::i64 depth_window_start = 0;
};

struct NetplayState {
  std::array<RollbackSnapshot, kSnapshotSlots> snapshots{};
  bool resimulating = false;
  kelprun::u64 resim_end_frame = 0;
  kelprun::u64 resim_first_frame = 0;
  kelprun::i64 resim_start_time = 0;
  RollbackTestState test;
  kelprun::i32 atrac3plus_logged = 0;

  bool rollback_on = false;
  kelprun::u64 netsim_delay = 0;
  kelprun::u32 remote_mask = 0;
  kelprun::i64 last_confirmed_tick = -1;
  std::array<std::array<GuessedInput, kInputRing>, kPlaySlots> guess_rings{};
  std::array<SlotInput, kPlaySlots> last_known{};
  std::array<bool, kPlaySlots> have_last_known{};

  std::array<kelprun::i64, kSnapshotSlots> slot_tick{};
  std::array<kelprun::u64, kSnapshotSlots> slot_stamp{};
  kelprun::u64 stamp_counter = 0;
  PagedRam paged_ram;
  PagedRam paged_vram;
  RollbackStatistics stats;

  bool online = false;
  kelprun::u32 local_mask = 0;
  kelprun::i64 input_delay = 0;
  kelprun::i64 max_ahead = 8;
  kelprun::i64 last_local_tick = -1;
  std::array<PeerLink, kMaxPeers> peers{};
  kelprun::i32 peer_count = 1;
  bool royale = false;
  bool is_host = false;
  bool from_lobby = false;
  kelprun::u64 fingerprint = 0;
  bool connected = false;
  bool peer_left = false;
  bool left = false;
  bool aborted = false;
  bool frame_seen = false;
  bool unstable = false;
  kelprun::i32 end_reason = 0;
  kelprun::i32 peer_end_reason = 0;
  kelprun::i64 confirmed_seen = -1;
  kelprun::i64 confirmed_at = 0;
  kelprun::i64 pacing_base = 0;
  kelprun::u64 paced_frames = 0;
  kelprun::i64 last_heard = 0;
  kelprun::i64 in_step_at = 0;
  std::vector<double> ping_samples;
  std::map<kelprun::u32, CheckWords> check_words;
  std::vector<kelprun::u32> recent_check_ticks;  // the newest 4
  kelprun::u64 checks_same = 0;
  kelprun::u64 checks_different = 0;
  kelprun::u64 frames = 0;
  kelprun::u64 waits = 0;
  double wait_ms = 0;
  double start_wait_ms = 0;
  double lead_average = 0;
  kelprun::u64 lead_count = 0;
  kelprun::u64 slowdowns = 0;

  // The lobby handshake.
  kelprun::u64 lobby_fingerprint = 0;
  bool lobby_connected = false;
  bool peer_ready = false;
  bool go_sent = false;
  bool peer_go = false;
  kelprun::i64 go_at = 0;
  kelprun::i64 lobby_hello_at = 0;
  bool lobby_hello_sent = false;
  // The battle-start exchange.
  std::array<bool, 2> picks_flags{};
  std::array<kelprun::u8, 2 * kPlayerEntryBytes> joiner_picks{};
  kelprun::u32 joiner_side_flags = 0;
  std::array<kelprun::u8, kJoinerSetupBytes> joiner_setup{};
  std::array<bool, kSetupChunks> chunk_flags{};
  std::array<kelprun::u8, kSetupImageBytes> setup_image{};
  std::array<kelprun::u32, 2> saved_options{};
  bool options_saved = false;
  bool options_restore_pending = false;
  bool joiner_acknowledged = false;

  // The exchange with the peers, run by the rollback step of an online match before it
  // compares guesses; filled by the netplay service that started the match.
  std::function<void(kelprun::i64 tick_started)> exchange;
  // Its part of the match's end: the rest of this copy's inputs and the leave; its summary.
  std::function<void()> end_exchange;
  std::function<void(std::ostream& out)> exchange_summary;

  SteadyNow now = steady_now_ns;
  std::function<void(kelprun::i64 ns)> sleep = steady_sleep_ns;
  std::ostream* log = &std::cout;
};

// The program's record.
NetplayState& netplay_state();

// Every peer record to its start, keeping the slots each peer plays.
void reset_peer_links(NetplayState& state);
// A new battle of the match: no snapshot, rings, peers, check words, statistics or flags of
// the one before.
void clear_for_battle(NetplayState& state);

}  // namespace talvok
