#pragma once
// One group of four or eight pixels of a wide span, written once over a lane set (LanesSse41,
// LanesAvx2): the one-pixel loop's steps in its order and with its float operations, every test
// a lane mask, kept in registers from the weights to the store (the larger steps are forced
// inline for that).
#include <type_traits>

#include "raster/pixel_pipeline.h"
#include "raster/span_fill.h"

namespace talvok {
namespace {

using kelprun::u16;
using kelprun::u32;

struct LaneSums {
  kelprun::u64 tested = 0, written = 0, textured = 0, blended = 0;
};

// The target formats (0 5650, 1 5551, 2 4444, 3 8888): the pixel's size and the write masks the
// one-pixel loop stores under.
template <int Format>
struct TargetFormat {
  static constexpr int kFormat = Format;
  using Pixel = std::conditional_t<Format == 3, u32, u16>;
  static u32 mask(bool write_rgb, bool write_alpha) {
    constexpr u32 kRgb = Format == 0 ? 0xFFFF : Format == 1 ? 0x7FFF : Format == 2 ? 0x0FFF : 0x00FFFFFF;
    constexpr u32 kAlpha = Format == 0 ? 0 : Format == 1 ? 0x8000 : Format == 2 ? 0xF000 : 0xFF000000u;
    return (write_rgb ? kRgb : 0) | (write_alpha ? kAlpha : 0);
  }
};

// (a0 * x0 + a1 * x1) + a2 * x2, in the one-pixel loop's order.
template <class L>
typename L::F weigh(typename L::F a0, typename L::F a1, typename L::F a2, float x0, float x1, float x2) {
  return L::add(L::add(L::mul(a0, L::set(x0)), L::mul(a1, L::set(x1))), L::mul(a2, L::set(x2)));
}

// clampz and clamp255: max and min keep the comparisons' operand order, so NaN becomes 0.
template <class L>
typename L::I clamp_depth(typename L::F f) {
  return L::truncate(L::min(L::max(f, L::set(0.0f)), L::set(65535.0f)));
}
template <class L>
typename L::I clamp_channel(typename L::F f) {
  return L::truncate(L::add(L::min(L::max(f, L::set(0.0f)), L::set(255.0f)), L::set(0.5f)));
}

// clamp_texel_coordinate.
template <class L>
typename L::F texel_coordinate(typename L::F f) {
  constexpr float kLimit = 16777216.0f;
  return L::keep(L::min(L::max(f, L::set(-kLimit)), L::set(kLimit)), L::ordered(f));
}

// std::clamp(f, low, high): low where f < low, else high where high < f, else f (NaN stays).
template <class L>
typename L::F clamp_between(typename L::F f, float low, float high) {
  return L::select(L::min(L::set(high), f), L::set(low), L::less(f, L::set(low)));
}

// test_compare as a lane mask.
template <class L>
[[gnu::always_inline]] inline typename L::I compare(int function, typename L::I value, typename L::I reference) {
  const typename L::I all = L::equal(value, value);
  switch (function) {
    case 0: return L::zero();
    case 1: return all;
    case 2: return L::equal(value, reference);
    case 3: return L::bits_xor(L::equal(value, reference), all);
    case 4: return L::greater(reference, value);
    case 5: return L::bits_xor(L::greater(value, reference), all);
    case 6: return L::greater(value, reference);
    default: return L::bits_xor(L::greater(reference, value), all);
  }
}

// div255 for lanes of 0 to 65025, without a multiply: (t + (t >> 8)) >> 8 with t = n + 128
// equals (n + 127) / 255 on that whole range.
template <class L>
typename L::I div255(typename L::I n) {
  const typename L::I t = L::add(n, L::set(128));
  return L::right(L::add(t, L::right(t, 8)), 8);
}

// a * b for lanes of 0 to 255: the product fits the lane's low 16 bits.
template <class L>
typename L::I times_byte(typename L::I a, typename L::I b) {
  return L::mul16(a, b);
}

template <class L>
typename L::I byte_at(typename L::I v, int shift) {
  return L::bits_and(L::right(v, shift), L::set(0xFF));
}

// Texel addresses along one axis: clamped, or wrapped by AND (texture scale 1).
template <class L>
typename L::I texel_address(typename L::I index, int n, bool clamp) {
  if (clamp) return L::min(L::max(index, L::zero()), L::set(n - 1));
  return L::bits_and(index, L::set(n - 1));
}

// sample_texture's nearest texel.
template <class L>
[[gnu::always_inline]] inline typename L::I sample_nearest(const DrawTexture& t, typename L::F u, typename L::F v) {
  const typename L::I back = L::set(4096);
  const typename L::I column = L::sub(L::truncate(L::add(u, L::set(4096.0f))), back);
  const typename L::I line = L::sub(L::truncate(L::add(v, L::set(4096.0f))), back);
  const typename L::I x = texel_address<L>(column, t.texture_width, t.clamp_u != 0);
  const typename L::I y = texel_address<L>(line, t.texture_height, t.clamp_v != 0);
  return L::gather(t.texels, L::add(L::mul(y, L::set(t.texture_width)), x));
}

// sample_texture's bilinear filter: the same floor, weights, addresses and integer sums. Red
// and blue, and green and alpha, are weighed in the two 16-bit halves of a lane: each row sum
// is at most 255 * 256, so it fits its half exactly; the vertical step runs on 32-bit lanes.
template <class L>
[[gnu::always_inline]] inline typename L::I sample_bilinear(const DrawTexture& t, typename L::F u, typename L::F v) {
  using I = typename L::I;
  const typename L::F us = L::sub(u, L::set(0.5f)), vs = L::sub(v, L::set(0.5f));
  const typename L::F x0f = L::floor(us), y0f = L::floor(vs);
  const I fu = L::truncate(L::mul(L::sub(us, x0f), L::set(256.0f)));
  const I fv = L::truncate(L::mul(L::sub(vs, y0f), L::set(256.0f)));
  const I x0 = L::truncate(x0f), y0 = L::truncate(y0f);
  const I one = L::set(1);
  const bool clamp_u = t.clamp_u != 0, clamp_v = t.clamp_v != 0;
  const I c0 = texel_address<L>(x0, t.texture_width, clamp_u);
  const I c1 = texel_address<L>(L::add(x0, one), t.texture_width, clamp_u);
  const I width = L::set(t.texture_width);
  const I r0 = L::mul(texel_address<L>(y0, t.texture_height, clamp_v), width);
  const I r1 = L::mul(texel_address<L>(L::add(y0, one), t.texture_height, clamp_v), width);
  const I tl = L::gather(t.texels, L::add(r0, c0)), tr = L::gather(t.texels, L::add(r0, c1));
  const I bl = L::gather(t.texels, L::add(r1, c0)), br = L::gather(t.texels, L::add(r1, c1));
  // a * (256 - f) + b * f is a * 256 + (b - a) * f: the same integer with one multiply. Across
  // a row it runs in 16-bit halves, whose arithmetic wraps to the exact sum (at most 255 * 256).
  const I fu2 = L::bits_or(fu, L::left(fu, 16));
  const I pair = L::set(0x00FF00FF), round = L::set(32768), low = L::set(0xFFFF);
  I out = L::zero();
  for (int i = 0; i < 2; ++i) {
    const auto split = [&](I texels) { return L::bits_and(L::right(texels, 8 * i), pair); };
    const auto across = [&](I left, I right) {
      return L::add16(L::left16(left, 8), L::mul16(L::sub16(right, left), fu2));
    };
    const I top = across(split(tl), split(tr)), bottom = across(split(bl), split(br));
    for (int half = 0; half < 2; ++half) {
      const auto part = [&](I sum) { return half == 0 ? L::bits_and(sum, low) : L::right(sum, 16); };
      const I upper = part(top);
      const I sum = L::add(L::add(L::left(upper, 8), L::mul(L::sub(part(bottom), upper), fv)), round);
      out = L::bits_or(out, L::left(L::right(sum, 16), 8 * i + 16 * half));
    }
  }
  return out;
}

// A destination channel (0 red, 1 green, 2 blue) widened to 8 bits, as expand_color16 widens it.
template <class L, int Format>
typename L::I destination_channel(typename L::I d, int i) {
  using I = typename L::I;
  const auto five = [](I c) { return L::bits_or(L::left(c, 3), L::right(c, 2)); };
  const auto field = [&](int shift, int bits) { return L::bits_and(L::right(d, shift), L::set((1 << bits) - 1)); };
  if constexpr (Format == 3) {
    return byte_at<L>(d, 8 * i);
  } else if constexpr (Format == 0) {
    if (i == 1) {
      const I g = field(5, 6);
      return L::bits_or(L::left(g, 2), L::right(g, 4));
    }
    return five(field(i == 0 ? 0 : 11, 5));
  } else if constexpr (Format == 1) {
    return five(field(5 * i, 5));
  } else {
    return L::mul(field(4 * i, 4), L::set(17));
  }
}

// The colour in the target's format: 5650, 5551 (alpha 128 and above sets the top bit), 4444, 8888.
template <class L, int Format>
typename L::I pack(const typename L::I (&rgb)[3], typename L::I a) {
  using I = typename L::I;
  const auto at = [](I c, int drop, int shift) { return L::left(L::right(c, drop), shift); };
  if constexpr (Format == 0) {
    return L::bits_or(L::bits_or(at(rgb[0], 3, 0), at(rgb[1], 2, 5)), at(rgb[2], 3, 11));
  } else if constexpr (Format == 1) {
    const I top = L::bits_and(L::greater(a, L::set(127)), L::set(0x8000));
    return L::bits_or(L::bits_or(at(rgb[0], 3, 0), at(rgb[1], 3, 5)), L::bits_or(at(rgb[2], 3, 10), top));
  } else if constexpr (Format == 2) {
    return L::bits_or(L::bits_or(at(rgb[0], 4, 0), at(rgb[1], 4, 4)), L::bits_or(at(rgb[2], 4, 8), at(a, 4, 12)));
  } else {
    return L::bits_or(L::bits_or(rgb[0], L::left(rgb[1], 8)), L::bits_or(L::left(rgb[2], 16), L::left(a, 24)));
  }
}

template <class L, int Format>
typename L::I load_pixels(const kelprun::u8* colour) {
  if constexpr (Format == 3) return L::load_u32(colour);
  return L::load_u16(reinterpret_cast<const u16*>(colour));
}

// The write mask's bits from `packed`, the rest from `pixels`, in the live lanes only.
template <class L, int Format>
void store_live(kelprun::u8* colour, typename L::I pixels, typename L::I packed, u32 mask, typename L::I live) {
  const typename L::I keep = L::set(static_cast<int>(mask));
  const typename L::I stored = L::bits_or(L::and_not(keep, pixels), L::bits_and(packed, keep));
  const typename L::I out = L::select(pixels, stored, live);
  if constexpr (Format == 3) {
    L::store_u32(colour, out);
  } else {
    L::store_u16(reinterpret_cast<u16*>(colour), out);
  }
}

// One group from pixel x, with the row's weights at its pixels; `colour` and `depth` point at its first pixel
// (in the target, or in a copy for a row's last group); lanes at and above `lanes` are off.
template <class L, class Target>
void span_group(const DrawState& s, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2,
                const SpanRow& row, int x, typename L::F w0, typename L::F w1, int lanes, kelprun::u8* colour,
                u16* depth, LaneSums& sums) {
  using F = typename L::F;
  using I = typename L::I;
  constexpr int kFormat = Target::kFormat;
  I live = L::first(lanes);
  const F w2 = L::sub(L::sub(L::set(1.0f), w0), w1);
  const I z = row.constant_depth ? L::set(row.z) : clamp_depth<L>(weigh<L>(w0, w1, w2, v0.z, v1.z, v2.z));
  I stored_depth = L::zero();
  if (row.depth_test) {
    stored_depth = L::load_u16(depth);
    const I pass = compare<L>(s.tests.depth_function, z, stored_depth);
    sums.tested += static_cast<kelprun::u64>(L::count(L::and_not(pass, live)));
    live = L::bits_and(live, pass);
  }
  F a0 = w0, a1 = w1, a2 = w2;
  if (row.perspective) {
    const F sum = weigh<L>(w0, w1, w2, v0.q, v1.q, v2.q);
    const I nonzero = L::not_zero(sum);
    live = L::bits_and(live, nonzero);
    const F inv_sum = L::div(L::set(1.0f), L::select(L::set(1.0f), sum, nonzero));
    a0 = L::mul(L::mul(w0, L::set(v0.q)), inv_sum);
    a1 = L::mul(L::mul(w1, L::set(v1.q)), inv_sum);
    a2 = L::mul(L::mul(w2, L::set(v2.q)), inv_sum);
  }
  int count = L::count(live);
  if (count == 0) return;
  sums.tested += static_cast<kelprun::u64>(count);
  const bool clear = s.flags.clear != 0;
  const bool textured = !clear && has_texels(s);
  if (textured) sums.textured += static_cast<kelprun::u64>(count);
  I c[4];
  if (row.constant_colour) {
    c[0] = L::set(row.r), c[1] = L::set(row.g), c[2] = L::set(row.b), c[3] = L::set(row.a);
  } else {
    c[0] = clamp_channel<L>(weigh<L>(a0, a1, a2, v0.r, v1.r, v2.r));
    c[1] = clamp_channel<L>(weigh<L>(a0, a1, a2, v0.g, v1.g, v2.g));
    c[2] = clamp_channel<L>(weigh<L>(a0, a1, a2, v0.b, v1.b, v2.b));
    c[3] = clamp_channel<L>(weigh<L>(a0, a1, a2, v0.a, v1.a, v2.a));
  }
  const I pixels = load_pixels<L, kFormat>(colour);
  const u32 mask = Target::mask(s.flags.write_rgb != 0, s.flags.write_alpha != 0);
  if (clear) {
    // Clear mode: no tests, the depth written where the clear writes it, the colour stored.
    if (s.flags.depth_write != 0 && depth != nullptr) L::store_u16(depth, L::select(L::load_u16(depth), z, live));
    const I rgb[3] = {c[0], c[1], c[2]};
    store_live<L, kFormat>(colour, pixels, pack<L, kFormat>(rgb, c[3]), mask, live);
    sums.written += static_cast<kelprun::u64>(count);
    return;
  }
  if (textured) {
    F u, v;
    if (row.sprite) {
      const F centre = L::add(L::to_float(L::add(L::set(x), L::iota())), L::set(0.5f));
      u = L::add(L::mul(L::sub(centre, L::set(row.sprite_x0)), L::set(row.sprite_du)), L::set(row.sprite_u0));
      v = L::set(row.sprite_v);
    } else {
      u = weigh<L>(a0, a1, a2, v0.u, v1.u, v2.u);
      v = weigh<L>(a0, a1, a2, v0.v, v1.v, v2.v);
    }
    if (row.clamp_texture) {
      u = clamp_between<L>(u, row.u_low, row.u_high);
      v = clamp_between<L>(v, row.v_low, row.v_high);
    }
    u = texel_coordinate<L>(u);
    v = texel_coordinate<L>(v);
    const I texel = s.texture.bilinear == 0 ? sample_nearest<L>(s.texture, u, v) : sample_bilinear<L>(s.texture, u, v);
    for (int i = 0; i < 3; ++i) c[i] = div255<L>(times_byte<L>(byte_at<L>(texel, 8 * i), c[i]));
    if (s.function.texture_alpha != 0) c[3] = div255<L>(times_byte<L>(L::right(texel, 24), c[3]));
  }
  if (s.flags.alpha_test != 0) {
    const I masked = L::bits_and(c[3], L::set(s.tests.alpha_mask));
    live = L::bits_and(live, compare<L>(s.tests.alpha_function, masked, L::set(s.tests.alpha_reference)));
    count = L::count(live);
    if (count == 0) return;
  }
  if (row.depth_test && s.flags.depth_write != 0) L::store_u16(depth, L::select(stored_depth, z, live));
  I out[3] = {c[0], c[1], c[2]};
  if (s.flags.blend != 0) {
    // Source alpha times the source, plus the fixed colour or 255 - alpha times the destination.
    const bool fixed_destination = s.tests.blend_destination != 3;
    const int fixed_b[3] = {s.tests.fix_b_r, s.tests.fix_b_g, s.tests.fix_b_b};
    const I byte = L::set(0xFF);
    for (int i = 0; i < 3; ++i) {
      const I f = fixed_destination ? L::set(fixed_b[i]) : L::sub(byte, c[3]);
      const I wide = destination_channel<L, kFormat>(pixels, i);
      out[i] = L::min_unsigned(L::add(div255<L>(times_byte<L>(out[i], c[3])), div255<L>(times_byte<L>(wide, f))), byte);
    }
    sums.blended += static_cast<kelprun::u64>(count);
  }
  store_live<L, kFormat>(colour, pixels, pack<L, kFormat>(out, c[3]), mask, live);
  sums.written += static_cast<kelprun::u64>(count);
}

}  // namespace
}  // namespace talvok
