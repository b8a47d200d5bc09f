/*
 * Checks how the render pool hands work to its threads and how bands are divided among them. With
 * run, the work is executed once on each thread, the caller included; with share, threads may miss
 * the hand-out, so the work must split itself through a shared counter. Both return only when no
 * thread is still inside the work, which lets the tests capture locals by reference. The last two
 * tests need no pool: they check the thread count setting and the arithmetic from rows to bands.
 */
#include "talvok/gpu/render_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "talvok/gpu/band_schedule.h"

namespace talvok {
namespace {

TEST(RenderPool, EveryThreadRunsEachHandOutOnce) {
  for (const int count : {1, 2, 3, 8, 32}) {
    RenderPool pool;
    pool.start(count);
    // The count includes the calling thread, so start(8) adds 7 threads and start(1) adds none.
    EXPECT_EQ(pool.running_threads(), static_cast<std::size_t>(count - 1));
    for (int round = 1; round <= 3; ++round) {
      std::mutex mutex;
      std::set<std::thread::id> ids;
      int runs = 0;
      pool.run([&] {
        std::lock_guard lock(mutex);
        ids.insert(std::this_thread::get_id());
        ++runs;
      });
      EXPECT_EQ(runs, count) << count;
      EXPECT_EQ(ids.size(), static_cast<std::size_t>(count));
      EXPECT_TRUE(ids.count(std::this_thread::get_id())) << "the caller draws too";
    }
    // A pool of one has no threads to wake, and its generation stays at 0; otherwise it goes up
    // once per run.
    EXPECT_EQ(pool.generation(), count == 1 ? 0u : 3u);
  }
}

TEST(RenderPool, ASharedHandOutIsDoneOnceAndNoThreadRunsItAfterItReturns) {
  for (const int count : {1, 3, 8}) {
    RenderPool pool;
    pool.start(count);
    // Many short rounds give a late thread the chance to overlap the end of a share.
    for (int round = 0; round < 200; ++round) {
      constexpr int kPieces = 64;
      std::atomic<int> next{0};
      std::atomic<int> done[kPieces] = {};
      std::atomic<bool> returned{false};
      std::atomic<int> late{0};
      pool.share([&] {
        // fetch_add gives each index to one thread; a thread that draws 64 or more has nothing
        // left to do.
        for (int piece = next.fetch_add(1); piece < kPieces; piece = next.fetch_add(1)) done[piece].fetch_add(1);
        // The counters belong to this round, so a thread still here after share returned would be
        // using objects about to be destroyed.
        if (returned.load()) late.fetch_add(1);
      });
      returned.store(true);
      for (const auto& piece : done) ASSERT_EQ(piece.load(), 1) << count;
      ASSERT_EQ(late.load(), 0) << count;
    }
    // The threads that skipped a share still take part in the next full hand-out.
    std::atomic<int> runs{0};
    pool.run([&] { runs.fetch_add(1); });
    EXPECT_EQ(runs.load(), count);
  }
}

TEST(RenderPool, BandsAreEachTakenOnceAcrossThreads) {
  RenderPool pool;
  pool.start(8);
  BandSchedule schedule;
  schedule.band_count = 102;
  // There is a slot for every possible band, not just the 102 scheduled, so a band taken past the
  // count shows up as a wrong 1.
  std::vector<std::atomic<int>> taken(kBandLimit);
  pool.run([&] {
    // A negative band means the schedule is used up.
    for (int band = schedule.take_band(); band >= 0; band = schedule.take_band()) taken[band].fetch_add(1);
  });
  for (int band = 0; band < kBandLimit; ++band) EXPECT_EQ(taken[band].load(), band < 102 ? 1 : 0) << band;
}

TEST(RenderPool, StopsWhenIdleAndStartsAgain) {
  RenderPool pool;
  pool.stop();  // an empty pool stops at once
  pool.start(4);
  int sum = 0;
  std::mutex mutex;
  pool.run([&] { std::lock_guard lock(mutex); ++sum; });
  pool.stop();
  EXPECT_EQ(pool.running_threads(), 0u);
  EXPECT_EQ(pool.thread_count(), 4) << "the count stays for the statistics";
  pool.start(3);
  EXPECT_EQ(pool.running_threads(), 2u);
  pool.run([&] { std::lock_guard lock(mutex); ++sum; });
  EXPECT_EQ(sum, 4 + 3) << "restarted threads wait for a new hand-out, not the last one";
  pool.start(2);  // a start stops the running threads first
  EXPECT_EQ(pool.running_threads(), 1u);
}

// Without a value, or with an empty one, the hardware count is held to 1 to 8. A given value may
// exceed the hardware and is held to 1 to 32: its leading digits count, so "7x" is 7, "abc" is 1
// and a number too long to fit is 32.
TEST(RenderPool, ThreadCountFromTheHardwareAndTheSwitch) {
  struct Case {
    unsigned hardware;
    const char* value;
    int count;
  } cases[] = {
      {0, nullptr, 1}, {1, nullptr, 1}, {2, nullptr, 2}, {6, nullptr, 6}, {16, nullptr, 8}, {16, "", 8},
      {4, "1", 1},     {4, "0", 1},     {4, "-3", 1},    {4, "100", 32},  {4, "12", 12},   {4, "7x", 7},
      {4, "abc", 1},   {4, "99999999999999999999", 32},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_thread_count(c.hardware, c.value), c.count) << c.hardware << " " << (c.value ? c.value : "unset");
  }
}

// Bands are 8 rows high and ranges include both ends: rows 7.5 to 30 give bands 0 to 3, and a
// y_max of 8.0 still reaches band 1. A NaN in either y falls back to the scissor, where rows 16 to
// 40 give bands 2 to 5.
TEST(BandSchedule, RangesOfRecords) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float y_min, y_max;
    kelprun::i32 top, bottom;
    BandRange range;
  } cases[] = {
      {"inside one band", 1.2f, 6.5f, 0, 271, {0, 0}},
      {"ending on a band boundary visits the band below", 0.0f, 8.0f, 0, 271, {0, 1}},
      {"crossing bands", 7.5f, 30.0f, 0, 271, {0, 3}},
      {"NaN y takes the scissor's bands", nan, 5.0f, 16, 40, {2, 5}},
      {"NaN y_max too", 5.0f, nan, 16, 40, {2, 5}},
      {"wholly below the scissor", 300.0f, 310.0f, 0, 271, kNoBands},
      {"wholly above the scissor", -20.0f, -1.0f, 8, 271, kNoBands},
      {"infinite rows are clamped", -inf, inf, 0, 271, {0, 33}},
      {"rows past 2047 are served by band 255 only", 0.0f, 5000.0f, 0, 4000, {0, 255}},
      {"huge values", 1e30f, 1e30f, 0, 2047, kNoBands},
  };
  for (const Case& c : cases) EXPECT_EQ(band_range(c.y_min, c.y_max, c.top, c.bottom), c.range) << c.what;
  // The argument is the last row, not the number of rows: 271 means 272 rows, hence 34 bands. The
  // count stops at 256.
  EXPECT_EQ(band_count_for(0), 1);
  EXPECT_EQ(band_count_for(271), 34);
  EXPECT_EQ(band_count_for(815), 102);
  EXPECT_EQ(band_count_for(2047), 256);
  EXPECT_EQ(band_count_for(5000), 256);
}

}  // namespace
}  // namespace talvok
