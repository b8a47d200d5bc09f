// TalvokNative run as a child, without a window and on a fixed clock, on the effect objects'
// scenes (guest/effect_objects_scene.cpp): every case's frame equals its golden picture, and
// a second run shows the same frames and leaves the same memory frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "effect_objects_scene.h"
#include "kelprun/env.h"
#include "native_scene_run.h"
#include "scene_goldens.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace {

namespace aw = talvok::asset_writer;
namespace fs = std::filesystem;
using kelprun::u8;

const char* const kNames[] = {"flash",        "vignette",   "ring_band", "rings",        "image_rings",
                              "swing",        "streak",     "tether",    "lightning",    "strands",
                              "trail_ribbon", "spline_band", "ripple",   "wave",         "shatter",
                              "shock_ring",   "weapon_trail", "chain_band", "beams",     "flare"};
static_assert(sizeof kNames / sizeof kNames[0] == kObjectsSceneCases);

// A white disc of 32 x 32 texels fading to clear at its rim.
std::vector<u8> soft_disc() {
  constexpr int kSide = 32;
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = kSide;
  std::vector<u8> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kSide - 0.5f, dy = (static_cast<float>(y) + 0.5f) / kSide - 0.5f;
      const float a = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
      pixels.insert(pixels.end(), {255, 255, 255, static_cast<u8>(255.0f * a)});
    }
  }
  plane.pixels = {pixels};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

// The pack: the texture dictionary of the scenes' resource set.
std::string scene_pack() {
  const std::vector<u8> ttd = aw::write_ttd({{"2000", soft_disc()}});
  return talvok::disc_writer::write_fpk({{"eft/objects.ttd", std::string(ttd.begin(), ttd.end()), false}});
}

test_support::ChildResult run(const fs::path& dir) {
  return instance_test::run_native_scene(EFFECT_SCENE_NATIVE_PATH, EFFECT_SCENE_EBOOT_PATH, scene_pack(), dir,
                                         {{"TALVOK_DEV", "1"}, {"TALVOK_DEV_HASH_LOG", (dir / "hashes.csv").string()}},
                                         {{"PSP_GAME/USRDIR/data/objects.scene", "objects"}});
}

// TALVOK_WRITE_EFFECT_OBJECTS_GOLDENS names a folder that gets the frames under the goldens'
// names instead, to be looked at before they replace the goldens.
TEST(EffectObjectsSceneNative, EveryKindsFrameEqualsItsGoldenAndTwoRunsAgree) {
  std::vector<int> frames;
  for (int c = 0; c < static_cast<int>(kObjectsSceneCases); ++c) frames.push_back(static_cast<int>(objects_scene_frame(c)));
  effect_test::expect_scene_goldens({std::vector<std::string>(std::begin(kNames), std::end(kNames)), frames, "objects_",
                                     OBJECTS_SCENE_GOLDENS, kelprun::env_value("TALVOK_WRITE_EFFECT_OBJECTS_GOLDENS")},
                                    run);
}

}  // namespace
