#pragma once
// A harness scene's drawn frame (480 x 272, 0xAABBGGRR) against its golden in the battle's
// goldens; with TALVOK_WRITE_BATTLE_GOLDENS set the frame is written to that folder instead.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "kelprun/env.h"
#include "kelprun/types.h"
#include "support/png_reader.h"
#include "talvok/gpu/png_writer.h"

namespace battle_harness {

inline void expect_golden(const std::vector<kelprun::u32>& picture, const char* name) {
  ASSERT_EQ(picture.size(), 480u * 272u);
  const std::filesystem::path golden = std::filesystem::path(TALVOK_BATTLE_GOLDENS) / name;
  if (const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_BATTLE_GOLDENS")) {
    ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden.filename(),
                                       {reinterpret_cast<const kelprun::u8*>(picture.data()), picture.size() * 4},
                                       480, 272));
    return;
  }
  const auto want = test_support::read_png_rgba(golden);
  ASSERT_TRUE(want.has_value()) << golden;
  ASSERT_EQ(want->pixels.size(), picture.size() * 4);
  EXPECT_EQ(std::memcmp(want->pixels.data(), picture.data(), want->pixels.size()), 0) << golden;
}

}  // namespace battle_harness
