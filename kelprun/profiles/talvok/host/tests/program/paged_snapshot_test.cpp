// Snapshots of the booted game in the demo's free battle, RAM and video memory kept page by
// page: at every display call a save into the next of the twelve slots, whose RAM and video
// memory must equal full copies of the machine's, and every 16 frames a restore of the save 8
// frames back, after which both must be the saved ones again; the game then plays on from
// there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/checksums.h"
#include "kelprun/ram_write_epochs.h"
#include "kelprun/runtime.h"
#include "support/booted_test_disc.h"
#include "support/demo_free_battle.h"
#include "talvok/rollback/snapshots.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

constexpr int kFrames = 240;
constexpr int kRestoreEvery = 16;
constexpr int kDepth = 8;
constexpr u32 kRamPages = kSnapshotRamBytes / 4096;

const kelprun::u8* live_ram(const kelprun::Runtime& rt) { return rt.memory.host_pointer(kSnapshotRamStart, kSnapshotRamBytes); }
const kelprun::u8* live_vram(const kelprun::Runtime& rt) {
  return rt.memory.host_pointer(kSnapshotVramStart, kSnapshotVramBytes);
}

// Whether the slot's video memory is the machine's.
bool vram_equal(const kelprun::Runtime& rt, const RollbackSnapshot& kept) {
  return kept.vram.size() == kSnapshotVramBytes && std::memcmp(live_vram(rt), kept.vram.data(), kSnapshotVramBytes) == 0;
}

struct Findings {
  int saves = 0;
  int saves_unequal = 0;
  int restores = 0;
  int restores_unequal = 0;
  int vram_saves_unequal = 0;
  int vram_restores_unequal = 0;
  std::vector<u32> saved_pages;
  std::vector<u32> restored_pages;
};

class PagedProbe {
 public:
  explicit PagedProbe(Findings& findings) : findings_(findings) { state_.log = &log_; }

  // True when the frames are done.
  bool frame(kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
    if (frames_ == 0 && !test_support::free_battle_under_way(rt.memory, 10)) return false;
    ++frames_;
    if (frames_ % kRestoreEvery == 0) {
      const int slot = (frames_ - kDepth) % kSnapshotSlots;
      snapshot_restore(state_, rt, ctx, slot);
      ++findings_.restores;
      findings_.restored_pages.push_back(state_.paged_ram.last_pages);
      if (kelprun::state_hash(live_ram(rt), kSnapshotRamBytes) != saved_hash_[slot] ||
          std::memcmp(live_ram(rt), state_.snapshots[slot].ram.data(), kSnapshotRamBytes) != 0) {
        ++findings_.restores_unequal;
      }
      if (!vram_equal(rt, state_.snapshots[slot])) ++findings_.vram_restores_unequal;
      ctx.pc() = ctx.gpr(kelprun::AllegrexContext::kRa);
      return false;
    }
    const int slot = frames_ % kSnapshotSlots;
    snapshot_save(state_, rt, ctx, slot);
    ++findings_.saves;
    findings_.saved_pages.push_back(state_.paged_ram.last_pages);
    saved_hash_[slot] = kelprun::state_hash(live_ram(rt), kSnapshotRamBytes);
    if (std::memcmp(live_ram(rt), state_.snapshots[slot].ram.data(), kSnapshotRamBytes) != 0) ++findings_.saves_unequal;
    if (!vram_equal(rt, state_.snapshots[slot])) ++findings_.vram_saves_unequal;
    return frames_ >= kFrames;
  }

 private:
  Findings& findings_;
  NetplayState state_;
  std::ostringstream log_;
  int frames_ = 0;
  u64 saved_hash_[kSnapshotSlots] = {};
};

TEST(PagedSnapshots, InTheDemoBattleEverySlotEqualsAFullCopyAndEveryRestoreTheSavedMachine) {
  Findings findings;
  setenv("TALVOK_INPUT_SCRIPT", test_support::kFreeBattleScript, 1);
  PagedProbe probe(findings);
  const std::string stop = test_support::boot_test_disc([&] {
    set_netplay_frame_hook([&](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
      if (probe.frame(rt, ctx)) rt.record_error("frames checked");
    });
  });
  unsetenv("TALVOK_INPUT_SCRIPT");
  ASSERT_EQ(stop, "frames checked");
  EXPECT_EQ(findings.saves_unequal, 0) << "of " << findings.saves;
  EXPECT_EQ(findings.restores_unequal, 0) << "of " << findings.restores;
  EXPECT_EQ(findings.vram_saves_unequal, 0) << "of " << findings.saves;
  EXPECT_EQ(findings.vram_restores_unequal, 0) << "of " << findings.restores;
  EXPECT_EQ(findings.restores, kFrames / kRestoreEvery);
  const kelprun::Runtime layout(0x2000000);
  if (!kelprun::keeps_ram_write_epochs(layout.memory)) GTEST_SKIP() << "the checked layout copies RAM whole";
  // The first save into each slot copies all of RAM; later ones only what was written since.
  std::vector<u32> later(findings.saved_pages.begin() + kSnapshotSlots, findings.saved_pages.end());
  EXPECT_LT(median_of(std::vector<double>(later.begin(), later.end())), kRamPages / 4);
  EXPECT_LT(median_of(std::vector<double>(findings.restored_pages.begin(), findings.restored_pages.end())), kRamPages / 4);
  EXPECT_GT(median_of(std::vector<double>(findings.restored_pages.begin(), findings.restored_pages.end())), 0);
}

}  // namespace
}  // namespace talvok
