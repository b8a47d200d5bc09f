/*
 * Checks a drawn 480 x 272 picture against a stored image, where an empty difference text means a
 * match; a mismatch is reported without ending the test, so later checks still run.
 */
#include "scene_golden.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kelprun/env.h"
#include "support/rgba_golden.h"
#include "talvok/gpu/png_writer.h"

namespace fighter_scene {

void expect_golden(const std::vector<kelprun::u32>& picture, const char* name) {
  EXPECT_EQ(test_support::rgba_golden_difference(picture, 480, 272,
                                                 std::filesystem::path(TALVOK_FIGHTER_GOLDENS) / name,
                                                 kelprun::env_value("TALVOK_WRITE_FIGHTER_GOLDENS"),
                                                 talvok::write_png_rgba),
            "");
}

}  // namespace fighter_scene
