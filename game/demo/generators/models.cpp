#include "models.h"

#include <array>
#include <cstring>

#include "talvok/asset_writer/col_writer.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace talvok::demo {

namespace aw = talvok::asset_writer;

namespace {

using kelprun::u32;
using kelprun::u8;

// A box by its lowest corner and its size.
struct Box {
  float x, y, z, w, h, d;
};

// Vertices of normal then position floats (the GE's float normal and position formats).
constexpr u32 kVertexFormat = 24u << 24 | 0x1E0;
constexpr u32 kTriangles = 0x103;

void add_vertex(std::vector<float>& v, const aw::Vec3& n, const aw::Vec3& p) {
  v.insert(v.end(), {n[0], n[1], n[2], p[0], p[1], p[2]});
}

// Two triangles of the face with corners a, b, c, d in order around it.
void add_face(std::vector<float>& v, const aw::Vec3& n, const std::array<aw::Vec3, 4>& c) {
  for (int i : {0, 1, 2, 0, 2, 3}) add_vertex(v, n, c[i]);
}

void add_box(std::vector<float>& v, const Box& b) {
  const float x0 = b.x, x1 = b.x + b.w, y0 = b.y, y1 = b.y + b.h, z0 = b.z, z1 = b.z + b.d;
  add_face(v, {0, 0, 1}, {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}});
  add_face(v, {0, 0, -1}, {{{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}});
  add_face(v, {1, 0, 0}, {{{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}}});
  add_face(v, {-1, 0, 0}, {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}});
  add_face(v, {0, 1, 0}, {{{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}});
  add_face(v, {0, -1, 0}, {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}});
}

// One part of triangle lists, one mesh per material, all hung on the root bone.
struct Mesh {
  u32 material;
  std::vector<float> vertices;
};

aw::GmoPartSpec part_of(const std::vector<Mesh>& meshes) {
  aw::GmoPartSpec part;
  part.name = "body";
  for (u32 i = 0; i < meshes.size(); ++i) {
    std::vector<u8> bytes(meshes[i].vertices.size() * 4);
    std::memcpy(bytes.data(), meshes[i].vertices.data(), bytes.size());
    aw::GmoDrawSpec draw;
    draw.kind = aw::kGmoDrawArrays;
    draw.array = i;
    draw.primitive = kTriangles;
    draw.count_a = static_cast<u32>(meshes[i].vertices.size() / 6);
    draw.count_b = 1;
    draw.indices = {0};
    aw::GmoMeshSpec mesh;
    mesh.material = meshes[i].material;
    mesh.draws = {draw};
    part.meshes.push_back(mesh);
    part.arrays.push_back({kVertexFormat, bytes});
  }
  return part;
}

std::vector<u8> model_of(const std::vector<Mesh>& meshes, const std::vector<u32>& colours) {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "Y";
  root.translation = aw::Vec3{0, 0, 0};
  root.draw_parts = {0};
  m.bones = {root};
  m.parts = {part_of(meshes)};
  for (u32 colour : colours) {
    aw::GmoMaterialSpec material;
    // The battle's scene has no lights of its own: the colour is the material's glow.
    material.diffuse = aw::GmoColour{std::nullopt, 0xFF000000};
    material.ambient = aw::GmoColour{std::nullopt, 0xFF000000};
    material.emission = aw::GmoColour{std::nullopt, colour};
    m.materials.push_back(material);
  }
  return aw::write_gmo_model(m);
}

constexpr float kFloorHalf = 20.0f;

}  // namespace

std::vector<u8> fighter_model(u32 body, u32 trim) {
  Mesh main{0, {}}, rest{1, {}};
  add_box(main.vertices, {-0.22f, 0.0f, -0.13f, 0.18f, 0.8f, 0.26f});   // left leg
  add_box(main.vertices, {0.04f, 0.0f, -0.13f, 0.18f, 0.8f, 0.26f});    // right leg
  add_box(main.vertices, {-0.25f, 0.8f, -0.18f, 0.5f, 0.55f, 0.36f});   // chest
  add_box(rest.vertices, {-0.26f, 0.76f, -0.19f, 0.52f, 0.08f, 0.38f});  // belt
  add_box(rest.vertices, {-0.38f, 1.0f, -0.08f, 0.12f, 0.33f, 0.16f});   // left upper arm
  add_box(rest.vertices, {0.26f, 1.0f, -0.08f, 0.12f, 0.33f, 0.16f});    // right upper arm
  add_box(rest.vertices, {-0.36f, 1.0f, 0.08f, 0.1f, 0.1f, 0.3f});       // left forearm, raised forward
  add_box(rest.vertices, {0.26f, 1.0f, 0.08f, 0.1f, 0.1f, 0.3f});        // right forearm
  add_box(main.vertices, {-0.37f, 1.08f, 0.3f, 0.12f, 0.14f, 0.14f});    // left fist
  add_box(main.vertices, {0.25f, 1.08f, 0.3f, 0.12f, 0.14f, 0.14f});     // right fist
  add_box(rest.vertices, {-0.13f, 1.38f, -0.14f, 0.26f, 0.3f, 0.28f});   // head
  add_box(main.vertices, {-0.1f, 1.5f, 0.14f, 0.2f, 0.06f, 0.03f});      // eyes' band, in front
  return model_of({main, rest}, {body, trim});
}

std::vector<u8> stage_model(u32 floor, u32 ring) {
  Mesh ground{0, {}}, marks{1, {}};
  const float h = kFloorHalf;
  add_face(ground.vertices, {0, 1, 0}, {{{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}}});
  // The ring's four edges, a little above the floor.
  const float r = 6.0f, t = 0.12f, y = 0.01f;
  add_face(marks.vertices, {0, 1, 0}, {{{-r, y, r}, {r, y, r}, {r, y, r - t}, {-r, y, r - t}}});
  add_face(marks.vertices, {0, 1, 0}, {{{-r, y, -r + t}, {r, y, -r + t}, {r, y, -r}, {-r, y, -r}}});
  add_face(marks.vertices, {0, 1, 0}, {{{-r, y, r}, {-r + t, y, r}, {-r + t, y, -r}, {-r, y, -r}}});
  add_face(marks.vertices, {0, 1, 0}, {{{r - t, y, r}, {r, y, r}, {r, y, -r}, {r - t, y, -r}}});
  return model_of({ground, marks}, {floor, ring});
}

std::vector<u8> stage_ground() {
  const float h = kFloorHalf;
  aw::ColFile col;
  col.vertex_lists = {{{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}}};
  aw::ColMeshRecord mesh;
  mesh.triangles = {{{0, 1, 2}, {}}, {{0, 2, 3}, {}}};
  col.meshes = {mesh};
  aw::ColPartRecord part;
  part.mesh = 0;
  part.name = "floor";
  col.parts = {part};
  return aw::write_col(col);
}

}  // namespace talvok::demo
