/*
 * Builds particle scene inputs in memory: one function computes RGBA pixels row by row and packs
 * them as a GIM picture, the other puts an encoded particle program into a definition.
 */
#include "scene_particles.h"

#include <cmath>
#include <optional>

#include "talvok/asset_writer/gim_writer.h"

namespace effect_test {

namespace aw = talvok::asset_writer;
using kelprun::u8;

std::vector<u8> discs(kelprun::u16 side, int cells, const std::vector<std::vector<std::array<u8, 3>>>& colours) {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = side;
  std::vector<u8> pixels;
  // `side` must be a multiple of `cells`: 64 over 3 gives cells of 21, and x = 63 would index a
  // fourth column.
  const int cell = side / cells;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int i = x / cell, j = y / cell;
      const float dx = (static_cast<float>(x % cell) + 0.5f) / static_cast<float>(cell) - 0.5f;
      const float dy = (static_cast<float>(y % cell) + 0.5f) / static_cast<float>(cell) - 0.5f;
      const float r = 2.0f * std::sqrt(dx * dx + dy * dy);
      // r is 0 at the cell's centre and 1 at the middle of its edges, so r = 0.5 gives a = 0.75.
      const float a = r >= 1.0f ? 0.0f : 1.0f - r * r;
      const float lit = dx < 0.0f ? 1.0f : 0.6f;
      const auto& c = colours[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)];
      // The particles take only the texture's colour: black outside the disc.
      for (int k = 0; k < 3; ++k) pixels.push_back(static_cast<u8>(static_cast<float>(c[static_cast<std::size_t>(k)]) * lit * a));
      pixels.push_back(static_cast<u8>(255.0f * a));
    }
  }
  plane.pixels = {pixels};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

aw::ParDef def(aw::ParDef d, const std::vector<aw::ParOp>& program) {
  // The wait is appended to a copy; a program already in `d` is replaced.
  std::vector<aw::ParOp> ops = program;
  ops.push_back({"wait", {8000}});
  d.program = aw::write_particle_program(ops);
  return d;
}

}  // namespace effect_test
