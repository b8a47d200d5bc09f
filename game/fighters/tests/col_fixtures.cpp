/*
 * Builds three collision files in memory, each with one vertex list and no colour lists. Faces are
 * wound so that their normals point into the room, or to -x for the single walls, and a quad is
 * written as two triangles that share its first and third corners. Colour indices are left at
 * zero, so the corners on that shared edge match and a wall pair can merge.
 */
#include "col_fixtures.h"

#include <array>
#include <vector>

namespace col_fixtures {

talvok::asset_writer::ColFile room() {
  using namespace talvok::asset_writer;
  ColFile f;
  // Vertices 0 to 3 are the floor's corners, and 4 to 7 lie 5 above them in the same order, so a
  // wall takes i, j, j + 4, i + 4.
  f.vertex_lists = {{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {-5, 5, -5}, {-5, 5, 5}, {5, 5, 5}, {5, 5, -5}}};
  ColMeshRecord floor{0, 0, {}, {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}}};
  // x = 5 (3, 2, 6, 7), x = -5 (1, 0, 4, 5), z = 5 (2, 1, 5, 6), z = -5 (0, 3, 7, 4).
  ColMeshRecord walls{0, 0, {}, {}};
  for (const auto& q : std::vector<std::array<int, 4>>{{3, 2, 6, 7}, {1, 0, 4, 5}, {2, 1, 5, 6}, {0, 3, 7, 4}}) {
    walls.triangles.push_back({{q[0], q[1], q[2]}, {}});
    walls.triangles.push_back({{q[0], q[2], q[3]}, {}});
  }
  f.meshes = {floor, walls};
  ColPartRecord p0, p1;
  p0.mesh = 0, p1.mesh = 1;
  f.parts = {p0, p1};
  return f;
}

// Every quad gets four vertices of its own. The merge matches corners by index, so neighbouring
// quads cannot join even where their corners coincide.
talvok::asset_writer::ColFile grid_room() {
  using namespace talvok::asset_writer;
  constexpr float kHalfX = 5.0f, kHalfZ = 4.5f, kHeight = 4.0f;
  ColFile f;
  std::vector<std::array<float, 3>> v;
  ColMeshRecord mesh{0, 0, {}, {}};
  // Corners a, b, c, d as two triangles (a, b, c) and (a, c, d).
  const auto quad = [&](std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c, std::array<float, 3> d) {
    const int first = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    mesh.triangles.push_back({{first, first + 1, first + 2}, {}});
    mesh.triangles.push_back({{first, first + 2, first + 3}, {}});
  };
  // 10 * 9 cells of two triangles make 180; the walls below add 6 + 4 quads, 20 triangles, for
  // 200.
  for (int i = 0; i < 10; ++i) {
    for (int k = 0; k < 9; ++k) {
      const float x0 = -kHalfX + static_cast<float>(i), x1 = x0 + 1.0f;
      const float z0 = -kHalfZ + static_cast<float>(k), z1 = z0 + 1.0f;
      quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0});
    }
  }
  for (int k = 0; k < 3; ++k) {
    const float z0 = -kHalfZ + 3.0f * static_cast<float>(k), z1 = z0 + 3.0f;
    quad({kHalfX, 0, z0}, {kHalfX, 0, z1}, {kHalfX, kHeight, z1}, {kHalfX, kHeight, z0});
    // Swaps z0 and z1 against the opposite wall, which turns the normal to +x, into the room.
    quad({-kHalfX, 0, z1}, {-kHalfX, 0, z0}, {-kHalfX, kHeight, z0}, {-kHalfX, kHeight, z1});
  }
  for (int i = 0; i < 2; ++i) {
    const float x0 = -kHalfX + 5.0f * static_cast<float>(i), x1 = x0 + 5.0f;
    quad({x1, 0, kHalfZ}, {x0, 0, kHalfZ}, {x0, kHeight, kHalfZ}, {x1, kHeight, kHalfZ});
    quad({x0, 0, -kHalfZ}, {x1, 0, -kHalfZ}, {x1, kHeight, -kHalfZ}, {x0, kHeight, -kHalfZ});
  }
  f.vertex_lists = {v};
  f.meshes = {mesh};
  ColPartRecord part;
  part.mesh = 0;
  f.parts = {part};
  return f;
}

// Each wall is a single triangle in its own plane, 0.5 behind the one before.
talvok::asset_writer::ColFile nine_walls() {
  using namespace talvok::asset_writer;
  ColFile f;
  std::vector<std::array<float, 3>> v;
  ColMeshRecord mesh{0, 0, {}, {}};
  for (int i = 0; i < 9; ++i) {
    const float x = 1.0f + 0.5f * static_cast<float>(i);
    const int first = static_cast<int>(v.size());
    v.push_back({x, 0, -0.5f}), v.push_back({x, 0, 0.5f}), v.push_back({x, 1, 0.5f});
    mesh.triangles.push_back({{first, first + 1, first + 2}, {}});
  }
  f.vertex_lists = {v};
  f.meshes = {mesh};
  ColPartRecord part;
  part.mesh = 0;
  f.parts = {part};
  return f;
}

}  // namespace col_fixtures
