/*
 * Builds the stage twice from the same square: once as a model to draw, with the ring marked on
 * it, and once as collision triangles. stage_model gathers the vertices of floor and ring in two
 * float lists and makes each a mesh with its own material, while stage_ground writes the bare
 * floor with no ring.
 */
#include "models.h"

#include "mesh_parts.h"
#include "talvok/asset_writer/col_writer.h"

namespace talvok::demo {

namespace {

using kelprun::u32;

// Vertices of normal then position floats (the GE's float normal and position formats).
constexpr u32 kVertexFormat = 24u << 24 | 0x1E0;

// Shared by both functions, so the floor that is seen and the ground under it keep the same size.
constexpr float kFloorHalf = 20.0f;

// The normal is fixed to straight up, so this suits level faces only.
void add_quad(std::vector<float>& v, const std::array<aw::Vec3, 4>& corners) {
  each_quad_vertex({0, 1, 0}, corners, [&](const aw::Vec3& n, const aw::Vec3& p) {
    v.insert(v.end(), {n[0], n[1], n[2], p[0], p[1], p[2]});
  });
}

}  // namespace

std::vector<kelprun::u8> stage_model(u32 floor, u32 ring) {
  std::vector<float> ground, marks;
  const float h = kFloorHalf;
  add_quad(ground, {{{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}}});
  // The ring's four edges, a little above the floor.
  const float r = 6.0f, t = 0.12f, y = 0.01f;
  // Each edge strip lies inside the 12-wide square, here from z = 5.88 to 6. The strips overlap at
  // the corners, which does not show as they share one height and colour.
  add_quad(marks, {{{-r, y, r}, {r, y, r}, {r, y, r - t}, {-r, y, r - t}}});
  add_quad(marks, {{{-r, y, -r + t}, {r, y, -r + t}, {r, y, -r}, {-r, y, -r}}});
  add_quad(marks, {{{-r, y, r}, {-r + t, y, r}, {-r + t, y, -r}, {-r, y, -r}}});
  add_quad(marks, {{{r - t, y, r}, {r, y, r}, {r, y, -r}, {r - t, y, -r}}});
  aw::GmoPartSpec part;
  part.name = "body";
  // Floor must stay 0 and ring 1: the numbers follow the order in which the arrays are pushed here
  // and the colours are given to glow_materials below.
  for (const auto& [material, v] : {std::pair{0u, &ground}, std::pair{1u, &marks}}) {
    // Six floats make one vertex, three of normal and three of position, so 36 floats count as 6.
    part.meshes.push_back(triangle_mesh(material, material, static_cast<u32>(v->size() / 6)));
    part.arrays.push_back({kVertexFormat, float_bytes(*v)});
  }
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "Y";
  root.translation = aw::Vec3{0, 0, 0};
  root.draw_parts = {0};
  m.bones = {root};
  m.parts = {part};
  m.materials = glow_materials({floor, ring});
  return aw::write_gmo_model(m);
}

std::vector<kelprun::u8> stage_ground() {
  const float h = kFloorHalf;
  aw::ColFile col;
  col.vertex_lists = {{{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}}};
  aw::ColMeshRecord mesh;
  // Indices into the corner list above, split along the diagonal from corner 0 to 2. Both
  // triangles wind so that their normals point up; swapping two indices would turn one over.
  mesh.triangles = {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}};
  col.meshes = {mesh};
  aw::ColPartRecord part;
  part.mesh = 0;
  part.name = "floor";
  col.parts = {part};
  return aw::write_col(col);
}

}  // namespace talvok::demo
