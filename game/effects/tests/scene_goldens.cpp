/*
 * Runs a scene program twice into separate folders and judges the first run's frame dumps: each
 * must match the second run's dump byte for byte, and a golden picture. The two runs' memory
 * hashes are compared last. With a write folder set, both runs and the hash comparison still
 * happen, but dumps are copied out as goldens in place of the picture checks.
 */
#include "scene_goldens.h"

#include <gtest/gtest.h>

#include "native_scene_run.h"
#include "support/temp_dir.h"

namespace effect_test {

namespace fs = std::filesystem;

void expect_scene_goldens(const SceneGoldens& scenes,
                          const std::function<test_support::ChildResult(const fs::path&)>& run) {
  test_support::TempDir dir;
  const fs::path first = dir.path() / "1", second = dir.path() / "2";
  const int cases = static_cast<int>(scenes.names.size());
  ASSERT_EQ(scenes.frames.size(), scenes.names.size());
  for (const fs::path& d : {first, second}) {
    fs::create_directories(d);
    const test_support::ChildResult result = run(d);
    // A failed run ends the function here, before any dump is read.
    ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
    // The count must equal the last entry, so `frames` has to end with its highest frame: {3, 4,
    // 5} needs "GPU: 5 frames, ".
    EXPECT_NE(result.out.find("GPU: " + std::to_string(scenes.frames.back()) + " frames, "), std::string::npos)
        << result.out;
  }
  const std::optional<std::string_view>& write_to = scenes.write_to;
  for (int c = 0; c < cases; ++c) {
    const std::string& name = scenes.names[static_cast<std::size_t>(c)];
    SCOPED_TRACE(name);
    const int frame = scenes.frames[static_cast<std::size_t>(c)];
    const auto like = scenes.drawn_like.find(name);
    const std::string& drawn = like != scenes.drawn_like.end() ? like->second : name;
    const fs::path golden = scenes.folder / (scenes.prefix + drawn + ".png");
    if (write_to) {
      // `drawn` refers to `name` itself unless `drawn_like` has an entry, so the addresses tell
      // the two apart. A borrowing case is skipped and can't overwrite the lender's golden.
      if (&drawn != &name) continue;
      fs::copy_file(instance_test::scene_dump(first, frame), fs::path(*write_to) / golden.filename(),
                    fs::copy_options::overwrite_existing);
      continue;
    }
    EXPECT_EQ(instance_test::file_bytes(instance_test::scene_dump(first, frame)),
              instance_test::file_bytes(instance_test::scene_dump(second, frame)))
        << "two runs";
    instance_test::expect_dump_equals_golden(first, frame, golden);
  }
  const std::vector<std::string> ram_first = instance_test::ram_hashes(first / "hashes.csv");
  EXPECT_GE(ram_first.size(), static_cast<std::size_t>(cases));
  EXPECT_EQ(ram_first, instance_test::ram_hashes(second / "hashes.csv")) << "two runs, the same memory at every frame";
}

std::vector<int> consecutive_frames(int first, std::size_t count) {
  std::vector<int> frames(count);
  for (std::size_t c = 0; c < count; ++c) frames[c] = first + static_cast<int>(c);
  return frames;
}

}  // namespace effect_test
