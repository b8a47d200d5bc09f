// Reading the system fonts: files too large to be fonts are not read.
#include <gtest/gtest.h>

#include <filesystem>

#include "kelprun/runtime.h"
#include "support/pgf_builder.h"
#include "support/temp_dir.h"
#include "talvok/font/font_service.h"
#include "talvok/io/disc_state.h"

namespace talvok {
namespace {

using kelprun::u64;

TEST(SystemFonts, AFileAbove64MiBIsRefusedUnread) {
  test_support::TempDir dir;
  const auto big = dir.write_file("jpn0.pgf", test_support::build_pgf(test_support::sample_pgf_spec()));
  // One byte over the limit. The file still begins with a valid font, so size alone can be the
  // reason for refusing it.
  std::filesystem::resize_file(big, (u64{64} << 20) + 1);  // a hole: no disk space needed
  dir.write_file("ltn0.pgf", test_support::build_pgf(test_support::sample_pgf_spec()));
  kelprun::Runtime rt{0x2000000};
  // The disc state belongs to the process, so an image left by an earlier test is dropped before
  // the fonts are looked for.
  close_disc_image();
  set_font_dir(dir.path());
  start_font_service(rt);
  testing::internal::CaptureStdout();
  load_system_fonts(rt);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[font] jpn0.pgf in the font directory is larger than 64 MiB; not read\n"), std::string::npos) << out;
  // The refused file takes no slot: ltn0.pgf becomes internal font 0.
  EXPECT_NE(out.find("[font] internal font 0: ltn0.pgf from the font directory, "), std::string::npos) << out;
  // rfind from position 0 matches at the start alone, making this a prefix check.
  EXPECT_EQ(font_stats_text().rfind("Font: 1 internal fonts, 0 libraries", 0), 0u) << font_stats_text();
}

}  // namespace
}  // namespace talvok
