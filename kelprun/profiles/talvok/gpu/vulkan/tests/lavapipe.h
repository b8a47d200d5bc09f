#pragma once
#include <stdlib.h>

#include <gtest/gtest.h>

#include "talvok/vulkan/vulkan_renderer.h"

// The tests' device: mesa's software rasterizer, pinned by its manifest, with the validation
// layer on. Any validation error fails the test that caused it.
namespace talvok {

inline void use_lavapipe() {
  setenv("VK_ICD_FILENAMES", TALVOK_LAVAPIPE_ICD, 1);
  setenv("TALVOK_VULKAN_VALIDATE", "1", 1);
}

// Pictures shown as they are: the graphics passes and their grade off.
inline void present_plain() {
  GraphicsSettings plain;
  plain.graphics = false;
  vulkan_set_graphics(plain);
}

class LavapipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    use_lavapipe();
    reset_vulkan_for_tests();
  }
  void TearDown() override {
    reset_vulkan_for_tests_keeping_errors();
    EXPECT_EQ(vulkan_validation_errors(), 0u) << "the validation layer reported errors";
  }
  static void reset_vulkan_for_tests_keeping_errors() { vulkan_stop(); }
};

}  // namespace talvok
