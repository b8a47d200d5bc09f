/*
 * Builds a flat figure of coloured strips over 19 body bones and returns it as the bytes of a GMO
 * model. The table kBones supplies both the bones' translations and the skin's offsets, so the two
 * cancel at rest and the strips appear where their points were given. One further bone, the skin,
 * blends over the body bones and draws every part. A strip's points each follow a single bone, so
 * moving a bone carries its points along and stretches the strip between them.
 */
#include "chain_costume_model.h"

#include <cmath>

#include "chain_scene_mesh.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace chain_scene {

namespace {

namespace aw = talvok::asset_writer;
using kelprun::u32;
using kelprun::u8;

// The bones in the program's order (nodes 3, 6, 9, 13, 16, 19, 30, 31, 34, 35, 120-128), each
// under its parent at a rest place given from the hip; the default view looks along +z.
struct Bone {
  // Row of the parent in kBones, or -1 for the hip.
  int parent;
  float x, y;
};
// Row numbers are the bone numbers used by the strips: 10-12 hair, 13-16 hems, 17 and 18 skirts.
// Moving a row means changing them too.
const Bone kBones[] = {
    {-1, 0.0f, 0.0f},     {0, 0.0f, 0.45f},     {1, 0.25f, 0.55f},    {1, -0.25f, 0.55f},   // hip, chest, arms
    {0, 0.12f, -0.1f},    {0, -0.12f, -0.1f},                                             // legs
    {2, 0.5f, 0.55f},     {3, -0.5f, 0.55f},    {4, 0.12f, -0.45f},   {5, -0.12f, -0.45f},  // driven 30 31 34 35
    {1, 0.0f, 0.8f},      {10, 0.18f, 0.8f},    {11, 0.36f, 0.8f},                        // hair 120-122
    {0, -0.27f, -0.15f},  {0, -0.09f, -0.15f},  {0, 0.09f, -0.15f},   {0, 0.27f, -0.15f}, // hems 123-126
    {0, -0.05f, -0.2f},   {0, 0.05f, -0.2f},                                              // skirts 127 128
};
constexpr u32 kBodyBones = sizeof kBones / sizeof kBones[0];

// A strip along the points (x, y) at depth z, `half` wide to each side across the way it runs;
// each point's blend weight falls wholly on its bone (a model bone, one of `subset`).
struct Point {
  float x, y;
  u32 bone;
};
// Needs at least two points, with neighbours apart, because each direction is divided by its
// length. A point whose bone is not in subset would get no weight at all.
aw::GmoPartSpec strip(u32 material, const std::vector<u32>& subset, float z, float half,
                      const std::vector<Point>& points) {
  const u32 weights = static_cast<u32>(subset.size());
  std::vector<float> v;
  for (size_t i = 0; i < points.size(); ++i) {
    // The first point takes the direction of the segment after it, the others that of the segment
    // leading to them.
    const Point& a = points[i == 0 ? 0 : i - 1];
    const Point& b = points[i == 0 ? 1 : i];
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    // The direction turned a quarter and scaled to half. From (0, -0.05) to (0, 0.45) with half
    // 0.16 this gives (-0.16, 0), so the two vertices lie at x 0.16 and -0.16.
    const float nx = -dy / length * half, ny = dx / length * half;
    for (float side : {-1.0f, 1.0f}) {
      // Vertex order is weights, normal, position, as the format word below declares. With subset
      // {1, 2, 6} a point on bone 2 gets the weights 0, 1, 0.
      for (u32 w = 0; w < weights; ++w) v.push_back(subset[w] == points[i].bone ? 1.0f : 0.0f);
      v.insert(v.end(), {0, 0, -1, points[i].x + side * nx, points[i].y + side * ny, z});
    }
  }
  aw::GmoPartSpec part;
  aw::GmoMeshSpec mesh = strip_mesh(material, static_cast<u32>(2 * points.size()));
  mesh.blend_subset = subset;
  part.meshes = {mesh};
  // The top byte is the number of floats per vertex, and bits 14 up hold the weight count less
  // one: three weights give 9 and 2. The remaining bits select float weights, normals and
  // positions.
  part.arrays = {{(weights + 6) << 24 | (weights - 1) << 14 | 3u << 9 | 0x1E0, float_bytes(v)}};
  return part;
}

}  // namespace

std::vector<u8> costume_model() {
  aw::GmoModelSpec m;
  for (const Bone& b : kBones) {
    aw::GmoBoneSpec bone;
    if (b.parent >= 0) bone.parent = static_cast<u32>(b.parent);
    const float px = b.parent < 0 ? 0.0f : kBones[b.parent].x, py = b.parent < 0 ? 0.0f : kBones[b.parent].y;
    // Rest places count from the hip, so the parent's place is subtracted: bone 6 gets 0.5 - 0.25
    // = 0.25 in x and 0 in y. The hip alone carries the depth of 3, which its children inherit.
    bone.translation = aw::Vec3{b.x - px, b.y - py, b.parent < 0 ? 3.0f : 0.0f};
    m.bones.push_back(bone);
  }
  // The skin over every bone; its offsets undo each bone's rest place.
  aw::GmoBoneSpec skin;
  for (u32 b = 0; b < kBodyBones; ++b) {
    skin.blend_bones.push_back(b);
    // Takes a vertex from its rest place to its bone's origin; the depth of 3 is not undone, so it
    // moves the drawn figure away from the view.
    skin.blend_matrices.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -kBones[b].x, -kBones[b].y, 0, 1});
  }
  // Indices into m.materials, whose order at the end has to match.
  constexpr u32 kGrey = 0, kBlue = 1, kRed = 2, kGreen = 3;
  m.parts = {
      strip(kGrey, {0, 1}, 0.0f, 0.16f, {{0, -0.05f, 0}, {0, 0.45f, 1}, {0, 0.7f, 1}}),
      strip(kGrey, {1, 2, 6}, 0.0f, 0.05f, {{0.12f, 0.55f, 1}, {0.25f, 0.55f, 2}, {0.5f, 0.55f, 6}, {0.62f, 0.55f, 6}}),
      strip(kGrey, {1, 3, 7}, 0.0f, 0.05f, {{-0.12f, 0.55f, 1}, {-0.25f, 0.55f, 3}, {-0.5f, 0.55f, 7}, {-0.62f, 0.55f, 7}}),
      strip(kGrey, {0, 4, 8}, 0.01f, 0.06f, {{0.12f, -0.02f, 0}, {0.12f, -0.1f, 4}, {0.12f, -0.45f, 8}, {0.12f, -0.6f, 8}}),
      strip(kGrey, {0, 5, 9}, 0.01f, 0.06f, {{-0.12f, -0.02f, 0}, {-0.12f, -0.1f, 5}, {-0.12f, -0.45f, 9}, {-0.12f, -0.6f, 9}}),
      strip(kBlue, {1, 10, 11, 12}, -0.01f, 0.05f,
            {{0.0f, 0.72f, 1}, {0.0f, 0.8f, 10}, {0.18f, 0.8f, 11}, {0.36f, 0.8f, 12}, {0.5f, 0.8f, 12}}),
  };
  for (u32 h = 0; h < 4; ++h) {
    const u32 bone = 13 + h;
    const float x = kBones[bone].x;
    // Each hem runs down from the hip and then 0.2 sideways, its last two points on the hem's own
    // bone.
    m.parts.push_back(strip(kRed, {0, bone}, -0.02f, 0.08f, {{x, -0.08f, 0}, {x, -0.15f, bone}, {x - 0.2f, -0.15f, bone}}));
  }
  for (u32 s = 0; s < 2; ++s) {
    const u32 bone = 17 + s;
    const float x = kBones[bone].x;
    // The first skirt lies in front of the body and bends towards -x, the second behind it and
    // towards +x.
    m.parts.push_back(strip(kGreen, {0, bone}, s == 0 ? -0.03f : 0.02f, 0.07f,
                            {{x, -0.12f, 0}, {x, -0.2f, bone}, {x + (s == 0 ? -0.3f : 0.3f), -0.2f, bone}}));
  }
  for (u32 p = 0; p < m.parts.size(); ++p) skin.draw_parts.push_back(p);
  // Added last, so that the body bones keep the numbers 0 to 18.
  m.bones.push_back(skin);
  aw::GmoMaterialSpec grey, blue, red, green;
  grey.diffuse = aw::GmoColour{std::nullopt, 0xFFC0C0C0};
  blue.diffuse = aw::GmoColour{std::nullopt, 0xFFFF8040};
  red.diffuse = aw::GmoColour{std::nullopt, 0xFF2020FF};
  green.diffuse = aw::GmoColour{std::nullopt, 0xFF40C040};
  m.materials = {grey, blue, red, green};
  return aw::write_gmo_model(m);
}

}  // namespace chain_scene
