/*
 * Checks the text the frame log writes: its table of blend modes, one comma-separated line for a
 * frame, and the header of a new file. A line is built from two snapshots of the counters, so the
 * tests copy `before` into `now` and raise fields by known amounts. Opening a log is tested on its
 * own in a temporary folder.
 */
#include "diagnostics/frame_log.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace talvok {
namespace {

TEST(FrameLog, BlendModesAreListedInKeyOrderAsEquationSourceDestination) {
  // Keys are equation << 8 | destination << 4 | source.
  const std::map<kelprun::u32, kelprun::u64> modes = {{1 << 8 | 5 << 4 | 4, 2}, {0 << 8 | 3 << 4 | 2, 14}, {0 << 8 | 10 << 4 | 10, 1}};
  // The map sorts by key: 0x32, 0xAA, 0x154. The source factor sits in the low four bits but is
  // printed before the destination, so 0x32 with count 14 reads 0/2/3x14.
  EXPECT_EQ(blend_modes_text(modes), "0/2/3x14 0/10/10x1 1/4/5x2");
  EXPECT_EQ(blend_modes_text({}), "");
}

TEST(FrameLog, TheLastColumnIsTheMeshStepsTimeInTheFrame) {
  FrameLogCounters before;
  before.mesh = 4'000'000;
  FrameLogCounters now = before;
  now.mesh += 1'250'000;
  const std::string line = frame_log_line(3, now, before, "", 0);
  EXPECT_EQ(line.substr(line.rfind(',')), ",1.250\n");
}

TEST(FrameLog, ALineShowsTheChangeOfEveryCounterTimesInMilliseconds) {
  FrameLogCounters before;
  before.draw = 1'000'000;
  before.raster = 5'000'000;
  before.pixels_tested = 100;
  before.flushes = 3;
  FrameLogCounters now = before;
  now.draw += 1'500'000;
  now.raster += 2'250'000;
  now.surfaces += 250'000;
  now.raster_cpu += 8'000'000;
  now.draws = 6;
  now.blended_draws = 1;
  now.triangles = 7;
  now.vertices = 16;
  now.pixels_tested += 500;
  now.pixels_written = 400;
  now.pixels_textured = 30;
  now.pixels_blended = 20;
  now.snapshots = 2;
  now.flushes += 1;
  // The second column is the sum of draw, raster and surfaces, 1.5 + 2.25 + 0.25 = 4; raster_cpu
  // stays outside it. Counters are differences too: flushes went from 3 to 4 and show 1.
  EXPECT_EQ(frame_log_line(42, now, before, "0/2/3x1", 16.6834),
            "42,4.000,1.500,2.250,0.250,8.000,6,1,7,16,500,400,30,20,2,1,0/2/3x1,0.000,16.683,0.000\n");
  EXPECT_EQ(frame_log_line(1, now, now, "", 0), "1,0.000,0.000,0.000,0.000,0.000,0,0,0,0,0,0,0,0,0,0,,0.000,0.000,0.000\n");
  // A table of modes longer than any fixed line still ends in its times.
  const std::string modes(3000, 'm');
  const std::string line = frame_log_line(2, now, now, modes, 0);
  EXPECT_NE(line.find(modes + ",0.000,0.000,0.000\n"), std::string::npos);
}

TEST(FrameLog, OpeningWritesTheHeaderAndAFolderThatIsMissingOpensNothing) {
  test_support::TempDir dir;
  FrameLog log;
  ASSERT_TRUE(open_frame_log(log, dir.path() / "frames.csv"));
  log.file.reset();
  EXPECT_EQ(test_support::read_file(dir.path() / "frames.csv"), kFrameLogHeader);
  FrameLog missing;
  EXPECT_FALSE(open_frame_log(missing, dir.path() / "no" / "frames.csv"));
  EXPECT_FALSE(missing.file);
}

}  // namespace
}  // namespace talvok
