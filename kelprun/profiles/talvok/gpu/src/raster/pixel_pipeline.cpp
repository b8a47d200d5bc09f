/*
 * Turns one interpolated pixel into bytes of the colour buffer. shade_pixel drives the other
 * functions: a texel from sample_texture is mixed with the incoming colour, blended with what
 * read_pixel finds in the target, and written by store_pixel. Between these steps a colour is a
 * 32-bit value with red in the low byte, or four integers from 0 to 255, whatever format the
 * target has. The coordinates must lie inside the colour buffer, since its index is used as it
 * stands.
 */
#include "raster/pixel_pipeline.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/span_paths.h"

namespace talvok {
namespace {

using kelprun::u16;
using kelprun::u32;

int channel(u32 colour, int index) { return static_cast<int>((colour >> (8 * index)) & 0xFF); }

// The blend factor of a code, 0 to 255; codes 10 and above take the fixed colour's channel.
int blend_factor(int code, int sa, int da, int other_channel, int fixed) {
  switch (code) {
    case 0: return other_channel;
    case 1: return 255 - other_channel;
    case 2: return sa;
    case 3: return 255 - sa;
    case 4: return da;
    case 5: return 255 - da;
    // Codes 6 to 9 double the alpha and cap it, so that factor and complement stay within 0 to
    // 255: an alpha of 100 gives 200 and 55, one of 200 gives 255 and 0.
    case 6: return std::min(2 * sa, 255);
    case 7: return 255 - std::min(2 * sa, 255);
    case 8: return std::min(2 * da, 255);
    case 9: return 255 - std::min(2 * da, 255);
    default: return fixed;
  }
}

// Index along one texture axis of size n: clamped, or wrapped (by AND for textures at their own
// size, whose sizes are powers of two, else by remainder).
int address(int index, int n, bool clamp, bool scaled) {
  if (clamp) return std::clamp(index, 0, n - 1);
  // The AND also wraps negative indices: -1 & 7 is 7, the last texel of eight.
  if (!scaled) return index & (n - 1);
  // C++ remainders take the dividend's sign, so n is added and the remainder taken again: for n =
  // 6, index -1 gives -1, then 5.
  return ((index % n) + n) % n;
}

u32 texel(const DrawState& s, int column, int row) {
  const DrawTexture& t = s.texture;
  const bool scaled = t.texture_scale != 1;
  const int x = address(column, t.texture_width, t.clamp_u != 0, scaled);
  const int y = address(row, t.texture_height, t.clamp_v != 0, scaled);
  // Rows lie texture_width texels apart, so the width serves both as the addressing limit and as
  // the row step.
  return t.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.texture_width) + static_cast<std::size_t>(x)];
}

// The bilinear weighting of four texels, all four channels at once: the same integers as the
// channel loop, in 32-bit lanes (at most 255 x 65536 + 32768 before the shift).
__attribute__((target("sse4.1"))) u32 bilinear_sse41(u32 tl, u32 tr, u32 bl, u32 br, int fu, int fv) {
  const __m128i a = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(tl)));
  const __m128i b = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(tr)));
  const __m128i c = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(bl)));
  const __m128i d = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(br)));
  // The two weights of each axis add up to 256, so the two passes together scale a channel by
  // 65536, which the shift by 16 takes out again.
  const __m128i left = _mm_set1_epi32(256 - fu), right = _mm_set1_epi32(fu);
  const __m128i top = _mm_add_epi32(_mm_mullo_epi32(a, left), _mm_mullo_epi32(b, right));
  const __m128i bottom = _mm_add_epi32(_mm_mullo_epi32(c, left), _mm_mullo_epi32(d, right));
  __m128i sum = _mm_add_epi32(_mm_mullo_epi32(top, _mm_set1_epi32(256 - fv)), _mm_mullo_epi32(bottom, _mm_set1_epi32(fv)));
  sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
  // Each lane is at most 255 here, so the two saturating packs merely narrow the lanes to bytes
  // and change no value.
  const __m128i words = _mm_packus_epi32(sum, sum);
  return static_cast<u32>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
}

// Whether the processor has SSE4.1, probed once: a draw state's sse41 flag alone is not trusted.
bool processor_has_sse41() {
  static const bool has = probe_cpu_features().sse41;
  return has;
}

// Texture function on the incoming colour (channels 0 r, 1 g, 2 b, 3 a), then colour doubling.
void apply_texture_function(const DrawState& s, u32 t, int c[4]) {
  const DrawTextureFunction& f = s.function;
  const int ta = channel(t, 3);
  const bool use_ta = f.texture_alpha != 0;
  const int env[3] = {f.env_r, f.env_g, f.env_b};
  // Worked out before the switch, while c[3] still holds the incoming alpha.
  const int modulated_alpha = use_ta ? div255(ta * c[3]) : c[3];
  switch (f.texture_function) {
    case 0:
      for (int i = 0; i < 3; ++i) c[i] = div255(channel(t, i) * c[i]);
      c[3] = modulated_alpha;
      break;
    case 1: {
      // Without texture alpha k is 255: the first term is then the texel's channel exactly and the
      // second is 0, so the texel replaces the colour. The incoming alpha stays as it is.
      const int k = use_ta ? ta : 255;
      for (int i = 0; i < 3; ++i) c[i] = div255(channel(t, i) * k) + div255((255 - k) * c[i]);
      break;
    }
    case 2:
      for (int i = 0; i < 3; ++i) c[i] = div255((255 - channel(t, i)) * c[i]) + div255(channel(t, i) * env[i]);
      c[3] = modulated_alpha;
      break;
    case 3:
      for (int i = 0; i < 3; ++i) c[i] = channel(t, i);
      c[3] = use_ta ? ta : c[3];
      break;
    default:
      // The sum can reach 510 here; the loop after the switch brings it down to 255.
      for (int i = 0; i < 3; ++i) c[i] = channel(t, i) + c[i];
      c[3] = modulated_alpha;
      break;
  }
  for (int i = 0; i < 3; ++i) {
    // Doubled before the cap, so 150 becomes 300 and is stored as 255. Alpha is neither doubled
    // nor capped, as each case leaves it within 0 to 255.
    if (f.colour_double != 0) c[i] *= 2;
    c[i] = std::min(c[i], 255);
  }
}

}  // namespace

// Each side is multiplied by its own factor and rounded before the two are joined, so the result
// can differ by one from rounding the whole sum once.
int blend_pixel(const DrawState& s, int sa, int da, int source, int destination, int fixed_a, int fixed_b) {
  const DrawTestsAndBlend& t = s.tests;
  // Codes 0 and 1 refer to the opposite side's channel: the source's factor is given the
  // destination, and the destination's factor the source.
  const int f = blend_factor(t.blend_source, sa, da, destination, fixed_a);
  const int g = blend_factor(t.blend_destination, sa, da, source, fixed_b);
  int result;
  switch (t.blend_equation) {
    case 0: result = div255(source * f) + div255(destination * g); break;
    // A difference may fall below zero, and a sum may pass 255; the final clamp handles both.
    // Equations 3 and above compare the plain channels and ignore the factors.
    case 1: result = div255(source * f) - div255(destination * g); break;
    case 2: result = div255(destination * g) - div255(source * f); break;
    case 3: result = std::min(source, destination); break;
    case 4: result = std::max(source, destination); break;
    default: result = source > destination ? source - destination : destination - source; break;
  }
  return std::clamp(result, 0, 255);
}

u32 read_pixel(const DrawState& s, int x, int y) {
  // The stride counts pixels, not bytes; the index is multiplied by the pixel's size afterwards.
  const std::size_t index = static_cast<std::size_t>(y) * s.target.colour_stride + static_cast<std::size_t>(x);
  if (s.target.format == 3) {
    u32 colour;
    std::memcpy(&colour, s.target.colour + index * 4, 4);
    return colour;
  }
  // Built from single bytes, low byte first, so the address needs no 16-bit alignment.
  const kelprun::u8* p = s.target.colour + index * 2;
  return expand_color16(s.target.format, static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8);
}

void store_pixel(const DrawState& s, int x, int y, u32 colour, bool write_rgb, bool write_alpha) {
  const std::size_t index = static_cast<std::size_t>(y) * s.target.colour_stride + static_cast<std::size_t>(x);
  const u32 r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF, a = colour >> 24;
  if (s.target.format == 3) {
    kelprun::u8* p = s.target.colour + index * 4;
    if (write_rgb) {
      p[0] = static_cast<kelprun::u8>(r);
      p[1] = static_cast<kelprun::u8>(g);
      p[2] = static_cast<kelprun::u8>(b);
    }
    if (write_alpha) p[3] = static_cast<kelprun::u8>(a);
    return;
  }
  u32 value, rgb_mask, alpha_mask;
  switch (s.target.format) {
    case 0:
      // Channels lose their low bits without rounding: red 255, green 128, blue 0 give 31 | 32 <<
      // 5, which is 0x041F.
      value = (r >> 3) | (g >> 2) << 5 | (b >> 3) << 11;
      rgb_mask = 0xFFFF;
      alpha_mask = 0;
      break;
    case 1:
      // One bit of alpha is left, set from 128 upwards.
      value = (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (a >= 128 ? 0x8000u : 0u);
      rgb_mask = 0x7FFF;
      alpha_mask = 0x8000;
      break;
    default:
      value = (r >> 4) | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12;
      rgb_mask = 0x0FFF;
      alpha_mask = 0xF000;
      break;
  }
  // Bits outside the mask keep their old value, which is why the pixel is read back first. Format
  // 0 has no alpha bits, so write_alpha changes nothing there.
  const u32 mask = (write_rgb ? rgb_mask : 0) | (write_alpha ? alpha_mask : 0);
  kelprun::u8* p = s.target.colour + index * 2;
  const u32 old = static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8;
  const u32 stored = (old & ~mask) | (value & mask);
  p[0] = static_cast<kelprun::u8>(stored);
  p[1] = static_cast<kelprun::u8>(stored >> 8);
}

u32 sample_texture(const DrawState& s, float u, float v) {
  if (s.texture.texture_scale != 1) {
    // Coordinates arrive in texels of the unscaled texture and are scaled before the limit is
    // applied, so that the limit holds for the values that get converted.
    u *= static_cast<float>(s.texture.texture_scale);
    v *= static_cast<float>(s.texture.texture_scale);
  }
  u = clamp_texel_coordinate(u);
  v = clamp_texel_coordinate(v);
  if (s.texture.bilinear == 0) {
    // A cast truncates towards zero; the added 4096 makes it round down for coordinates from -4096
    // up. So -0.25 becomes 4095.75, 4095 and finally -1, where a plain cast would give 0.
    const int column = static_cast<int>(u + 4096.0f) - 4096;
    const int row = static_cast<int>(v + 4096.0f) - 4096;
    return texel(s, column, row);
  }
  // Texel centres lie at halves, so half a texel is taken off to find the left and upper
  // neighbours. For u = 2.25, us is 1.75, x0 is 1 and fu is 192: texel 1 weighs 64 and texel 2
  // weighs 192.
  const float us = u - 0.5f;
  const float vs = v - 0.5f;
  const float x0f = std::floor(us);
  const float y0f = std::floor(vs);
  const int fu = static_cast<int>((us - x0f) * 256.0f);
  const int fv = static_cast<int>((vs - y0f) * 256.0f);
  const int x0 = static_cast<int>(x0f);
  const int y0 = static_cast<int>(y0f);
  const u32 tl = texel(s, x0, y0), tr = texel(s, x0 + 1, y0);
  const u32 bl = texel(s, x0, y0 + 1), br = texel(s, x0 + 1, y0 + 1);
  if (s.texture.sse41 != 0 && processor_has_sse41()) return bilinear_sse41(tl, tr, bl, br, fu, fv);
  u32 result = 0;
  for (int i = 0; i < 4; ++i) {
    const int top = channel(tl, i) * (256 - fu) + channel(tr, i) * fu;
    const int bottom = channel(bl, i) * (256 - fu) + channel(br, i) * fu;
    // Adding 32768, half of 65536, makes the shift round to nearest.
    const u32 value = static_cast<u32>(top * (256 - fv) + bottom * fv + 32768) >> 16;
    result |= value << (8 * i);
  }
  return result;
}

void shade_pixel(const DrawState& s, int x, int y, int z, float u, float v, int r, int g, int b, int a) {
  RasterCounters& counters = thread_raster_counters();
  ++counters.pixels_tested;
  u16* depth = depth_pixel(s, x, y);
  // Clear mode skips the tests, the texture and the blend, and writes depth without a depth test
  // being on.
  if (s.flags.clear != 0) {
    if (s.flags.depth_write != 0 && depth != nullptr) *depth = static_cast<u16>(z);
    store_pixel(s, x, y, pack_rgba(r, g, b, a), s.flags.write_rgb != 0, s.flags.write_alpha != 0);
    ++counters.pixels_written;
    return;
  }
  const bool depth_tested = s.flags.depth_test != 0 && depth != nullptr;
  // A rejected pixel returns before any write, counted as tested but not as written.
  if (depth_tested && !test_compare(s.tests.depth_function, z, *depth)) return;

  int c[4] = {r, g, b, a};
  if (has_texels(s)) {
    ++counters.pixels_textured;
    apply_texture_function(s, sample_texture(s, u, v), c);
  }
  if (s.flags.alpha_test != 0 &&
      !test_compare(s.tests.alpha_function, c[3] & s.tests.alpha_mask, s.tests.alpha_reference)) {
    return;
  }
  // Depth waits for the alpha test, so a pixel dropped there does not hide what is drawn behind it
  // later. It also depends on depth_tested: outside clear mode, nothing is written while the test
  // is off.
  if (depth_tested && s.flags.depth_write != 0) *depth = static_cast<u16>(z);
  if (s.flags.blend != 0) {
    ++counters.pixels_blended;
    const u32 d = read_pixel(s, x, y);
    const DrawTestsAndBlend& t = s.tests;
    const int sa = c[3];
    const int fixed_a[3] = {t.fix_a_r, t.fix_a_g, t.fix_a_b};
    const int fixed_b[3] = {t.fix_b_r, t.fix_b_g, t.fix_b_b};
    // Source times its alpha plus destination times the rest, computed here directly with the same
    // result as blend_pixel. With sa = 128, source 200 over destination 100 gives 100 + 50 = 150.
    const bool common = t.blend_equation == 0 && t.blend_source == 2 && t.blend_destination == 3;
    for (int i = 0; i < 3; ++i) {
      c[i] = common ? std::min(255, div255((255 - sa) * channel(d, i)) + div255(sa * c[i]))
                    : blend_pixel(s, sa, channel(d, 3), c[i], channel(d, i), fixed_a[i], fixed_b[i]);
    }
  }
  // The blend changes colour channels alone, so the alpha stored is the source's.
  store_pixel(s, x, y, pack_rgba(c[0], c[1], c[2], c[3]), s.flags.write_rgb != 0, s.flags.write_alpha != 0);
  ++counters.pixels_written;
}

}  // namespace talvok
