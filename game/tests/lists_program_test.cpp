// Tasks, node lists and pause control, recompiled and under qemu-mipsel, against the log
// their rules give.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_lists_program_program.h"
#include "support/guest_program_run.h"

namespace {

constexpr uint32_t M = 0xEEEE0000u;  // the program's section mark
constexpr uint32_t N = 0xFFFFFFFFu;  // null, -1
constexpr uint32_t Z = 0;            // message 0, the step
constexpr uint32_t kPaused = 15;

// clang-format off
const std::vector<uint32_t> kExpected = {
    // Tasks: 4 is last of the ring, five tasks.
    1, 5, M,
    // The walk goes on past a task that deletes itself and reaches 101, made in list 2;
    // 103, linked right behind the running 3, waits for the next walk.
    5, Z, 1, Z, 2, Z, 3, Z, 101, Z, 4, Z, M,
    5, Z, 1, Z, 3, Z, 103, Z, 101, Z, 4, Z, M, 6,
    // A list send with limit 1 stops at the first claim; limit 0 reaches the whole list.
    6, 0x10, 7, 0x10, 7, M,
    6, 0x20, 7, 0x20, 8, 0x20, 8, M,
    // An empty list and a header answer -1; a broadcast with limit 2 stops at the second claim.
    N, N, 5, 0x200, 1, 0x200, 3, 0x200, 103, 0x200, 101, 0x200, 6, 0x200, 7, 0x200, 8, 0x200, 8, M,
    // Pooled tasks: two, then none; no heap block; a deleted one comes back; sizes that do
    // not fit link nothing.
    1, 1, 2, 0, 1, 1, 1, 2, 0,
    // A pool's two tasks leave the ring at once and their records come back; another pool's
    // stays; with both pools' tasks gone the count is as before.
    2, 1, 1, 0,
    // Script tasks by name.
    1, 1, 1, M,
    // Nodes: released pattern; a list c a b; removals give the prev, else the next.
    1, 0, 1, 2, 2, 1, 3, 2, 2, 1, N, 3, M,
    // 512 in use: none; with one free it is found from any index; none again.
    N, 300, N, N, 1, M,
    // A list released whole, then a lone node.
    0, 1, 1, 0, N, M,
    // Pause: START pauses, START resumes after four updates of 15, HOLD pauses too.
    0, 0, kPaused, kPaused, kPaused, kPaused, kPaused, N - 3, kPaused, N - 2, kPaused, N - 1,
    kPaused, N, kPaused, 0, 0, 0, kPaused, kPaused, kPaused, N - 3, M,
    // Locked: START does not resume.
    kPaused, kPaused, kPaused, kPaused, kPaused, kPaused, M,
    // A forced freeze of 3: 8 twice, 0 on the third, then toggling again; a freeze of 0 ends
    // at once.
    8, 8, 8, 8, 0, 0, kPaused, kPaused, M, 0, M,
    // Disabled: START does nothing.
    0, 0, 0, 0, M,
    // A callback replaces the update and leaves the value alone.
    1, 1, 0, 11, 12, 77, 5, M,
    // Reset and clear give the argument block back.
    1, 0, 0, 1, 0, 0};
// clang-format on

std::vector<uint32_t> words(const std::vector<kelprun::u8>& bytes) {
  std::vector<uint32_t> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  out.resize(kExpected.size());
  return out;
}

TEST(GameListsProgram, RecompiledLogMatches) {
  const auto run = test_support::run_recompiled(game_lists_program_program(), {});
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  EXPECT_EQ(words(run.result), kExpected);
}

TEST(GameListsProgram, QemuLogMatches) {
  EXPECT_EQ(words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_LISTS_PROGRAM_LINUX_ELF)),
            kExpected);
}

}  // namespace
