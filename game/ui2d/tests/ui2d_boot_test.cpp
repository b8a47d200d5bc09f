// The 2D module started as the game starts it (ui2d_boot_program): four of the five start-up
// packs on the disc load into their slots and the missing one is skipped; the module's end
// gives every block back; two runs leave the same memory; and the probe hook at the layout
// labels sees the registers its handlers read there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_boot_program_program.h"
#include "kelprun/dispatch.h"
#include "support/booted_disc.h"
#include "support/booted_run.h"
#include "support/iso_builder.h"
#include "support/temp_dir.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_boot_program::symbols;
using ui2d_scene::u32;
using C = kelprun::AllegrexContext;

constexpr u32 kLifeOffset = 28;

// What the probe saw at each label: the part register and the value register.
struct Seen {
  u32 part, value;
  bool operator==(const Seen&) const = default;
};
struct Probes {
  std::vector<Seen> init, life, draw;
  bool values_match = true;  // each life and flags register against the part's memory
};
Probes probes;

void probe(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc) {
  if (pc == symbols::sym_LytPartInit) probes.init.push_back({ctx.gpr(C::kA0), 0});
  if (pc == symbols::sym_LytPartLifeDecrement) {
    const u32 part = ctx.gpr(C::kS0 + 6), count = ctx.gpr(C::kV1);
    probes.life.push_back({part, count});
    // Before its store: the part still holds the old count.
    probes.values_match &= runtime.memory.load32(part + kLifeOffset) == count + 1;
  }
  if (pc == symbols::sym_LytPartDrawFlagTest) {
    const u32 part = ctx.gpr(C::kS0), flags = ctx.gpr(C::kV1);
    probes.draw.push_back({part, flags});
    probes.values_match &= runtime.memory.load32(part) == flags;
  }
}

std::string boot_pack() {
  const std::vector<kelprun::u8> ttd = ui2d_scene::picture_ttd();
  const std::string picture(ttd.begin(), ttd.end());
  // "2d/game/3000" is missing.
  return talvok::disc_writer::write_fpk({{"2d/game/0000.ttd", picture, false},
                                         {"2d/game/1000.ttd", picture, false},
                                         {"2d/game/2000.ttd", picture, false},
                                         {"2d/cmn/0000.ttd", picture, false}});
}

// A game disc without the 2D packs: the missing one is looked for there.
const std::string& disc_path() {
  static test_support::TempDir dir;
  static const std::string path =
      test_support::write_image(dir.path() / "disc.iso", test_support::build_game_disc({})).string();
  return path;
}

ui2d_scene::SceneRun run_boot() {
  probes = Probes{};
  return ui2d_scene::run_scene(game_ui2d_boot_program_program(),
                               {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer},
                               boot_pack(), [](kelprun::Runtime& runtime) {
                                 test_support::install_disc(runtime, disc_path());
                                 kelprun::set_probe_hook(probe);
                               });
}

TEST(Ui2dBoot, StartUpPacksLoadTheTermGivesEveryBlockBackAndTheProbesSeeTheirRegisters) {
  const ui2d_scene::SceneRun run = run_boot();
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 11u);
  EXPECT_EQ(run.words[0], 4u) << "four packs loaded, the missing one skipped";
  // Slot ids 31, 30, 32, 33, 1 in load order take the lowest free slots; 33 has none.
  EXPECT_EQ(std::vector<u32>(run.words.begin() + 1, run.words.begin() + 6),
            (std::vector<u32>{0, 1, 2, 0xFFFFFFFFu, 3}));
  const u32 p0 = run.words[6], p1 = run.words[7], p2 = run.words[8];
  EXPECT_EQ(run.words[10], run.words[9]) << "the module's end and the layout's free give every block back";

  // Resets: the layout's creation and each set-up, then part 0's expiry after its first frame
  // and part 1's after its third.
  EXPECT_EQ(probes.init, (std::vector<Seen>{{p0, 0}, {p1, 0}, {p2, 0}, {p0, 0}, {p1, 0}, {p2, 0}, {p0, 0}, {p1, 0}}));
  // Decrements with the new count, for limited lifetimes only.
  EXPECT_EQ(probes.life, (std::vector<Seen>{{p0, 0}, {p1, 2}, {p1, 1}, {p1, 0}}));
  // The draw step's test for every live part, each frame.
  std::vector<u32> drawn;
  for (const Seen& s : probes.draw) drawn.push_back(s.part);
  EXPECT_EQ(drawn, (std::vector<u32>{p0, p1, p2, p1, p2, p1, p2}));
  EXPECT_TRUE(probes.values_match) << "the count and the flags registers hold the part's values";
  for (const Seen& s : probes.draw) EXPECT_NE(s.value & 0x2, 0u) << "a drawn part is live";
}

TEST(Ui2dBoot, TwoRunsLeaveTheSameMemory) {
  const ui2d_scene::SceneRun first = run_boot();
  const ui2d_scene::SceneRun second = run_boot();
  ASSERT_EQ(first.stop, test_support::kAllThreadsEnded);
  ASSERT_EQ(first.ram_sha256.size(), 64u);
  EXPECT_EQ(first.ram_sha256, second.ram_sha256);
}

}  // namespace
