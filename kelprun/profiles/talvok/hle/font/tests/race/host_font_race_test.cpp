// Eight threads reach for the host font at once: one load, one font, the same widths. Built
// with ThreadSanitizer.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "support/pgf_builder.h"
#include "support/temp_dir.h"
#include "talvok/font/font_service.h"
#include "talvok/font/host_text.h"

namespace talvok {
namespace {

TEST(HostFontRace, EightThreadsShareOneLoad) {
  test_support::TempDir dir;
  dir.write_file("jpn0.pgf", test_support::build_pgf(test_support::sample_pgf_spec()));
  // Set before any thread starts, so the first host_font call already finds the directory.
  set_font_dir(dir.path());
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::vector<const PgfFont*> fonts(kThreads);
  std::vector<int> widths(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Holds the threads until all eight have arrived, so that their first calls can overlap.
      start.arrive_and_wait();
      fonts[t] = host_font();
      int lit = 0;
      // Each thread writes its own elements, read after the joins, so no lock is needed. If
      // nothing was plotted, -1000 spoils the width and the check for 17 fails.
      widths[t] = draw_pgf_text("AB\xE7\xA5\x9D", 0, 0, [&](int, int, int) { ++lit; }) + (lit > 0 ? 0 : -1000);
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(fonts[0], nullptr);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(fonts[t], fonts[0]);
    EXPECT_EQ(widths[t], 5 + 5 + 7);
  }
}

}  // namespace
}  // namespace talvok
