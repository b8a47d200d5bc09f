// The script machine's rules (vm_program.cpp), recompiled and under qemu-mipsel: the fetch
// log against the assembler's own placement of every operand, then the frame-by-frame logs
// the rules give.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "game_script_vm_program_program.h"
#include "support/guest_program_run.h"
#include "talvok/seq_asm/seq_asm.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;
namespace asm_ = talvok::seq_asm;

constexpr u32 M = 0xEEEE0000u;
constexpr u32 kTimerMarker = 0xFFFF0001u;
constexpr u32 kMessageMarker = 0xFFFD0001u;
constexpr u32 kHook = 0xFFFE0000u;

std::string read_text(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<u32> words(const std::vector<kelprun::u8>& bytes) {
  std::vector<u32> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// What the fetch script's operands resolve to, from the listing: P the program, R the
// records, G the globals, r2-r9 = 0x100 i and h24 = 0x40 as the program set them.
class FetchModel {
 public:
  // The log's first words: P, R, G and the fixed records' addresses in the build.
  explicit FetchModel(const std::vector<u32>& log)
      : p_(log[0]), r_(log[1]), g_(log[2]), fixed_(log.begin() + 3, log.begin() + 3 + kFixed) {}

  static constexpr std::size_t kFixed = 6;

  u32 value(u32 reg) const {
    if (reg >= 2 && reg <= 9) return 0x100 * reg;
    if (reg == 24) return 0x40;
    if (reg == 40) return 2;  // the record count
    if (reg == 44) return g_;
    return 0;
  }

  u32 fixed(u32 reg) const {
    switch (reg) {
      case 48: return fixed_[0];
      case 49:
      case 50: return fixed_[1];
      case 51: return fixed_[1] + 104;
      case 52: return fixed_[1] + 416;
      case 53: return fixed_[2];
      case 54: return fixed_[3];
      case 55: return fixed_[4];
      case 56: return fixed_[5];
      default: return TALVOK_GUEST_PLAYER_ENTRIES;
    }
  }

  u32 base(u32 reg, const asm_::PlacedOperand& op) const {
    if (reg < 48) return value(reg);
    if (reg == 63) return p_ + static_cast<u32>(op.extra_offset) + 4;
    return fixed(reg);
  }

  u32 resolve(const asm_::PlacedOperand& op) const {
    const u32 reg = op.descriptor & 63;
    if ((op.descriptor & 0x40) != 0) return base(reg, op) + op.extra;
    if ((op.descriptor & 0x80) != 0) {
      return base(reg, op) + value(op.extra & 0xFFFF) + static_cast<u32>(static_cast<int16_t>(op.extra >> 16));
    }
    if (reg < 24) return r_ + 96 + 4 * reg;
    if (reg < 48) return r_ + 4 * (reg - 24);
    if (reg == 63) return p_ + static_cast<u32>(op.extra_offset);
    return fixed(reg);
  }

  std::vector<u32> expected(const asm_::Assembly& assembly) const {
    std::vector<u32> out = {p_, r_, g_};
    out.insert(out.end(), fixed_.begin(), fixed_.end());
    for (const asm_::PlacedInstruction& placed : assembly.instructions) {
      if (placed.operands.empty()) continue;  // the end
      for (const auto& op : placed.operands) out.push_back(resolve(op));
      out.push_back(p_ + placed.end);
    }
    out.push_back(0);  // the program ended: no live thread
    out.push_back(M);
    return out;
  }

 private:
  u32 p_, r_, g_;
  std::vector<u32> fixed_;
};

void check_log(const std::vector<u32>& log) {
  const auto assembly = asm_::assemble(read_text(SCRIPT_FETCH),
                                       asm_::parse_forms(read_text(SCRIPT_FORMS)));
  ASSERT_GE(log.size(), 3 + FetchModel::kFixed);
  const u32 program = log[0];
  const std::vector<u32> fetches = FetchModel(log).expected(assembly);
  ASSERT_GE(log.size(), fetches.size());
  EXPECT_EQ(std::vector<u32>(log.begin(), log.begin() + fetches.size()), fetches);

  // clang-format off
  const std::vector<u32> rules = {
      // Waits at a step of 256: {frame, value}; a wait at or below 0 runs at once and the
      // next one adds to the remainder. The program ends on frame 7: 8 frames.
      1, 1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 8, M,
      // At 128 (the host's 60 Hz rate): 512 after a remainder of 128 takes four frames.
      1, 1, 5, 2, 6, 3, 7, 4, 10, 5, 12, 6, 13, M,
      // Timers 1 and 2 reach 0 in frame 2: timer 2's code only; timer 3 in frame 3.
      kTimerMarker, 0x800, 0, kTimerMarker, 0x1000, 0, M,
      // Message bits 0x10/0x20/0x40/0x80/0x08 give 1/2/4/8/64, the last match winning; a
      // message with none runs with code 0; the marker is put back.
      kMessageMarker, 2, 0x30, 1, kMessageMarker, 64, 8, 1, kMessageMarker, 64, 0x98, 1,
      kMessageMarker, 0, 1, 1, kTimerMarker,
      kMessageMarker, 128, 5, 1,
      0,  // flag bit 4: other messages are ignored
      M,
      0xFFFC0001u, 256, 5, 0xFFFB0001u, 512, 5, 0xFFFB0001u,
      0, 0x10,  // no message bit in the mask: no event, the argument still kept
      0, 0,     // no 0x80, no 0x200: nothing runs, code 0
      M,
      // Thread 1's hook first, then each thread's turn with its hook right behind it.
      0, kHook + 1, 0, 1, 0, 2, 0, kHook + 2, 0, kHook + 3, 2, M,
      // Pause values 0, 8, 15 without flag bit 0: everything runs.
      1, 1, 1, 2, 2, M, 2, 1, 2, 2, 2, M, 3, 1, 3, 2, 2, M,
      // With it: 8 holds threads 1 and 3 (live, 3 without a pc) and runs thread 2, which
      // runs in pauses; 15 holds all three.
      4, 1, 4, 2, 2, M, 5, 2, 3, M, 3, M,
      // The alternate base, then the program's once the thread drops it; a base swapped in
      // without the alternate bit is swapped out before the first command.
      0, 0x08901000, 0, program, 1, 0, 0, 1, M,
      // Ids: 255, then 0; listed ids skipped; the first match removed; all 256 listed: one
      // round, then the id reached; every node freed.
      255, 0, 3, 3, 1, 2, 256, 3, 1,
      0, 0,  // a full heap: no node, no id
      M,
      // A context of n 3, g 5, k 7: 122 words in a block of 4 x 122 + 12 x 4 = 536 bytes
      // (544 on the heap's 16-byte blocks); records, globals, stacks, extensions; thread i's
      // sp at the top of its k words, thread 1's the highest; header words 11-23.
      122, 544, 1, 4, 384, 404, 488, 488, 460, 432, 16, 0,
      256, 0, 0x1234, 4, 122, 4, 5, 7, 0, 384, 404, 0, program, 1,
      // Freed: pointers cleared, the id out of the list, the heap as it was.
      0, 0, 0, 1, M,
      // Refused counts leave the heap alone: n 0, n 65535, g 65536, k 65536, a size past
      // 32 bits, sizes beyond the heap.
      0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, M};
  // clang-format on
  const std::vector<u32> rest(log.begin() + fetches.size(),
                              log.begin() + std::min(log.size(), fetches.size() + rules.size()));
  EXPECT_EQ(rest, rules);
}

TEST(GameScriptVm, RecompiledLogFollowsTheRules) {
  // Message events write back and invalidate the data cache around each of their commands.
  int cache_syncs = 0;
  const auto run = test_support::run_recompiled(
      game_script_vm_program_program(), [&](kelprun::Runtime& runtime) {
        kelprun::register_hle(runtime, "UtilsForUser", 0xB435DEC5,
                              [&](kelprun::Runtime&, kelprun::AllegrexContext&) { ++cache_syncs; });
      });
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  check_log(words(run.result));
  EXPECT_EQ(cache_syncs, 4 * 2 * 2);  // four events of two commands
}

TEST(GameScriptVm, QemuLogFollowsTheRules) {
  check_log(words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_SCRIPT_VM_PROGRAM_LINUX_ELF)));
}

}  // namespace
