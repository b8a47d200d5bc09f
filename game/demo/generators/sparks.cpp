#include "sparks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/par_writer.h"
#include "talvok/asset_writer/particle_program_writer.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace talvok::demo {

namespace aw = talvok::asset_writer;
using kelprun::u8;

namespace {

constexpr kelprun::u32 kAdditive = 1u << 22;  // the definition's blend bits: 1
constexpr kelprun::u16 kStarSide = 32;
constexpr int kSparkFrames = 14;

}  // namespace

std::vector<u8> spark_definitions() {
  aw::ParDef burst;
  burst.emitter_life = 1;  // one burst at the hit
  burst.particle_life = kSparkFrames;
  burst.flags = kAdditive | 0x3;  // gravity and drag
  burst.gravity = 0.004f;
  burst.drag = 0.82f;
  burst.direction[2] = 0.09f;  // the sparks' speed
  burst.spread = 3.1f;         // out in every direction
  burst.rate = -14.0f;         // 14 at once
  burst.size = 0.2f;
  burst.program = aw::write_particle_program({{"colour1", {0, 15, 255, 240, 170, 255}},
                                              {"colour1", {kSparkFrames, 15, 200, 40, 0, 0}},
                                              {"size_fade", {kSparkFrames, 0.04}},
                                              {"wait", {8000}}});
  const aw::ParPtl ptl{0, 1, 0, {burst}};
  return aw::write_par({{"ptl", aw::write_ptl_section(ptl)},
                        {"txg", aw::write_txg_section({aw::ParGroup{1, 0xFFFFFF}})}});
}

// A white star: a soft core and two thin rays across it, alpha and colour falling off together
// so that the additive sparks stay black (unseen) outside it.
std::vector<u8> spark_textures() {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = kStarSide;
  std::vector<u8> pixels;
  for (int y = 0; y < kStarSide; ++y) {
    for (int x = 0; x < kStarSide; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / kStarSide * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kStarSide * 2.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float core = std::max(0.0f, 1.0f - r * 1.6f);
      const float rays = std::max(0.0f, 1.0f - r) * std::max(std::max(0.0f, 1.0f - std::fabs(dx) * 8.0f),
                                                            std::max(0.0f, 1.0f - std::fabs(dy) * 8.0f));
      const auto v = static_cast<u8>(std::min(1.0f, core + rays) * 255.0f);
      for (int k = 0; k < 4; ++k) pixels.push_back(v);
    }
  }
  plane.pixels = {pixels};
  return aw::write_ttd({{"1000", aw::write_gim({{plane, std::nullopt, {}}})}});
}

}  // namespace talvok::demo
