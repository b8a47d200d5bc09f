// The frame scene in process: at every frame end the hashes of guest RAM, video memory and the
// GE's draw state, which must not depend on the run or on the number of render threads.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <xxhash.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame_scene.h"
#include "frame_scene_run.h"
#include "kelprun/runtime.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/ge_census.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/span_paths.h"
#include "talvok/gpu/surface.h"

namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::GuestMemory;

// The three hashes are kept apart so that a mismatch tells whether guest RAM, video memory or the
// draw state went astray.
struct FrameHashes {
  u64 ram = 0;
  u64 vram = 0;
  u32 state = 0;
  bool operator==(const FrameHashes&) const = default;
};

// One run's outcome: `words` is what the guest program reported, `frames` has one entry for each
// frame end in order, and the counters are totals over the whole run.
struct SceneRun {
  std::string stop_reason;
  std::vector<u32> words;
  std::vector<FrameHashes> frames;
  u64 records = 0;
  u64 pixels_tested = 0;
  u64 wide_pixels = 0;
};

// Runs the scene with the given render thread count, passed as text because it goes through the
// environment. Hashes and counters are copied into `out` during the run, because run_in_process
// resets the GPU state and the frame hooks before it returns.
SceneRun run_scene(const char* threads) {
  setenv("TALVOK_RENDER_THREADS", threads, 1);
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  SceneRun out;
  testing::internal::CaptureStdout();
  const auto run = frame_scene::run_in_process(
      [&out](kelprun::Runtime&) {
        talvok::set_determinism_frame_hook([&out](kelprun::Runtime& r, kelprun::AllegrexContext&) {
          // Surfaces written back lazily leave video memory behind their pictures: bring it up
          // to date first (nothing to do at render scale 1).
          talvok::write_back_surfaces(r);
          const GuestMemory& memory = r.memory;
          FrameHashes h;
          // The seed is the same for every hash, so values from separate runs can be compared
          // directly.
          h.ram = XXH64(memory.ram_base(), memory.ram_size(), 0);
          h.vram = XXH64(memory.host_pointer(GuestMemory::kVideoStart, GuestMemory::kVideoSize), GuestMemory::kVideoSize, 0);
          h.state = talvok::ge_state_hash(talvok::gpu_state().registers.ge_registers);
          out.frames.push_back(h);
        });
      },
      [&out](kelprun::Runtime&) {
        const talvok::RasterStatistics& statistics = talvok::gpu_state().raster.statistics;
        out.records = statistics.triangles_and_rectangles;
        out.pixels_tested = statistics.pixels_tested;
        out.wide_pixels = statistics.avx2_pixels;
      });
  testing::internal::GetCapturedStdout();
  out.stop_reason = run.stop_reason;
  // The result arrives as bytes. Division drops an incomplete last word, so 10 bytes would give 2
  // words, and copying avoids reading the byte buffer through a u32 pointer.
  out.words.resize(run.result.size() / 4);
  std::memcpy(out.words.data(), run.result.data(), out.words.size() * 4);
  unsetenv("TALVOK_RENDER_THREADS");
  unsetenv("TALVOK_RENDER_FRAMES");
  return out;
}

TEST(FrameSceneState, EveryFrameEndsWithItsListFinishedAndShown) {
  const SceneRun run = run_scene("2");
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  // The two extra words follow the last frame's block. This check must come before the pointer
  // arithmetic below, which would otherwise run past the vector.
  ASSERT_GE(run.words.size(), static_cast<std::size_t>(FRAME_SCENE_FRAMES * FRAME_SCENE_WORDS_PER_FRAME + 2));
  for (int n = 1; n <= FRAME_SCENE_FRAMES; ++n) {
    // Frames count from 1 but blocks from 0: frame 1 starts at word 0, frame 2 at
    // FRAME_SCENE_WORDS_PER_FRAME.
    const u32* w = run.words.data() + (n - 1) * FRAME_SCENE_WORDS_PER_FRAME;
    SCOPED_TRACE("frame " + std::to_string(n));
    EXPECT_EQ(w[0], 0u) << "list overflow";
    // Read as signed, a result with its top bit set, such as 0x80000000, is negative: it passes
    // this bound and fails the next, so both are needed.
    EXPECT_LT(static_cast<kelprun::i32>(w[1]), 0x10000) << "enqueue";
    EXPECT_GE(static_cast<kelprun::i32>(w[1]), 0) << "enqueue";
    EXPECT_EQ(w[2], 0u) << "stall update";
    EXPECT_EQ(w[3], 0u) << "sync";
    EXPECT_EQ(w[4], 0u) << "sceDisplaySetFrameBuf";
  }
  const u32* end = run.words.data() + FRAME_SCENE_FRAMES * FRAME_SCENE_WORDS_PER_FRAME;
  EXPECT_EQ(end[0], static_cast<u32>(FRAME_SCENE_FRAMES)) << "finish callbacks";
  EXPECT_EQ(end[1], static_cast<u32>(FRAME_SCENE_FRAMES)) << "the last finish's data";
  EXPECT_EQ(run.frames.size(), static_cast<std::size_t>(FRAME_SCENE_FRAMES));
  EXPECT_EQ(run.records, static_cast<u64>(FRAME_SCENE_FRAMES * FRAME_SCENE_RECORDS_PER_FRAME));
}

// The reference is a run with one thread. The loop repeats that count first, which tests one run
// against another, and then 2 and 8 threads test the split of the work.
TEST(FrameSceneState, HashesAtEveryFrameEndAreTheSameForEveryRunAndRenderThreadCount) {
  const SceneRun reference = run_scene("1");
  ASSERT_EQ(reference.stop_reason, test_support::kAllThreadsEnded);
  ASSERT_EQ(reference.frames.size(), static_cast<std::size_t>(FRAME_SCENE_FRAMES));
  // The hashes see the drawing: video memory changes every frame as the sprites move.
  for (std::size_t i = 1; i < reference.frames.size(); ++i) {
    EXPECT_NE(reference.frames[i].vram, reference.frames[i - 1].vram) << "frame " << i + 1;
  }
  for (const char* threads : {"1", "2", "8"}) {
    const SceneRun run = run_scene(threads);
    // Stops the test on a different frame count, as the loop below indexes both lists with the
    // same `i`.
    ASSERT_EQ(run.frames.size(), reference.frames.size()) << threads << " threads";
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
      EXPECT_EQ(run.frames[i].ram, reference.frames[i].ram) << threads << " threads, frame " << i + 1;
      EXPECT_EQ(run.frames[i].vram, reference.frames[i].vram) << threads << " threads, frame " << i + 1;
      EXPECT_EQ(run.frames[i].state, reference.frames[i].state) << threads << " threads, frame " << i + 1;
    }
  }
}

// The clears, sprites and untextured triangles of the frames all go through the wide spans.
TEST(FrameSceneState, MoreThanNineTenthsOfThePixelsGoThroughTheEightPixelPath) {
  // The wide count is taken from the AVX2 counter, so the share means nothing on a processor
  // without AVX2.
  if (!talvok::probe_cpu_features().avx2) GTEST_SKIP() << "the processor has no eight-pixel span";
  const SceneRun run = run_scene("2");
  ASSERT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  // With no pixels tested the comparison below would be 0 > 0 and fail without naming the cause.
  ASSERT_GT(run.pixels_tested, 0u);
  // The bound is strict: of 1000 pixels tested, 900 wide ones fail and 901 pass.
  EXPECT_GT(static_cast<double>(run.wide_pixels), 0.9 * static_cast<double>(run.pixels_tested))
      << run.wide_pixels << " of " << run.pixels_tested << " pixels";
}

}  // namespace
