/*
 * Builds a disc image around one scene pack, runs the native program on it as a child process and
 * reads back what the run left on disk. The caller's `dir` ties the steps together: the image, the
 * settings file and the shots folder lie in it, and the dump helpers look for frames under the
 * same `shots` name. A run must therefore have finished before its dumps are compared.
 */
#include "native_scene_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/iso_builder.h"
#include "support/png_reader.h"

namespace instance_test {

namespace fs = std::filesystem;

test_support::ChildResult run_native_scene(const std::string& native, const std::string& eboot,
                                           const std::string& pack, const fs::path& dir,
                                           const test_support::ChildEnvironment& env, const DiscFiles& files) {
  test_support::GameDiscSpec spec;
  spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/scene.fpk", pack);
  spec.extra_files.insert(spec.extra_files.end(), files.begin(), files.end());
  const fs::path disc = test_support::write_image(dir / "disc.iso", test_support::build_game_disc(spec));
  test_support::ChildEnvironment set = {{"TALVOK_WINDOW", "0"},
                                        {"TALVOK_CLOCK_BASE", "1262304000"},
                                        {"TALVOK_SETTINGS_FILE", (dir / "settings.ini").string()},
                                        {"TALVOK_SCREENSHOT_DIR", (dir / "shots").string()}};
  // The default range goes in only when the caller names none, so the two never stand side by side
  // in the list.
  const bool frames_given =
      std::any_of(env.begin(), env.end(), [](const auto& v) { return v.first == "TALVOK_SCREENSHOT_FRAMES"; });
  if (!frames_given) set.emplace_back("TALVOK_SCREENSHOT_FRAMES", "1:40");
  set.insert(set.end(), env.begin(), env.end());
  return test_support::run_child(
      {native, eboot, disc.string()}, set,
      {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES", "TALVOK_AUDIO", "TALVOK_RENDER_FRAMES", "TALVOK_RENDER_SCALE",
       "TALVOK_GPU_DUMP_FRAME", "TALVOK_GPU_FRAME_LOG", "TALVOK_GPU_PROFILE"});
}

fs::path scene_dump(const fs::path& dir, int n) {
  char name[32];
  // Six digits padded with zeros: frame 7 is frame_000007.png.
  std::snprintf(name, sizeof name, "frame_%06d.png", n);
  return dir / "shots" / name;
}

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> ram_hashes(const fs::path& log) {
  std::vector<std::string> out;
  std::istringstream lines(file_bytes(log));
  std::string line;
  std::getline(lines, line);  // the header
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
    // The third cell is the one kept: a line "1,aa,bb" gives "bb". Shorter lines add nothing, so
    // an index into the result counts kept lines, not frame numbers.
    if (fields.size() > 2) out.push_back(fields[2]);
  }
  return out;
}

void expect_dump_equals_golden(const fs::path& dir, int n, const fs::path& golden) {
  const fs::path dump = scene_dump(dir, n);
  const auto drawn = test_support::read_png_rgba(dump);
  const auto expected = test_support::read_png_rgba(golden);
  // A failed ASSERT leaves this function but not the calling test. Both pictures must be known to
  // exist before they are dereferenced below.
  ASSERT_TRUE(drawn.has_value()) << dump;
  ASSERT_TRUE(expected.has_value()) << golden;
  ASSERT_EQ(drawn->width, expected->width);
  ASSERT_EQ(drawn->height, expected->height);
  EXPECT_TRUE(drawn->pixels == expected->pixels) << dump << " differs from " << golden;
}

}  // namespace instance_test
