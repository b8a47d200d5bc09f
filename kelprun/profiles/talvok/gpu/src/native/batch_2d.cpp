/*
 * Translates draw states, rectangles and triangles into the flat arrays of a Vulkan 2D batch.
 * Coverage comes from the shared raster setup functions. The primitive functions return how many
 * primitives they appended, 1 or 0, and the caller adds that to the state's count. A triangle also
 * adds one span per row and edge weights for every 16th pixel of it.
 */
#include "talvok/gpu/batch_2d.h"

#include "raster/pixel_pipeline.h"
#include "raster/triangle_setup.h"

namespace talvok {

namespace {

// Red goes in the lowest byte, so (1, 2, 3) packs to 0x030201. Values are masked, not clamped: 256
// would turn into 0.
u32 pack_rgb(int r, int g, int b) {
  return static_cast<u32>(r & 255) | static_cast<u32>(g & 255) << 8 | static_cast<u32>(b & 255) << 16;
}

void set_colour(float* out, const DrawVertex& v) {
  out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
}

void set_flat(int* out, const DrawVertex& v) {
  out[0] = clamp255(v.r), out[1] = clamp255(v.g), out[2] = clamp255(v.b), out[3] = clamp255(v.a);
}

}  // namespace

void Batch2DLists::clear() {
  states.clear();
  prims.clear();
  spans.clear();
  weights.clear();
}

Batch2DState batch_2d_state(const DrawState& s) {
  Batch2DState b;
  const DrawFlags& f = s.flags;
  // Decided by has_texels; when it is false the texture size and address keep the defaults of
  // Batch2DState.
  const bool textured = has_texels(s);
  b.flags = (f.clear != 0 ? kBatch2DClear : 0u) | (textured ? kBatch2DTextured : 0u) |
            (s.function.texture_alpha != 0 ? kBatch2DTextureAlpha : 0u) |
            (s.function.colour_double != 0 ? kBatch2DDouble : 0u) | (f.alpha_test != 0 ? kBatch2DAlphaTest : 0u) |
            (f.blend != 0 ? kBatch2DBlend : 0u) | (f.write_rgb != 0 ? kBatch2DWriteColour : 0u) |
            (f.write_alpha != 0 ? kBatch2DWriteAlpha : 0u) | (s.texture.clamp_u != 0 ? kBatch2DClampU : 0u) |
            (s.texture.clamp_v != 0 ? kBatch2DClampV : 0u);
  b.tex_function = s.function.texture_function;
  b.env = pack_rgb(s.function.env_r, s.function.env_g, s.function.env_b);
  const DrawTestsAndBlend& t = s.tests;
  b.alpha_function = t.alpha_function;
  b.alpha_reference = t.alpha_reference;
  b.alpha_mask = t.alpha_mask;
  b.blend_source = t.blend_source;
  b.blend_destination = t.blend_destination;
  b.blend_equation = t.blend_equation;
  b.fixed_a = pack_rgb(t.fix_a_r, t.fix_a_g, t.fix_a_b);
  b.fixed_b = pack_rgb(t.fix_b_r, t.fix_b_g, t.fix_b_b);
  if (textured) {
    b.texture_width = b.tex_w = s.texture.texture_width;
    b.texture_height = b.tex_h = s.texture.texture_height;
    // A host address carried as an integer, with no ownership: the texels must stay in place until
    // the batch has been drawn.
    b.texture = reinterpret_cast<u64>(s.texture.texels);
  }
  b.scissor_x1 = s.scissor.scissor_left;
  b.scissor_y1 = s.scissor.scissor_top;
  b.scissor_x2 = s.scissor.scissor_right;
  b.scissor_y2 = s.scissor.scissor_bottom;
  return b;
}

int batch_2d_rectangle(Batch2DLists& lists, const DrawState& s, const DrawVertex& a, const DrawVertex& b) {
  const DrawScissor& sc = s.scissor;
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // An empty box appends nothing, so the arrays hold no record of the draw.
  if (!rectangle_box(sc, sc.scissor_top, sc.scissor_bottom, a, b, x1, x2, y1, y2)) return 0;
  Batch2DPrim& p = lists.prims.emplace_back();
  p.uv0[0] = a.u, p.uv0[1] = a.v, p.uv0[2] = a.x, p.uv0[3] = a.y;
  // Texture steps per pixel: u going from 0 to 64 while x goes from 10 to 42 gives 2.0. A
  // rectangle without width or height gets 0 instead of a division by zero.
  p.uv1[0] = b.x != a.x ? (b.u - a.u) / (b.x - a.x) : 0.0f;
  p.uv1[1] = b.y != a.y ? (b.v - a.v) / (b.y - a.y) : 0.0f;
  p.box[0] = x1, p.box[1] = y1, p.box[2] = x2, p.box[3] = y2;
  // A rectangle takes its colour from its second vertex.
  set_flat(p.flat_color, b);
  p.kind[0] = 1;
  p.kind[1] = 1;
  return 1;
}

int batch_2d_triangle(Batch2DLists& lists, const DrawState& s, const DrawVertex& v0,
                      const DrawVertex& v1, const DrawVertex& v2) {
  TriangleSetup t;
  if (!setup_triangle(s.scissor, v0, v1, v2, t)) return 0;
  Batch2DPrim& p = lists.prims.emplace_back();
  p.uv0[0] = v0.u, p.uv0[1] = v0.v, p.uv0[2] = v1.u, p.uv0[3] = v1.v;
  p.uv1[0] = v2.u, p.uv1[1] = v2.v, p.uv1[2] = t.dw0x, p.uv1[3] = t.dw1x;
  set_colour(p.ca, v0);
  set_colour(p.cb, v1);
  set_colour(p.cc, v2);
  p.box[0] = t.x_start, p.box[1] = t.y_start, p.box[2] = t.x_end, p.box[3] = t.y_end;
  set_flat(p.flat_color, s.flags.flat != 0 ? v2 : v0);
  // Set to 1 when a single colour serves the whole triangle, either by flat shading, which uses
  // v2, or because the three vertices agree.
  p.kind[1] = s.flags.flat != 0 || same_colour(v0, v1, v2) ? 1 : 0;
  // Index of the first row's span, read before the loop appends. Row y is then found at this index
  // plus y - y_start.
  p.kind[2] = static_cast<int>(lists.spans.size());

  float w0_row = t.w0_row, w1_row = t.w1_row;
  for (int y = t.y_start; y <= t.y_end; ++y, w0_row += t.dw0y, w1_row += t.dw1y) {
    int lo = 0, hi = 0;
    if (!triangle_row_span(t, w0_row, w1_row, lo, hi)) {
      // An uncovered row still gets an empty span, or the rows after it would be looked up one
      // place off.
      lists.spans.push_back(Batch2DSpan{});
      continue;
    }
    // The third value counts weight pairs, hence the halving of an array that holds w0 and w1 in
    // turn.
    lists.spans.push_back({lo, hi, static_cast<u32>(lists.weights.size() / 2), 0});
    const float offset = static_cast<float>(lo - t.x_start);
    float w0 = w0_row + t.dw0x * offset;
    float w1 = w1_row + t.dw1x * offset;
    for (int x = lo; x <= hi; ++x, w0 += t.dw0x, w1 += t.dw1x) {
      // The weights are stepped by repeated addition through each pixel but stored for one in 16,
      // so a reader restarts from the same rounded sums. A row from 5 to 40 stores pairs for x =
      // 5, 21 and 37.
      if (((x - lo) & 15) != 0) continue;
      lists.weights.push_back(w0);
      lists.weights.push_back(w1);
    }
  }
  return 1;
}

}  // namespace talvok
