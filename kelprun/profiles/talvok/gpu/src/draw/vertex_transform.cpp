/*
 * Takes decoded vertices through skinning, the world, view and projection matrices, and lighting
 * to clip space. A pipeline gathers matrices and register values once, and each vertex is then run
 * against it. Lighting reads either the live registers or a block copied from them beforehand, and
 * both ways end in the same sum. Depth and distance extremes collect in the caller's accumulators
 * and reach the GPU state only when these are merged.
 */
#include "talvok/gpu/vertex_transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "frame/camera_substitution.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {

namespace {

using Vec3 = std::array<float, 3>;

const std::array<u32, 256>& registers() { return gpu_state().registers.ge_registers; }

// A register holds the top 24 bits of a float in its low 24 bits. The shift drops the command byte
// and puts them in place: 0x3F8000 becomes 0x3F800000, which is 1.0.
float float_register(u32 n) { return std::bit_cast<float>(registers()[n] << 8); }

float register_byte(u32 n, u32 byte) { return static_cast<float>((registers()[n] >> (8 * byte)) & 0xFF); }

// Red is the lowest byte. Without a scale the channels stay 0 to 255, as materials use them;
// lights pass 1/255.
Vec3 register_colour(u32 n, float scale = 1.0f) {
  return {register_byte(n, 0) * scale, register_byte(n, 1) * scale, register_byte(n, 2) * scale};
}

float length(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// A zero vector comes back as it is, so a missing normal gives a dot product of 0 instead of NaN.
Vec3 normalised(const Vec3& v) {
  const float l = length(v);
  return l > 0 ? Vec3{v[0] / l, v[1] / l, v[2] / l} : v;
}

float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The factor of a point or spot light at distance d: 1 / (ka + kb d + kc d^2), clamped to
// 0..1, or nothing when the sum is not above 0.
float attenuation(const Vec3& k, float d) {
  const float sum = k[0] + k[1] * d + k[2] * d * d;
  return sum > 0 ? std::clamp(1.0f / sum, 0.0f, 1.0f) : 0.0f;
}

// Both lighting paths after the materials are chosen: light colours scaled to 0..1.
struct LightTerm {
  // 0 is a directional light, whose position is its direction. Other types have a place in the
  // world and fade with distance.
  u32 type;
  Vec3 position;
  Vec3 attenuation;
  Vec3 ambient;
  Vec3 diffuse;
};

// Materials are 0 to 255 and lights 0 to 1, so each product is already on the 0 to 255 scale.
// `position`, `normal` and the lights must share one space, here the world's. Alpha comes from the
// ambient terms alone; no light adds to it.
template <typename Lights>
LitColour light_sum(const Vec3& emissive, const Vec3& ambient_light, float ambient_alpha,
                    const std::array<float, 4>& ambient, const Vec3& diffuse, const Vec3& position,
                    const Vec3& normal, const Lights& lights) {
  LitColour out;
  float* rgb[3] = {&out.r, &out.g, &out.b};
  for (int c = 0; c < 3; ++c) *rgb[c] = emissive[c] + ambient_light[c] * ambient[c];
  out.a = ambient_alpha * ambient[3];
  const Vec3 n = normalised(normal);
  for (const LightTerm& light : lights) {
    Vec3 l = light.position;
    float factor = 1.0f;
    if (light.type != 0) {
      // From the vertex to the light, left unnormalised until attenuation() has had its length.
      l = {l[0] - position[0], l[1] - position[1], l[2] - position[2]};
      factor = attenuation(light.attenuation, length(l));
    }
    // A light behind the surface adds no diffuse part, yet its ambient part still counts.
    const float n_dot_l = std::max(0.0f, dot(normalised(l), n));
    for (int c = 0; c < 3; ++c) {
      *rgb[c] += (light.diffuse[c] * diffuse[c] * n_dot_l + light.ambient[c] * ambient[c]) * factor;
    }
  }
  // Clamped once after all lights: 200 emissive and two lights adding 40 each make 280, stored as
  // 255.
  for (float* channel : rgb) *channel = std::min(*channel, 255.0f);
  return out;
}

// Types take one register per light, while positions, attenuations and colours take three, hence
// the stride: light 2's position starts 6 registers after light 0's. Of the three colours only the
// first two, ambient and diffuse, are read.
LightTerm register_light(u32 i) {
  return {(registers()[GE_CMD_LIGHT0_TYPE + i] >> 8) & 3,
          {float_register(GE_CMD_LIGHT0_POSITION_X + 3 * i), float_register(GE_CMD_LIGHT0_POSITION_X + 3 * i + 1),
           float_register(GE_CMD_LIGHT0_POSITION_X + 3 * i + 2)},
          {float_register(GE_CMD_LIGHT0_ATTENUATION_0 + 3 * i), float_register(GE_CMD_LIGHT0_ATTENUATION_0 + 3 * i + 1),
           float_register(GE_CMD_LIGHT0_ATTENUATION_0 + 3 * i + 2)},
          register_colour(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * i, 1.0f / 255),
          register_colour(GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * i + 1, 1.0f / 255)};
}

// The world position about the stage look's centre, scaled, and its constant; the distance
// from the centre joins the draw's nearest (and the census's nearest and farthest).
void stage_values(const StageLookPlan& plan, const Vec3& world, ClipVertex& out, StageDistances& distances) {
  // Distance is measured before scaling, so the extremes are in world units whatever the plan's
  // scale.
  const Vec3 d = {world[0] - plan.centre[0], world[1] - plan.centre[1], world[2] - plan.centre[2]};
  out.stage = {d[0] * plan.scale, d[1] * plan.scale, d[2] * plan.scale, plan.constant};
  const float distance = length(d);
  distances.nearest = std::min(distances.nearest, distance);
  if (plan.census) {
    distances.census_nearest = std::min(distances.census_nearest, distance);
    distances.census_farthest = std::max(distances.census_farthest, distance);
  }
}

bool light_on(u32 i) { return (registers()[GE_CMD_LIGHT0_ON + i] & 1) != 0; }

std::array<float, 4> register_material_ambient() {
  const Vec3 c = register_colour(GE_CMD_MATERIAL_AMBIENT);
  return {c[0], c[1], c[2], register_byte(GE_CMD_MATERIAL_ALPHA, 0)};
}

}  // namespace

// Gathers the matrices a draw uses, with the camera's overrides applied to a copy; the projection
// in the GPU state keeps the game's values.
DrawConstants light_constants() {
  const GpuState& g = gpu_state();
  DrawConstants c;
  c.bones = g.matrices.bone_matrices;
  c.world = g.matrices.world_matrix;
  c.view = view_in_use();
  c.projection = g.matrices.projection_matrix;
  // The field-of-view override scales the x and y columns of a perspective projection.
  const float focal = g.camera.focal_factor;
  const float e5 = std::fabs(c.projection[5]);
  // Multiplying by focal / |e5| makes the y scale's size equal to `focal` and keeps its sign and
  // the x to y ratio. With x scale 1.5, y scale -2 and focal 1, the factor is 0.5 and they become
  // 0.75 and -1. A zero element 11 means no perspective divide by depth, so such projections stay
  // as they are, and the lower limit on e5 avoids dividing by almost nothing.
  if (focal > 0 && c.projection[11] != 0 && e5 >= 0.000001f) {
    for (const int i : {0, 1, 4, 5, 8, 9, 12, 13}) c.projection[i] *= focal / e5;
  }
  if (follow_view_in_use()) {
    // Worked out from the projection after the focal change. Only the two depth terms are
    // replaced, so x, y and w of a vertex do not move.
    const std::array<float, 2> near = near_plane_override(c.projection);
    c.projection[10] = near[0];
    c.projection[14] = near[1];
  }
  return c;
}

// Copies all that lighting needs, so that evaluate_lighting_block reads no registers. It holds for
// the register values at the time of the call; a later change needs a new block.
LightBlock light_block() {
  LightBlock b;
  b.material_update = registers()[GE_CMD_MATERIAL_UPDATE] & 7;
  b.material_ambient = register_material_ambient();
  b.material_diffuse = register_colour(GE_CMD_MATERIAL_DIFFUSE);
  b.material_emissive = register_colour(GE_CMD_MATERIAL_EMISSIVE);
  b.ambient_light = register_colour(GE_CMD_AMBIENT_COLOUR, 1.0f / 255);
  b.ambient_alpha = register_byte(GE_CMD_AMBIENT_ALPHA, 0) / 255;
  for (u32 i = 0; i < 4; ++i) {
    if (!light_on(i)) continue;
    const LightTerm t = register_light(i);
    // Lights that are on are packed from the front: with lights 0 and 2 on, they fill slots 0 and
    // 1 and the count is 2.
    LightBlock::Light& l = b.lights[b.light_count++];
    l.type = t.type;
    // Only a direction may be normalised. Doing it to a placed light would move the light.
    l.position = t.type == 0 ? normalised(t.position) : t.position;
    l.attenuation = t.attenuation;
    l.ambient = t.ambient;
    l.diffuse = t.diffuse;
  }
  return b;
}

// Keeps `block` as a pointer, so the block must outlive the pipeline. A null block makes lighting
// read the registers at each vertex.
VertexPipeline vertex_pipeline(const LightBlock* block, const StageLookPlan& stage_look) {
  // Stays ahead of light_constants, which picks up the view in use and the camera's focal factor.
  run_camera_steps();
  VertexPipeline p;
  p.constants = light_constants();
  p.texture_scale = {float_register(GE_CMD_TEXTURE_SCALE_U), float_register(GE_CMD_TEXTURE_SCALE_U + 1)};
  p.texture_offset = {float_register(GE_CMD_TEXTURE_OFFSET_U), float_register(GE_CMD_TEXTURE_OFFSET_U + 1)};
  const u32 size = registers()[GE_CMD_TEXTURE_SIZE0];
  // Sizes are stored as powers of two, width in the low four bits and height in bits 8 to 11:
  // 0x0807 is 128 by 256.
  p.texture_size = {static_cast<float>(1u << (size & 15)), static_cast<float>(1u << ((size >> 8) & 15))};
  p.lighting = (registers()[GE_CMD_LIGHTING_ON] & 1) != 0;
  p.reverse_normals = (registers()[GE_CMD_REVERSE_NORMALS] & 1) != 0;
  p.material_ambient = register_material_ambient();
  p.light_block = block;
  set_stage_look(p, stage_look);
  return p;
}

// Sets the plan and the light pointer together, since transform_and_light reads both. The pointer
// leads to the hook itself, so the hook must stay in place while the pipeline is used; it is null
// when the plan does not ask for the light or no hook is set.
void set_stage_look(VertexPipeline& p, const StageLookPlan& stage_look) {
  p.stage_look = stage_look;
  const FighterLight& fighter_light = draw_hooks().fighter_light;
  p.fighter_light = stage_look.fighter_light && fighter_light ? &fighter_light : nullptr;
}

LitColour evaluate_lighting(const Vec3& position, const Vec3& normal, bool has_colour, const LitColour& colour) {
  const u32 update = registers()[GE_CMD_MATERIAL_UPDATE];
  const std::array<float, 4> vertex = {colour.r, colour.g, colour.b, colour.a};
  // Bit 0 lets the vertex colour replace the material's ambient, alpha included, and bit 1 its
  // diffuse. With update 1, the vertex colour drives ambient and alpha while diffuse still comes
  // from the register.
  const std::array<float, 4> ambient = has_colour && (update & 1) ? vertex : register_material_ambient();
  const Vec3 diffuse = has_colour && (update & 2) ? Vec3{colour.r, colour.g, colour.b}
                                                  : register_colour(GE_CMD_MATERIAL_DIFFUSE);
  std::array<LightTerm, 4> lights{};
  u32 count = 0;
  for (u32 i = 0; i < 4; ++i) {
    if (light_on(i)) lights[count++] = register_light(i);
  }
  return light_sum(register_colour(GE_CMD_MATERIAL_EMISSIVE), register_colour(GE_CMD_AMBIENT_COLOUR, 1.0f / 255),
                   register_byte(GE_CMD_AMBIENT_ALPHA, 0) / 255, ambient, diffuse, position, normal,
                   std::span(lights.data(), count));
}

// Must choose materials just as evaluate_lighting does, or the same mesh would be lit differently
// depending on whether its pipeline has a block.
LitColour evaluate_lighting_block(const LightBlock& block, const Vec3& position, const Vec3& normal,
                                  bool has_colour, const LitColour& colour) {
  const std::array<float, 4> vertex = {colour.r, colour.g, colour.b, colour.a};
  const std::array<float, 4> ambient = has_colour && (block.material_update & 1) ? vertex : block.material_ambient;
  const Vec3 diffuse =
      has_colour && (block.material_update & 2) ? Vec3{colour.r, colour.g, colour.b} : block.material_diffuse;
  std::array<LightTerm, 4> lights{};
  // Repacked as LightTerm so that light_sum can serve both paths.
  for (u32 i = 0; i < block.light_count; ++i) {
    const LightBlock::Light& l = block.lights[i];
    lights[i] = {l.type, l.position, l.attenuation, l.ambient, l.diffuse};
  }
  return light_sum(block.material_emissive, block.ambient_light, block.ambient_alpha, ambient, diffuse, position,
                   normal, std::span(lights.data(), block.light_count));
}

ClipVertex transform_and_light(const DecodedVertex& d, const VertexFormat& f, const VertexPipeline& p,
                               VertexAccumulators& acc) {
  ClipVertex out;
  // Through vertices are already in screen pixels and texels, so they skip matrices, lighting,
  // texture scaling and the accumulators.
  if (f.through) {
    out.x = d.x;
    out.y = d.y;
    out.z = d.z;
    out.u = d.u;
    out.v = d.v;
    out.r = d.r;
    out.g = d.g;
    out.b = d.b;
    out.a = d.a;
    return out;
  }
  const DrawConstants& c = p.constants;
  float position[3] = {d.x, d.y, d.z};
  float normal[3] = {d.nx, d.ny, d.nz};
  // Skinning comes first: the bones' result is what the world matrix expects, and the normal must
  // be blended before it is reversed.
  if (f.weight_count > 0) skin(c.bones.data(), d.weights.data(), f.weight_count, position, normal);
  if (p.reverse_normals) {
    for (float& n : normal) n = -n;
  }
  const Vec3 world = apply_point(c.world.data(), position[0], position[1], position[2]);
  // Not renormalised here; light_sum does that, so scale in the world matrix does not brighten the
  // diffuse part.
  const Vec3 world_normal = apply_direction(c.world.data(), normal[0], normal[1], normal[2]);

  const LitColour vertex_colour = {d.r, d.g, d.b, d.a};
  LitColour colour = vertex_colour;
  if (p.lighting) {
    colour = p.light_block != nullptr
                 ? evaluate_lighting_block(*p.light_block, world, world_normal, f.has_colour(), vertex_colour)
                 : evaluate_lighting(world, world_normal, f.has_colour(), vertex_colour);
  } else if (!f.has_colour()) {
    // Unlit and without a colour of its own, the vertex takes the material's ambient colour and
    // alpha.
    colour = {p.material_ambient[0], p.material_ambient[1], p.material_ambient[2], p.material_ambient[3]};
  }

  const Vec3 view = apply_point(c.view.data(), world[0], world[1], world[2]);
  // The camera looks down negative z, so a view z of -30 is a depth of 30. Vertices behind the
  // camera would spoil the range and are left out, as are those without bone weights.
  if (f.weight_count > 0 && view[2] < 0) {
    acc.fighter_depth_min = std::min(acc.fighter_depth_min, -view[2]);
    acc.fighter_depth_max = std::max(acc.fighter_depth_max, -view[2]);
  }

  const std::array<float, 4> clip = project_point(c.projection, view);
  out.x = clip[0];
  out.y = clip[1];
  out.z = clip[2];
  out.w = clip[3];
  // Gives texels: u 0.5 with scale 2, offset 0.25 and width 128 is 128 * 1.25 = 160.
  out.u = p.texture_size[0] * (p.texture_scale[0] * d.u + p.texture_offset[0]);
  out.v = p.texture_size[1] * (p.texture_scale[1] * d.v + p.texture_offset[1]);
  out.r = colour.r;
  out.g = colour.g;
  out.b = colour.b;
  out.a = colour.a;
  // Runs last, because the light is handed the vertex with position and colour filled in. A plan
  // that asks for this light never falls through to the stage values, even when no hook is set.
  if (p.stage_look.fighter_light) {
    if (p.fighter_light != nullptr) (*p.fighter_light)(world, world_normal, out);
  } else if (p.stage_look.stage_values) {
    stage_values(p.stage_look, world, out, acc.stage);
  }
  return out;
}

// Minimum and maximum give the same result in any merge order, and merging twice does no harm. The
// writes to the GPU state take no lock, so calls must not overlap.
void merge_vertex_accumulators(const VertexAccumulators& acc) {
  PassShotView& view = gpu_state().pass_shot;
  view.fighter_depth_min = std::min(view.fighter_depth_min, acc.fighter_depth_min);
  view.fighter_depth_max = std::max(view.fighter_depth_max, acc.fighter_depth_max);
  StageDistances& stage = gpu_state().stage_distances;
  stage.nearest = std::min(stage.nearest, acc.stage.nearest);
  stage.census_nearest = std::min(stage.census_nearest, acc.stage.census_nearest);
  stage.census_farthest = std::max(stage.census_farthest, acc.stage.census_farthest);
}

}  // namespace talvok
