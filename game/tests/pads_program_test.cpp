// The pad update over written samples, recompiled and under qemu-mipsel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game_pads_program_program.h"
#include "support/clock_at_zero.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

u32 pair(int low, int high) {
  return static_cast<uint16_t>(low) | static_cast<u32>(static_cast<uint16_t>(high)) << 16;
}

constexpr u32 kLeft = 0x40000 | 0x10000000;
constexpr u32 kRight = 0x80000 | 0x10000000;
constexpr u32 kDown = 0x20000 | 0x10000000;

// clang-format off
const std::vector<u32> kExpected = {
    0xFF80, 0xFFFE, 0, 0, 0, 2, 126, 0xAAAA0000u,           // 2 (v - 64), 0, 2 (v - 192)
    // buttons, pressed, repeat, sticks, angle/sector, magnitude/flick; remapped buttons.
    // Centred: sector -1.
    0, 0, 0, pair(0, 0), pair(0, -1), pair(0, 0), 0,
    // Full left at once: angle 180, sector (180 + 371) mod 360 / 22 = 8, a flick left.
    kLeft, kLeft, kLeft, pair(-128, 0), pair(180, 8), pair(128, 4), 0x10000,
    // Right: only the new direction bit is pressed; the travel did not grow, the flick stays.
    kRight, 0x80000, 0x80000, pair(126, 0), pair(0, 0), pair(126, 4), 0x20000,
    kDown, 0x20000, 0x20000, pair(0, 126), pair(90, 4), pair(126, 4), 0x40000,
    // Both: the travel grew by 126, a flick down and right.
    kRight | kDown, 0x80000, 0x80000, pair(126, 126), pair(45, 2), pair(178, 0xA), 0x60000,
    // HOME and HOLD held: sticks 0; neither is remapped.
    0x80000000u, 0x80000000u, 0x80000000u, pair(0, 0), pair(0, -1), pair(0, 0xA), 0,
    0x40000000u, 0x40000000u, 0x40000000u, pair(0, 0), pair(0, -1), pair(0, 0xA), 0,
    0x4008, 0x4008, 0x4008, pair(0, 0), pair(0, -1), pair(0, 0xA), 0x4040,
    0xAAAA0001u,
    // Repeat: the press, then every frame after the first eight held.
    0x2000, 0, 0, 0, 0, 0, 0, 0, 0x2000, 0x2000, 0x2000, 0x2000, 0xAAAA0002u,
    // The summary of pads 0 and 1; pad 3 lies behind the unassigned pad 2.
    0x9000 | kLeft | kRight, 0xFFFE, 0};
// clang-format on

std::vector<u32> words(const std::vector<kelprun::u8>& bytes) {
  std::vector<u32> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  out.resize(kExpected.size());
  return out;
}

TEST(GamePadsProgram, RecompiledUpdatesMatch) {
  // The maths tables' seed: a clock at 0, as in the Linux build.
  const auto run = test_support::run_recompiled(game_pads_program_program(), [](kelprun::Runtime& runtime) {
    test_support::register_clock_at_zero(runtime);
  });
  EXPECT_EQ(run.stop_reason, test_support::kThreadReturned);
  EXPECT_EQ(words(run.result), kExpected);
}

TEST(GamePadsProgram, QemuUpdatesMatch) {
  EXPECT_EQ(words(test_support::qemu_output(TALVOK_QEMU_MIPSEL, GAME_PADS_PROGRAM_LINUX_ELF)),
            kExpected);
}

}  // namespace
