/*
 * Turns transformed vertices into the draw records a renderer consumes. assemble_strip_triangles
 * splits a primitive into triangles or rectangles; triangles are put in culling order, clipped at
 * the near plane, mapped to the screen and appended with a non-negative area. Rectangles skip
 * clipping and culling. The mapping and culling settings are read from the GE registers beforehand
 * and travel in the sink.
 */
#include "talvok/gpu/draw_assembly.h"

#include <bit>
#include <cmath>

#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"

namespace talvok {

namespace {

constexpr float kSmallestW = 0.00001f;

// The register's low 24 bits are the top 24 bits of a float: 0x3F8000 shifted by 8 is 0x3F800000,
// which is 1.0.
float float_register(u32 n) { return std::bit_cast<float>(gpu_state().registers.ge_registers[n] << 8); }

bool finite(const DrawVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.q);
}

float signed_area(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
  // Twice the area, with its sign giving the winding: (0,0), (1,0), (0,1) gives 1, and swapping
  // the last two gives -1.
  return (c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x);
}

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  // Mixing happens before the division by w, where every attribute is still linear along the edge.
  auto mix = [t](float x, float y) { return x + t * (y - x); };
  ClipVertex o;
  o.x = mix(a.x, b.x);
  o.y = mix(a.y, b.y);
  o.z = mix(a.z, b.z);
  o.w = mix(a.w, b.w);
  o.u = mix(a.u, b.u);
  o.v = mix(a.v, b.v);
  o.r = mix(a.r, b.r);
  o.g = mix(a.g, b.g);
  o.b = mix(a.b, b.b);
  o.a = mix(a.a, b.a);
  for (int i = 0; i < 4; ++i) o.stage[i] = mix(a.stage[i], b.stage[i]);
  return o;
}

void append(RecordSink& out, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, u8 rectangle) {
  DrawRecord r;
  r.vertices = {a, b, c};
  r.state_index = out.state_index;
  r.rectangle = rectangle;
  out.list.append(r);
}

void emit_rectangle(RecordSink& out, const ClipVertex& a, const ClipVertex& b) {
  const DrawVertex s = screen_vertex(a, out.through, out.mapping);
  const DrawVertex e = screen_vertex(b, out.through, out.mapping);
  if (!finite(s) || !finite(e)) {
    out.not_finite += 1;
    return;
  }
  DrawVertex unused;
  // A rectangle needs only two corners; the third vertex is filler with a finite q.
  unused.q = 1.0f;
  append(out, s, e, unused, 1);
}

}  // namespace

ScreenMapping screen_mapping(float render_scale) {
  const auto& r = gpu_state().registers.ge_registers;
  ScreenMapping m;
  m.scale_x = float_register(GE_CMD_VIEWPORT_SCALE_X);
  m.scale_y = float_register(GE_CMD_VIEWPORT_SCALE_X + 1);
  m.scale_z = float_register(GE_CMD_VIEWPORT_SCALE_X + 2);
  m.centre_x = float_register(GE_CMD_VIEWPORT_CENTRE_X);
  m.centre_y = float_register(GE_CMD_VIEWPORT_CENTRE_X + 1);
  m.centre_z = float_register(GE_CMD_VIEWPORT_CENTRE_X + 2);
  // Offsets are in sixteenths of a pixel, so 28672 means 1792.
  m.offset_x = static_cast<float>(r[GE_CMD_SCREEN_OFFSET_X] & 0xFFFF) / 16;
  m.offset_y = static_cast<float>(r[GE_CMD_SCREEN_OFFSET_Y] & 0xFFFF) / 16;
  m.render_scale = render_scale;
  return m;
}

DrawCulling draw_culling(bool clear_mode) {
  const auto& r = gpu_state().registers.ge_registers;
  DrawCulling c;
  c.on = (r[GE_CMD_CULLING_ON] & 1) != 0 && !clear_mode;
  // Swapping turns the faces to be kept into positive areas, so emit_mapped_triangle needs a
  // single sign test for both settings.
  c.swap = c.on && (r[GE_CMD_CULL_FACE] & 1) == 0;
  return c;
}

DrawVertex screen_vertex(const ClipVertex& v, bool through, const ScreenMapping& m) {
  DrawVertex o;
  if (through) {
    o.x = v.x * m.render_scale;
    o.y = v.y * m.render_scale;
    o.z = v.z;
    o.q = 1.0f;
  } else {
    // With x = 2, w = 4, scale 240, centre 2048 and offset 1808, x becomes 0.5 * 240 + 240 = 360,
    // or 720 at render scale 2. Depth isn't multiplied by the render scale.
    o.q = 1.0f / v.w;
    o.x = (v.x * o.q * m.scale_x + m.centre_x - m.offset_x) * m.render_scale;
    o.y = (v.y * o.q * m.scale_y + m.centre_y - m.offset_y) * m.render_scale;
    o.z = v.z * o.q * m.scale_z + m.centre_z;
  }
  o.u = v.u;
  o.v = v.v;
  o.r = v.r;
  o.g = v.g;
  o.b = v.b;
  o.a = v.a;
  o.stage = v.stage;
  return o;
}

void emit_screen_triangle(RecordSink& out, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
  emit_mapped_triangle(out, screen_vertex(a, out.through, out.mapping), screen_vertex(b, out.through, out.mapping),
                       screen_vertex(c, out.through, out.mapping));
}

void emit_mapped_triangle(RecordSink& out, const DrawVertex& sa, const DrawVertex& sb, const DrawVertex& sc) {
  // NaN and infinity pass every comparison below and no renderer can convert them.
  if (!finite(sa) || !finite(sb) || !finite(sc)) {
    out.not_finite += 1;
    return;
  }
  const float s = signed_area(sa, sb, sc);
  if (out.culling.on && s < 0) return;
  if (s >= 0) {
    append(out, sa, sb, sc, 0);
  } else {
    // Only reached with culling off: swapping two corners makes the area positive, so each
    // triangle record has the same winding.
    append(out, sa, sc, sb, 0);
  }
}

void emit_triangle(RecordSink& out, const ClipVertex& v0, const ClipVertex& in1, const ClipVertex& in2) {
  const ClipVertex& v1 = out.culling.swap ? in2 : in1;
  const ClipVertex& v2 = out.culling.swap ? in1 : in2;
  if (out.through) {
    emit_screen_triangle(out, v0, v1, v2);
    return;
  }
  // Near-plane clip (inside: z + w >= 0), edges v0->v1, v1->v2, v2->v0.
  const ClipVertex* in[3] = {&v0, &v1, &v2};
  // Cutting a triangle with one plane leaves at most four corners: one corner outside gives four,
  // two outside give three.
  ClipVertex clipped[4];
  int count = 0;
  for (int i = 0; i < 3; ++i) {
    const ClipVertex& s = *in[i];
    const ClipVertex& e = *in[(i + 1) % 3];
    const float d0 = s.z + s.w, d1 = e.z + e.w;
    if (d0 >= 0) clipped[count++] = s;
    // The distances have different signs here, so their difference isn't 0. With d0 = 3 and d1 =
    // -1 the cut lies at 0.75 of the edge.
    if ((d0 >= 0) != (d1 >= 0)) clipped[count++] = lerp(s, e, d0 / (d0 - d1));
  }
  if (count < 3) return;
  for (int i = 0; i < count; ++i) {
    // screen_vertex divides by w, so one corner with a tiny or negative w drops the whole
    // triangle.
    if (clipped[i].w <= kSmallestW) return;
  }
  emit_screen_triangle(out, clipped[0], clipped[1], clipped[2]);
  if (count == 4) emit_screen_triangle(out, clipped[0], clipped[2], clipped[3]);
}

void assemble_strip_triangles(RecordSink& out, u32 primitive, std::span<const ClipVertex> v) {
  const std::size_t n = v.size();
  switch (primitive) {
    case GE_PRIM_RECTANGLES:
      // Leftover vertices that don't fill a primitive are ignored: five vertices make two
      // rectangles.
      for (std::size_t i = 1; i < n; i += 2) emit_rectangle(out, v[i - 1], v[i]);
      break;
    case GE_PRIM_TRIANGLES:
      for (std::size_t i = 2; i < n; i += 3) emit_triangle(out, v[i - 2], v[i - 1], v[i]);
      break;
    case GE_PRIM_TRIANGLE_STRIP:
      for (std::size_t j = 2; j < n; ++j) {
        if (j % 2 == 0) {
          emit_triangle(out, v[j - 2], v[j - 1], v[j]);
        } else {
          // Every second strip triangle has the opposite winding, so its first two corners are
          // exchanged to keep culling consistent along the strip.
          emit_triangle(out, v[j - 1], v[j - 2], v[j]);
        }
      }
      break;
    case GE_PRIM_TRIANGLE_FAN:
      for (std::size_t k = 2; k < n; ++k) emit_triangle(out, v[0], v[k - 1], v[k]);
      break;
    default:
      break;
  }
}

}  // namespace talvok
