/*
 * Draws soft round shadows as blended black triangles added to the frame's draw lists.
 * draw_contact_shadows adds one draw state derived from the given draw, then sends each disc's
 * points through a copy of that draw's vertex pipeline, and on through the shared triangle
 * clipping and culling. The in-between list, when active, gets the same discs with the same state
 * index.
 */
#include "draw/contact_shadow_draw.h"

#include <cmath>
#include <numbers>

#include "talvok/gpu/gpu_state.h"

namespace talvok {
namespace {

constexpr u32 kRingVertices = 20;
constexpr std::array<float, 12> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

DrawState shadow_state(const DrawState& draw) {
  DrawState s;
  s.target = draw.target;
  s.scissor = draw.scissor;
  s.flags.perspective = 1;
  s.flags.depth_test = draw.flags.depth_test;
  s.flags.blend = 1;
  s.tests.depth_function = draw.tests.depth_function;
  s.tests.blend_source = 2;       // source alpha
  s.tests.blend_destination = 3;  // one minus source alpha
  return s;
}

// A black floor point of the given alpha through the shadow pipeline.
ClipVertex floor_vertex(const VertexPipeline& pipeline, float x, float y, float z, float alpha) {
  static const VertexFormat kFormat = [] {
    VertexFormat f;
    f.position = 3;
    return f;
  }();
  DecodedVertex d;
  d.x = x;
  d.y = y;
  d.z = z;
  VertexAccumulators unused;
  // The accumulators are thrown away, so the shadow's points don't count towards the draw's own.
  ClipVertex v = transform_and_light(d, kFormat, pipeline, unused);
  v.r = v.g = v.b = 0;
  v.a = alpha;
  return v;
}

void emit_both_ways(RecordSink& sink, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
  emit_triangle(sink, a, b, c);
  // With culling on, a triangle with any area survives in just one of its two orders, so the
  // shadow shows from either side. With culling off, emit_triangle keeps both orders, and a second
  // copy would blend the shadow twice.
  if (sink.culling.on) emit_triangle(sink, a, c, b);
}

void emit_disc(RecordSink& sink, const VertexPipeline& pipeline, const ShadowDisc& disc) {
  const auto [x, y, z] = disc.centre;
  const ClipVertex centre = floor_vertex(pipeline, x, y, z, disc.centre_alpha);
  std::array<ClipVertex, kRingVertices> inner, outer;
  for (u32 i = 0; i < kRingVertices; ++i) {
    const float a = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / kRingVertices;
    const float c = std::cos(a), s = std::sin(a);
    inner[i] = floor_vertex(pipeline, x + c * disc.radius / 2, y, z + s * disc.radius / 2, disc.inner_alpha);
    outer[i] = floor_vertex(pipeline, x + c * disc.radius, y, z + s * disc.radius, 0);
  }
  for (u32 k = 0; k < kRingVertices; ++k) {
    // Wraps the last step round to vertex 0 to close the ring. Each of the 20 steps makes one
    // triangle inside the inner ring and two between the rings, where alpha fades to 0.
    const u32 n = (k + 1) % kRingVertices;
    emit_both_ways(sink, centre, inner[k], inner[n]);
    emit_both_ways(sink, inner[k], outer[k], outer[n]);
    emit_both_ways(sink, inner[k], outer[n], inner[n]);
  }
}

}  // namespace

bool scissor_covers_screen(const DrawScissor& s, u32 render_scale) {
  const i32 scale = static_cast<i32>(render_scale);
  // At scale 2 the right edge has to reach 958 and the bottom 542.
  return s.scissor_left == 0 && s.scissor_top == 0 && s.scissor_right >= 479 * scale && s.scissor_bottom >= 271 * scale;
}

void draw_contact_shadows(GpuState& g, const DrawState& draw, const VertexPipeline& draw_pipeline,
                          const ScreenMapping& mapping, std::span<const ShadowDisc> discs) {
  FrameDrawLists& lists = g.draw.lists;
  // Taken before the push, so it is the index of the state added next.
  const u32 state_index = static_cast<u32>(lists.states.size());
  lists.states.push_back(shadow_state(draw));
  // The floor points are world positions, lit by nothing and given no stage-look values.
  VertexPipeline pipeline = draw_pipeline;
  pipeline.constants.world = kIdentity;
  pipeline.lighting = false;
  set_stage_look(pipeline, {});
  RecordSink sink{lists.draws, state_index, mapping, draw_culling(false), false};
  RecordSink in_between{lists.in_between_draws, state_index, mapping, sink.culling, false};
  for (const ShadowDisc& disc : discs) {
    emit_disc(sink, pipeline, disc);
    if (g.in_between.in_between_active) emit_disc(in_between, pipeline, disc);
  }
}

}  // namespace talvok
