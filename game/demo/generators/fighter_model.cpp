#include <array>
#include <iterator>
#include <vector>

#include "face_sheets.h"
#include "fighter_skeleton.h"
#include "mesh_parts.h"
#include "models.h"

namespace talvok::demo {

namespace {

using kelprun::u32;

// One box of the skin on its bone. At its joint end (the top of a hanging limb, the bottom
// of the trunk's parts) the vertices lean half on the parent bone, so the skin bends across
// the joint; elsewhere they follow the bone alone.
struct Segment {
  int bone;
  Box box;
  u32 material;  // 0 the body colour, 1 the trim, 2 the eyes' sheet
  bool joint_at_top;
  bool blended;
};

constexpr u32 kBody = 0, kTrim = 1, kEyes = 2;
constexpr u32 kGlowPreset = 0x84;  // a layer drawn as the material's glow

// The left side's limbs; the right side's are their mirror images (x negated).
constexpr Segment kTrunk[] = {
    {kHip, {-0.2f, 0.82f, -0.14f, 0.4f, 0.2f, 0.28f}, kBody, false, false},
    {kHip, {-0.21f, 0.98f, -0.15f, 0.42f, 0.06f, 0.3f}, kTrim, false, false},      // belt
    {kWaist, {-0.19f, 1.04f, -0.13f, 0.38f, 0.17f, 0.26f}, kBody, false, true},
    {kBreast, {-0.25f, 1.2f, -0.16f, 0.5f, 0.22f, 0.32f}, kBody, false, true},
    {kNeck, {-0.05f, 1.4f, -0.05f, 0.1f, 0.1f, 0.1f}, kTrim, false, true},
    {kHead, {-0.13f, 1.48f, -0.14f, 0.26f, 0.29f, 0.28f}, kTrim, false, false},
    {kHead, {-0.1f, 1.6f, 0.14f, 0.2f, 0.05f, 0.03f}, kEyes, false, false},          // the eyes' band
};
constexpr Segment kLeftLimbs[] = {
    {kLeftCollar, {0.08f, 1.3f, -0.08f, 0.2f, 0.1f, 0.16f}, kBody, true, false},
    {kLeftUpperArm, {0.25f, 1.04f, -0.07f, 0.12f, 0.32f, 0.14f}, kTrim, true, true},
    {kLeftForearm, {0.26f, 0.78f, -0.06f, 0.1f, 0.26f, 0.12f}, kTrim, true, true},
    {kLeftHand, {0.24f, 0.64f, -0.07f, 0.14f, 0.14f, 0.14f}, kBody, true, false},
    {kLeftThigh, {0.03f, 0.5f, -0.1f, 0.18f, 0.42f, 0.2f}, kBody, true, true},
    {kLeftShin, {0.04f, 0.1f, -0.08f, 0.16f, 0.4f, 0.16f}, kBody, true, true},
    {kLeftFoot, {0.04f, 0.0f, -0.08f, 0.16f, 0.1f, 0.28f}, kTrim, true, false},
};

Segment mirrored(const Segment& s) {
  Segment m = s;
  m.bone = s.bone + (s.bone < kLeftThigh ? kRightCollar - kLeftCollar : kRightThigh - kLeftThigh);
  m.box.x = -(s.box.x + s.box.w);
  return m;
}

// Two weights (the bone, its parent), a normal and a position, all floats; the eyes' band has
// texture coordinates after the weights.
constexpr u32 kVertexFormat = 32u << 24 | 1u << 14 | 3u << 9 | 0x1E0;
constexpr u32 kTexturedFormat = 40u << 24 | 1u << 14 | 3u << 9 | 0x1E0 | 3u;

// The eyes' sheet spans the band's front; its other faces take one texel of the band's colour.
std::array<float, 2> band_uv(const Box& b, const aw::Vec3& n, const aw::Vec3& p) {
  if (n[2] <= 0) return {1.5f / kFaceSheetWidth, 1.5f / kFaceSheetHeight};
  return {(p[0] - b.x) / b.w, 1.0f - (p[1] - b.y) / b.h};
}

aw::GmoPartSpec part_of(const Segment& s) {
  const int parent = kFighterJoints[s.bone].parent;
  const float joint_y = s.joint_at_top ? s.box.y + s.box.h : s.box.y;
  const bool textured = s.material == kEyes;
  std::vector<float> v;
  each_box_vertex(s.box, [&](const aw::Vec3& n, const aw::Vec3& p) {
    const float own = s.blended && p[1] == joint_y ? 0.5f : 1.0f;
    v.insert(v.end(), {own, 1.0f - own});
    if (textured) {
      const std::array<float, 2> uv = band_uv(s.box, n, p);
      v.insert(v.end(), uv.begin(), uv.end());
    }
    v.insert(v.end(), {n[0], n[1], n[2], p[0], p[1], p[2]});
  });
  const u32 floats = textured ? 10 : 8;
  aw::GmoMeshSpec mesh = triangle_mesh(s.material, 0, static_cast<u32>(v.size() / floats));
  mesh.blend_subset = {static_cast<u32>(s.bone), static_cast<u32>(parent)};
  aw::GmoPartSpec part;
  part.name = "body";
  part.meshes = {mesh};
  part.arrays = {{textured ? kTexturedFormat : kVertexFormat, float_bytes(v)}};
  return part;
}

}  // namespace

std::vector<kelprun::u8> fighter_model(u32 body, u32 trim) {
  aw::GmoModelSpec m;
  for (const Joint& j : kFighterJoints) {
    aw::GmoBoneSpec bone;
    bone.name = j.name;
    aw::Vec3 at{j.x, j.y, j.z};
    if (j.parent >= 0) {
      const Joint& p = kFighterJoints[j.parent];
      bone.parent = static_cast<u32>(j.parent);
      at = {j.x - p.x, j.y - p.y, j.z - p.z};
    }
    bone.translation = at;
    m.bones.push_back(bone);
  }
  std::vector<Segment> segments(std::begin(kTrunk), std::end(kTrunk));
  for (const Segment& s : kLeftLimbs) {
    segments.push_back(s);
    segments.push_back(mirrored(s));
  }
  // The skin hangs on a bone of its own over every node; its offsets undo each joint's
  // place, so a vertex given where the figure stands follows its bones.
  aw::GmoBoneSpec skin;
  skin.name = "skin";
  for (u32 b = 0; b < kFighterNodes; ++b) {
    const Joint& j = kFighterJoints[b];
    skin.blend_bones.push_back(b);
    skin.blend_matrices.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -j.x, -j.y, -j.z, 1});
  }
  for (u32 i = 0; i < segments.size(); ++i) {
    m.parts.push_back(part_of(segments[i]));
    skin.draw_parts.push_back(i);
  }
  m.bones.push_back(skin);
  // The eyes' band glows white through its sheet (a layer in place of the glow's own pass), so
  // that the plain sheet shows the body's colour; every face sheet rides along, so that the
  // fighter brings them all into memory.
  m.materials = glow_materials({body, trim, 0xFFFFFFFF});
  aw::GmoLayerSpec sheet;
  sheet.texture = 0;
  sheet.preset = kGlowPreset;
  m.materials[kEyes].layers = {sheet};
  for (const std::vector<FaceSheetPicture>& kind : {eye_sheets(body, trim), mouth_sheets(trim, body)}) {
    for (const FaceSheetPicture& picture : kind) m.textures.push_back({picture.name, picture.tim2});
  }
  return aw::write_gmo_model(m);
}

}  // namespace talvok::demo
