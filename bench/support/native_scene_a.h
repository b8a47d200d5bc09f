#pragma once
// Scene A (bench/scenes/scene_a.txt) aimed at host buffers, and the Vulkan renderer started off
// screen on the machine's device with the GPU layer's native path on, for the native benchmarks.
#include <stdexcept>
#include <string>
#include <vector>

#include "support/draw_scene_file.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/settings/settings_state.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace native_bench {

inline const test_support::DrawSceneFile& scene_a() {
  static const test_support::DrawSceneFile scene = [] {
    std::string error;
    auto loaded = test_support::load_draw_scene(TALVOK_BENCH_SCENES "/scene_a.txt", &error);
    if (!loaded) throw std::runtime_error(error);
    return *loaded;
  }();
  return scene;
}

inline talvok::SettingsState& settings() {
  static talvok::SettingsState s;
  return s;
}

// Once for the process.
inline bool vulkan_ready() {
  static const bool ready = [] {
    talvok::reset_gpu_state();
    talvok::gpu_state().captures.settings = &settings();
    if (!talvok::vulkan_start(nullptr)) return false;
    talvok::VulkanPathState& v = talvok::gpu_state().vulkan;
    v.running = v.draw_2d = v.native_on = true;
    return true;
  }();
  return ready;
}

struct Target {
  std::vector<kelprun::u8> colour;
  std::vector<kelprun::u16> depth;
  test_support::AimedScene aimed;
};

inline Target aim(int scale) {
  const test_support::DrawSceneFile& scene = scene_a();
  Target t;
  const std::size_t pixels = static_cast<std::size_t>(scene.width) * scale * scene.height * scale;
  t.colour.resize(pixels * 2);
  t.depth.resize(pixels);
  t.aimed = test_support::aim_draw_scene(scene, t.colour.data(), t.depth.data(), scale);
  return t;
}

}  // namespace native_bench
