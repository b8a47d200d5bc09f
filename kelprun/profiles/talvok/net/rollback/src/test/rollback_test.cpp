/*
 * Tests whether frames run again from a snapshot come out the same. rollback_test_frame steps
 * through phases: 0 waits for the start tick and saves slot 0, 1 records hashes up to the chosen
 * depth and restores, 2 records the same frames again and reports. first_pass, second_pass and,
 * with diff on, ram_copies line up by index, with the saved frame at index 0. While phase 2 runs,
 * resimulating is set for the hooks that ask for it.
 */
#include "talvok/rollback/rollback_test.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u64;

void begin_test(NetplayState& state, RollbackMachine& machine) {
  RollbackTestState& t = state.test;
  const SnapshotTiming timing = machine.save(0);
  t.save_ms.push_back(timing.total_ms);
  t.save_memory_ms.push_back(timing.memory_ms);
  t.save_frame = machine.frame_number();
  t.first_pass = {machine.frame_hash()};
  t.ram_copies.clear();
  if (t.diff) {
    const std::span<const kelprun::u8> ram = machine.ram();
    t.ram_copies.emplace_back(ram.begin(), ram.end());
  }
  // A depth of 0 stays in phase 0, so it measures saves without a restore.
  if (t.depth != 0) t.phase = 1;
}

void first_pass_frame(NetplayState& state, RollbackMachine& machine) {
  RollbackTestState& t = state.test;
  t.first_pass.push_back(machine.frame_hash());
  if (t.diff) {
    const std::span<const kelprun::u8> ram = machine.ram();
    t.ram_copies.emplace_back(ram.begin(), ram.end());
  }
  // Saved at frame 1000 with a depth of 8, the first pass ends at 1008 with nine records, the
  // saved frame included.
  if (machine.frame_number() < t.save_frame + t.depth) return;
  const SnapshotTiming timing = machine.restore(0);
  t.restore_ms.push_back(timing.total_ms);
  t.restore_memory_ms.push_back(timing.memory_ms);
  // The restored state is hashed as the save was, before the guest is sent on past the call.
  t.second_pass = {machine.frame_hash()};
  machine.resume_after_display_call();
  state.resimulating = true;
  state.resim_end_frame = t.save_frame + t.depth;
  t.hash_ms = 0;
  // The clock starts after the restore and its hash, so rerun_ms leaves both out.
  state.resim_start_time = state.now();
  t.phase = 2;
}

void second_pass_frame(NetplayState& state, RollbackMachine& machine, i64 tick) {
  RollbackTestState& t = state.test;
  const i64 hashing_began = state.now();
  t.second_pass.push_back(machine.frame_hash());
  const std::size_t n = t.second_pass.size();
  // The record just added is number n, so index n - 1 is the same frame of the first pass; bytes
  // are compared only where the RAM hashes differ.
  if (t.diff && t.ram_copies.size() >= n && t.first_pass.size() >= n &&
      t.first_pass[n - 1].ram_hash != t.second_pass.back().ram_hash) {
    ram_diff(*state.log, t.ram_copies[n - 1], machine.ram(), machine.frame_number());
  }
  // Hashing and comparing are timed apart and taken off the rerun time, which would otherwise
  // include the test's own work.
  t.hash_ms += ms_since(state, hashing_began);
  if (machine.frame_number() < t.save_frame + t.depth) return;
  t.rerun_ms.push_back(ms_since(state, state.resim_start_time) - t.hash_ms);
  state.resimulating = false;
  rollback_test_report(state, machine.window_open());
  t.phase = 0;
  // Counted from the tick where the run ended: 508 with every 100 starts the next at 608. Without
  // a repeat the largest tick keeps phase 0 waiting.
  t.next_tick = t.every > 0 ? tick + t.every : std::numeric_limits<i64>::max();
}

// The parts of two records of one frame that differ, as the report names them; empty: none.
std::string differing_parts(const FrameHashRecord& f, const FrameHashRecord& s, bool window_open) {
  std::string parts;
  if (f.ram_hash != s.ram_hash) parts += " RAM";
  // Video memory is left out while a window is open; the other parts are still compared.
  if (!window_open && f.vram_hash != s.vram_hash) parts += " VRAM";
  if (f.kernel_hash != s.kernel_hash) parts += " CPU/kernel";
  if (f.generator != s.generator) parts += " generator";
  if (f.tick != s.tick) parts += " tick";
  return parts;
}

double newest(const std::vector<double>& values) { return values.empty() ? 0 : values.back(); }
double greatest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

void rollback_test_frame(NetplayState& state, RollbackMachine& machine) {
  const i64 tick = machine.current_tick();
  switch (state.test.phase) {
    case 0:
      if (tick >= 0 && tick >= state.test.next_tick) begin_test(state, machine);
      break;
    case 1:
      first_pass_frame(state, machine);
      break;
    default:
      second_pass_frame(state, machine, tick);
      break;
  }
}

void rollback_test_report(NetplayState& state, bool window_open) {
  RollbackTestState& t = state.test;
  const std::size_t m = std::min(t.first_pass.size(), t.second_pass.size());
  u64 different = 0;
  std::string first_difference;
  for (std::size_t i = 0; i < m; ++i) {
    const FrameHashRecord& f = t.first_pass[i];
    const FrameHashRecord& s = t.second_pass[i];
    const std::string parts = differing_parts(f, s, window_open);
    // A differing frame number counts as a difference even when the parts agree.
    if (parts.empty() && f.frame == s.frame) continue;
    ++different;
    if (first_difference.empty()) {
      first_difference = "frame " + std::to_string(f.frame) + "/" + std::to_string(s.frame) + ":" + parts;
    }
  }
  // Passes of unequal length count as one more difference, whatever the number of missing records.
  if (t.first_pass.size() != t.second_pass.size()) ++different;
  ++t.runs;
  t.frames_compared += m;
  t.frames_different += different;
  if (different != 0) ++t.runs_with_difference;
  const i64 first_tick = t.first_pass.empty() ? -1 : t.first_pass.front().tick;
  char line[512];
  // different can be one more than m because of the length check, so std::min keeps the unsigned
  // subtraction from wrapping: m 9 and different 10 give 0 frames the same.
  std::snprintf(line, sizeof line,
                "[rollback] tick %" PRId64 ", %" PRIu64 " frames back: save %.2f ms (memory %.2f), restore %.2f ms "
                "(memory %.2f), %" PRIu64 " frames again %.2f ms; %" PRIu64 " of %zu frames the same",
                first_tick, t.depth, newest(t.save_ms), newest(t.save_memory_ms), newest(t.restore_ms),
                newest(t.restore_memory_ms), t.depth, newest(t.rerun_ms), static_cast<u64>(m) - std::min<u64>(different, m),
                m);
  *state.log << line;
  if (!first_difference.empty()) *state.log << "; first difference: " << first_difference;
  *state.log << "\n";
}

void ram_diff(std::ostream& log, std::span<const kelprun::u8> first, std::span<const kelprun::u8> again, u64 frame) {
  const std::size_t size = std::min(first.size(), again.size());
  u64 ranges = 0;
  u64 bytes = 0;
  char line[160];
  std::size_t p = 0;
  while (p < size) {
    if (first[p] == again[p]) {
      ++p;
      continue;
    }
    std::size_t e = p;
    // Differences less than 64 bytes apart join into one range: 100, 150 and 300 give 100 to 150
    // and a second range at 300. The first counts as 51 bytes, the equal ones between included.
    for (std::size_t q = p + 1; q < size && q - e < 64; ++q) {
      if (first[q] != again[q]) e = q;
    }
    ++ranges;
    bytes += e - p + 1;
    // The log shows 24 ranges at most, while the totals go on counting.
    if (ranges <= 24) {
      std::snprintf(line, sizeof line, "[rollback]   frame %" PRIu64 ": RAM %08x-%08x differs (first pass %02x, again %02x)\n",
                    frame, static_cast<unsigned>(p + kSnapshotRamStart), static_cast<unsigned>(e + kSnapshotRamStart),
                    first[p], again[p]);
      log << line;
      for (const auto& [label, source] : {std::pair{"first:", first}, std::pair{"again:", again}}) {
        log << "[rollback]     " << label;
        // Starts at the word that holds p, so offset 0x1006 prints from 0x1004, and the two passes
        // line up below each other; at most 160 bytes are shown.
        const std::size_t from = p & ~static_cast<std::size_t>(3);
        for (std::size_t b = from; b <= e && b - from < 160; ++b) {
          std::snprintf(line, sizeof line, "%s%02x", b % 4 == 0 ? " " : "", source[b]);
          log << line;
        }
        log << "\n";
      }
    }
    p = e + 1;
  }
  log << "[rollback]   frame " << frame << ": " << ranges << " ranges, " << bytes << " bytes\n";
}

void print_rollback_test_summary(const NetplayState& state, std::ostream& out) {
  const RollbackTestState& t = state.test;
  // A run counts once it is reported, so a first run cut short prints nothing here.
  if (!t.on || t.runs == 0) return;
  char line[512];
  std::snprintf(line, sizeof line,
                "Rollback test: %" PRIu64 " rollbacks of %" PRIu64 " frames, %" PRIu64 " frames compared, %" PRIu64
                " different (%" PRIu64 " rollbacks with a difference); save median %.2f ms (max %.2f), restore median "
                "%.2f ms (max %.2f), the frames again median %.2f ms (max %.2f)\n",
                t.runs, t.depth, t.frames_compared, t.frames_different, t.runs_with_difference, median_of(t.save_ms),
                greatest(t.save_ms), median_of(t.restore_ms), greatest(t.restore_ms), median_of(t.rerun_ms),
                greatest(t.rerun_ms));
  out << line;
}

}  // namespace talvok
