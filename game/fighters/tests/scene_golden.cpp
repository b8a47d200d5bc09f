#include "scene_golden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "kelprun/env.h"
#include "support/png_reader.h"
#include "talvok/gpu/png_writer.h"

namespace fighter_scene {

void expect_golden(const std::vector<kelprun::u32>& picture, const char* name) {
  const std::filesystem::path golden = std::filesystem::path(TALVOK_FIGHTER_GOLDENS) / name;
  if (const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_FIGHTER_GOLDENS")) {
    ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / name,
                                       {reinterpret_cast<const kelprun::u8*>(picture.data()), picture.size() * 4}, 480,
                                       272));
    return;
  }
  const auto want = test_support::read_png_rgba(golden);
  ASSERT_TRUE(want.has_value()) << golden;
  ASSERT_EQ(want->pixels.size(), picture.size() * 4);
  EXPECT_EQ(std::memcmp(want->pixels.data(), picture.data(), want->pixels.size()), 0) << name;
}

}  // namespace fighter_scene
