#pragma once
#include <array>
#include <vector>

#include "kelprun/types.h"
#include "talvok/asset_writer/gmo_model_builder.h"

// The pieces the demo's models are built of: boxes and quads as triangle lists, their vertex
// bytes, a draw of a mesh's whole array and materials that glow in one colour each.
namespace talvok::demo {

namespace aw = talvok::asset_writer;

// A box by its lowest corner and its size.
struct Box {
  float x, y, z, w, h, d;
};

// The six vertices (two triangles) of the quad with corners c in order around it.
template <typename Vertex>
void each_quad_vertex(const aw::Vec3& normal, const std::array<aw::Vec3, 4>& c, Vertex vertex) {
  for (int i : {0, 1, 2, 0, 2, 3}) vertex(normal, c[i]);
}

template <typename Vertex>
void each_box_vertex(const Box& b, Vertex vertex) {
  const float x0 = b.x, x1 = b.x + b.w, y0 = b.y, y1 = b.y + b.h, z0 = b.z, z1 = b.z + b.d;
  each_quad_vertex({0, 0, 1}, {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}}, vertex);
  each_quad_vertex({0, 0, -1}, {{{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}}, vertex);
  each_quad_vertex({1, 0, 0}, {{{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}}}, vertex);
  each_quad_vertex({-1, 0, 0}, {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}}, vertex);
  each_quad_vertex({0, 1, 0}, {{{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}}, vertex);
  each_quad_vertex({0, -1, 0}, {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}}, vertex);
}

std::vector<kelprun::u8> float_bytes(const std::vector<float>& floats);

// A mesh of material `material` drawing the `vertices` triangle-list vertices of array `array`.
aw::GmoMeshSpec triangle_mesh(kelprun::u32 material, kelprun::u32 array, kelprun::u32 vertices);

// One material a colour (0xAABBGGRR): the battle's scene has no lights of its own, so the
// colour is the material's glow.
std::vector<aw::GmoMaterialSpec> glow_materials(const std::vector<kelprun::u32>& colours);

}  // namespace talvok::demo
