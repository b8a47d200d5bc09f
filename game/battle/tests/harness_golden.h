#pragma once
// A harness scene's drawn frame (480 x 272, 0xAABBGGRR) against its golden in the battle's
// goldens; with TALVOK_WRITE_BATTLE_GOLDENS set the frame is written to that folder instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kelprun/env.h"
#include "kelprun/types.h"
#include "support/rgba_golden.h"
#include "talvok/gpu/png_writer.h"

namespace battle_harness {

inline void expect_golden(const std::vector<kelprun::u32>& picture, const char* name) {
  EXPECT_EQ(test_support::rgba_golden_difference(picture, 480, 272, std::filesystem::path(TALVOK_BATTLE_GOLDENS) / name,
                                                 kelprun::env_value("TALVOK_WRITE_BATTLE_GOLDENS"),
                                                 talvok::write_png_rgba),
            "");
}

}  // namespace battle_harness
