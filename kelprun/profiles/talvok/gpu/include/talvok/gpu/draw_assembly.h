#pragma once
#include <span>

#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/vertex_transform.h"

namespace talvok {

// How one draw maps clip space to the target: the viewport registers, the screen offset
// and the render scale.
struct ScreenMapping {
  float scale_x = 0, scale_y = 0, scale_z = 0;
  float centre_x = 0, centre_y = 0, centre_z = 0;
  float offset_x = 0, offset_y = 0;  // pixels (the registers hold sixteenths)
  float render_scale = 1;
};

// Back-face culling of one draw (registers 29 and 155 and clear mode, read once a draw).
struct DrawCulling {
  bool on = false;
  bool swap = false;  // cull face bit 0 clear: vertices 1 and 2 change places first
};

// Where one draw's records go, with the primitives dropped for non-finite vertices.
struct RecordSink {
  DrawList& list;
  u32 state_index;
  const ScreenMapping& mapping;
  DrawCulling culling;
  bool through;
  u32 not_finite = 0;
};

ScreenMapping screen_mapping(float render_scale);
DrawCulling draw_culling(bool clear_mode);

DrawVertex screen_vertex(const ClipVertex& v, bool through, const ScreenMapping& mapping);
void emit_screen_triangle(RecordSink& out, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
// A triangle already mapped to the screen: dropped when not finite or culled, else appended
// with its vertices in the stored order.
void emit_mapped_triangle(RecordSink& out, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
void emit_triangle(RecordSink& out, const ClipVertex& v0, const ClipVertex& v1, const ClipVertex& v2);
// Primitive types 3 (triangles), 4 (strip), 5 (fan) and 6 (rectangles).
void assemble_strip_triangles(RecordSink& out, u32 primitive, std::span<const ClipVertex> vertices);

}  // namespace talvok
