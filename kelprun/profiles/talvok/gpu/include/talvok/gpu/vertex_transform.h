#pragma once
#include <array>
#include <functional>

#include "talvok/gpu/stage_look.h"
#include "talvok/gpu/vertex_decode.h"

namespace talvok {

// A vertex after the transform: clip space, texture coordinates in texels for 3D draws, the
// lit colour (0 to 255 after the upper clamp) and the stage-look values.
struct ClipVertex {
  float x = 0, y = 0, z = 0, w = 1;
  float u = 0, v = 0;
  float r = 0, g = 0, b = 0, a = 0;
  std::array<float, 4> stage{};
};

// The stage look's per-vertex fighter light: adjusts a transformed vertex from its world
// position and world normal. Called from the mesh threads too, so it only reads.
using FighterLight =
    std::function<void(const std::array<float, 3>& world, const std::array<float, 3>& normal, ClipVertex&)>;

// The matrices of one draw with the substitutions applied.
struct DrawConstants {
  std::array<float, 96> bones{};
  std::array<float, 12> world{};
  std::array<float, 12> view{};
  std::array<float, 16> projection{};
};
static_assert(sizeof(DrawConstants) == 136 * sizeof(float));

// A view-space point through the projection (four rows of four): clip x, y, z and w.
inline std::array<float, 4> project_point(const std::array<float, 16>& m, const std::array<float, 3>& view) {
  return {view[0] * m[0] + view[1] * m[4] + view[2] * m[8] + m[12],
          view[0] * m[1] + view[1] * m[5] + view[2] * m[9] + m[13],
          view[0] * m[2] + view[1] * m[6] + view[2] * m[10] + m[14],
          view[0] * m[3] + view[1] * m[7] + view[2] * m[11] + m[15]};
}

struct LightBlock {
  u32 material_update = 0;  // bit 0: ambient, bit 1: diffuse from the vertex colour
  std::array<float, 4> material_ambient{};  // 0 to 255, alpha last
  std::array<float, 3> material_diffuse{};
  std::array<float, 3> material_emissive{};
  std::array<float, 3> ambient_light{};  // 0 to 1
  float ambient_alpha = 0;               // 0 to 1
  struct Light {
    u32 type = 0;  // 0 directional, 1 point, 2 spot (lit as a point light)
    std::array<float, 3> position{};  // a directional light's unit direction
    std::array<float, 3> attenuation{};
    std::array<float, 3> ambient{};  // 0 to 1
    std::array<float, 3> diffuse{};
  };
  u32 light_count = 0;
  std::array<Light, 4> lights{};  // the enabled lights in index order
};

struct LitColour {
  float r = 0, g = 0, b = 0, a = 0;
};

// What every vertex of one draw shares, built once on the emulation thread before the first
// vertex, so that the transform itself reads nothing that changes during the draw.
struct VertexPipeline {
  DrawConstants constants;
  std::array<float, 2> texture_scale{};   // registers 72, 73
  std::array<float, 2> texture_offset{};  // registers 74, 75
  std::array<float, 2> texture_size{};    // 2^log2 width and height of level 0
  bool lighting = false;
  bool reverse_normals = false;
  std::array<float, 4> material_ambient{};  // the colour of unlit vertices without colour
  const LightBlock* light_block = nullptr;  // none: lit from the registers
  StageLookPlan stage_look;                 // what the stage look gives this draw's vertices
  const FighterLight* fighter_light = nullptr;  // set when the plan's fighter light is on
};

// What a draw's vertices add up, merged into GpuState after the draw.
struct VertexAccumulators {
  float fighter_depth_min = 1.0e30f;
  float fighter_depth_max = 0;
  StageDistances stage;
};

// The bone and world matrices, the view in use and the projection with the field-of-view
// override and, while the follow view is in use, its near plane.
DrawConstants light_constants();
LightBlock light_block();
// Runs the camera steps, then gathers what the draw's vertices share.
VertexPipeline vertex_pipeline(const LightBlock* block = nullptr, const StageLookPlan& stage_look = {});
// Gives the pipeline's vertices what the stage look planned, with the fighter light when on.
void set_stage_look(VertexPipeline& pipeline, const StageLookPlan& stage_look);

ClipVertex transform_and_light(const DecodedVertex& vertex, const VertexFormat& format,
                               const VertexPipeline& pipeline, VertexAccumulators& accumulators);

LitColour evaluate_lighting(const std::array<float, 3>& position, const std::array<float, 3>& normal,
                            bool has_colour, const LitColour& colour);
LitColour evaluate_lighting_block(const LightBlock& block, const std::array<float, 3>& position,
                                  const std::array<float, 3>& normal, bool has_colour,
                                  const LitColour& colour);

// The draw's accumulators into GpuState's totals.
void merge_vertex_accumulators(const VertexAccumulators& accumulators);

}  // namespace talvok
