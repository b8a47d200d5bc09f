/*
 * Tests the texture service through its public calls, reading its statistics to tell a fresh
 * enlargement from a cache hit. The cases cover size limits, cache identity and eviction, the
 * split into bands, the choice of runner and two threads asking at once. The service's state is
 * shared by the whole process, so the fixture resets it around each test, and a test that needs
 * the same picture enlarged again resets it in between.
 */
#include "talvok/edge_scaler/upscale_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "talvok/edge_scaler/edge_scale.h"

namespace talvok {
namespace {

class UpscaleService : public ::testing::Test {
 protected:
  void SetUp() override { reset_upscale_service_for_tests(); }
  void TearDown() override { reset_upscale_service_for_tests(); }
};

// The pixels depend only on index and seed, so calls with the same arguments give the same
// picture. Alpha is forced to 0xFF.
std::vector<u32> picture(int width, int height, u32 seed) {
  std::vector<u32> p(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<u32>((i * 2654435761u) ^ seed) | 0xFF000000;
  return p;
}

TEST_F(UpscaleService, PicturesTooSmallOrTooLargeAreNotEnlarged) {
  const std::vector<u32> big = picture(1024, 1024, 1), thin = picture(1, 64, 2);
  // 1024 * 2 is exactly 2048, the largest side still accepted.
  const UpscaledPicture doubled = upscale_texture(big.data(), 1024, 1024, 2);
  ASSERT_NE(doubled, nullptr);
  EXPECT_EQ(doubled->size(), 2048u * 2048u);
  EXPECT_EQ(upscale_texture(big.data(), 1024, 1024, 4), nullptr) << "4096 is above 2048";
  EXPECT_EQ(upscale_texture(thin.data(), 1, 64, 2), nullptr);
  EXPECT_EQ(upscale_texture(nullptr, 64, 64, 2), nullptr);
  EXPECT_EQ(upscale_texture(big.data(), 64, 64, 1), nullptr);
  // The refused calls return before anything is counted, so only the first one shows.
  EXPECT_EQ(upscale_stats().upscales, 1u);
}

// The enlarged picture is the upscaler's, its red and blue where the texture decoder keeps them.
TEST_F(UpscaleService, TheSamePixelsTwiceAreEnlargedOnceAndKeysTellSizesApart) {
  const std::vector<u32> pixels = picture(16, 32, 3);
  const UpscaledPicture first = upscale_texture(pixels.data(), 16, 32, 2);
  const UpscaledPicture second = upscale_texture(pixels.data(), 16, 32, 2);
  ASSERT_NE(first, nullptr);
  // Compares the pointers, not the pixels: the second call must hand out the very picture that was
  // cached.
  EXPECT_EQ(first, second);
  EXPECT_EQ(upscale_stats().upscales, 1u);
  EXPECT_EQ(upscale_stats().cache_hits, 1u);
  EXPECT_EQ(upscale_stats().cached_bytes, 64u * 32u * 4u);
  // Repeats the service's work by hand: swap red and blue, enlarge in one call, swap back while
  // comparing.
  std::vector<u32> swapped(pixels.size()), direct(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const u32 p = pixels[i];
    swapped[i] = (p & 0xFF00FF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF);
  }
  edge_scale(2, swapped.data(), direct.data(), 16, 32, EdgeFormat::argb, EdgeConfig{}, 0, 32);
  for (std::size_t i = 0; i < direct.size(); ++i) {
    const u32 p = direct[i];
    ASSERT_EQ((*first)[i], (p & 0xFF00FF00) | (p & 0xFF) << 16 | (p >> 16 & 0xFF)) << i;
  }
  // The same 512 pixels read as 32 x 16; only the sizes in the key tell this request from the
  // earlier one.
  upscale_texture(pixels.data(), 32, 16, 2);
  EXPECT_EQ(upscale_stats().upscales, 2u) << "the same pixels at another size are another picture";
}

// Past 256 MiB the least recently used pictures go first; one just taken from the cache is
// the last to go.
TEST_F(UpscaleService, PastTheCachesSizeTheLeastRecentlyUsedGoFirst) {
  std::vector<std::vector<u32>> sources;
  for (u32 i = 0; i < 17; ++i) sources.push_back(std::vector<u32>(1024 * 1024, 0xFF000000 | i));  // 16 MiB enlarged
  // Each result is 2048 x 2048 x 4 bytes, 16 MiB, so sixteen fill the 256 MiB exactly and nothing
  // is evicted yet. The sources differ in their lowest byte, which gives each its own key.
  for (std::size_t i = 0; i < 16; ++i) upscale_texture(sources[i].data(), 1024, 1024, 2);
  EXPECT_EQ(upscale_stats().cached_bytes, kUpscaleCacheBytes);
  upscale_texture(sources[0].data(), 1024, 1024, 2);  // a hit: now the most recent
  // The seventeenth picture needs 16 MiB, so one entry must go. The hit above moved sources[0] to
  // the front, which leaves sources[1] as the oldest.
  upscale_texture(sources[16].data(), 1024, 1024, 2);
  EXPECT_EQ(upscale_stats().cached_bytes, kUpscaleCacheBytes);
  const u64 upscales = upscale_stats().upscales;
  upscale_texture(sources[0].data(), 1024, 1024, 2);
  EXPECT_EQ(upscale_stats().upscales, upscales) << "the picture just used stayed";
  upscale_texture(sources[1].data(), 1024, 1024, 2);
  EXPECT_EQ(upscale_stats().upscales, upscales + 1) << "the least recently used went";
}

TEST_F(UpscaleService, SmallPicturesTakeOneBandAndLargeOnesOnePerThread) {
  // 64 x 64 is 4096 pixels, below the 16384 from which a picture is split.
  EXPECT_EQ(upscale_bands(64, 64, 16).count, 1);
  const UpscaleBands large = upscale_bands(512, 512, 16);
  EXPECT_EQ(large.count, 8);
  EXPECT_EQ(large.rows, 64);
  EXPECT_EQ(upscale_bands(512, 40, 8).rows, 16) << "at least 16 rows a band";
  EXPECT_EQ(upscale_bands(512, 40, 8).count, 3);
  // hardware_concurrency may report 0 when the count is unknown; that has to end as one band, not
  // a division by zero.
  EXPECT_EQ(upscale_bands(512, 512, 0).count, 1);
}

// The bands run on the installed runner on its own thread only, and give the same picture.
TEST_F(UpscaleService, TheBandRunnerIsUsedOnItsOwnThreadAndChangesNoPixel) {
  const std::vector<u32> pixels = picture(256, 128, 4);
  const UpscaledPicture alone = upscale_texture(pixels.data(), 256, 128, 4);
  // Empties the cache; otherwise the next call would be a hit and the runner would never be
  // called.
  reset_upscale_service_for_tests();
  std::atomic<int> bands_run{0};
  set_upscale_band_runner(
      [&bands_run](int count, const std::function<void(int)>& band) {
        std::vector<std::thread> threads;
        // i is captured by value because the loop changes it while the threads run. The joins
        // below keep band and the thread list alive until the last thread ends.
        for (int i = 0; i < count; ++i) threads.emplace_back([&, i] {
          band(i);
          ++bands_run;
        });
        for (std::thread& t : threads) t.join();
      },
      std::this_thread::get_id(), 16);
  const UpscaledPicture banded = upscale_texture(pixels.data(), 256, 128, 4);
  // 256 x 128 is 32768 pixels, enough to split; 16 threads are capped at 8, giving 8 bands of 16
  // rows.
  EXPECT_EQ(bands_run.load(), 8);
  EXPECT_EQ(*banded, *alone);
  reset_upscale_service_for_tests();
  // A default thread id belongs to no running thread, so this runner can't match the caller. If it
  // were called, it would set the count to -1 and draw nothing.
  set_upscale_band_runner([&bands_run](int, const std::function<void(int)>&) { bands_run = -1; },
                          std::thread::id{}, 16);
  EXPECT_EQ(*upscale_texture(pixels.data(), 256, 128, 4), *alone);
  EXPECT_EQ(bands_run.load(), 8) << "another thread's runner is not used";
}

// Two threads ask for one picture at once: both get it whole, the cache holds it once.
TEST_F(UpscaleService, TwoThreadsAskingOnePictureAtOnceBothGetIt) {
  const std::vector<u32> pixels = picture(128, 128, 5);
  UpscaledPicture got[2];
  std::thread a([&] { got[0] = upscale_texture(pixels.data(), 128, 128, 2); });
  std::thread b([&] { got[1] = upscale_texture(pixels.data(), 128, 128, 2); });
  a.join();
  b.join();
  ASSERT_NE(got[0], nullptr);
  ASSERT_NE(got[1], nullptr);
  EXPECT_EQ(*got[0], *got[1]);
  const UpscaleStats stats = upscale_stats();
  // The timing decides whether both threads enlarge or the later one finds the cached picture; the
  // sum is 2 either way.
  EXPECT_EQ(stats.upscales + stats.cache_hits, 2u);
  // One picture of 256 x 256: when both threads enlarge, the second finds the key present and adds
  // no bytes.
  EXPECT_EQ(stats.cached_bytes, 256u * 256u * 4u);
}

}  // namespace
}  // namespace talvok
