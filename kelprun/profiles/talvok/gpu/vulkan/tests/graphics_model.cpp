/*
 * Works out on the CPU, in doubles, how a picture looks once presented: it is resampled to the
 * shown size, then sharpened, given glow and occlusion, and graded, in that order. model_present
 * drives this and calls model_bloom for the glow image when the effect is on. Its result is a low
 * and a high colour per pixel, because the glow sample and the occlusion taps near texel edges are
 * allowed some slack.
 */
#include "graphics_model.h"

#include <algorithm>
#include <cmath>

namespace talvok::test_model {

namespace {

// The glow image keeps this size whatever the picture's: at 480 x 272, one glow pixel covers 2 x 2
// texels.
constexpr int kBloomW = 240;
constexpr int kBloomH = 136;

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
Rgb operator/(Rgb a, Rgb b) { return {a.r / b.r, a.g / b.g, a.b / b.b}; }
Rgb all(double k) { return {k, k, k}; }
template <typename F>
Rgb each(Rgb a, F f) {
  return {f(a.r), f(a.g), f(a.b)};
}
Rgb clamp01(Rgb a) {
  return each(a, [](double v) { return std::clamp(v, 0.0, 1.0); });
}
Rgb mix(Rgb a, Rgb b, double t) { return a + (b - a) * t; }
Rgb mix(Rgb a, Rgb b, Rgb t) { return a + (b - a) * t; }
Rgb min(Rgb a, Rgb b) { return {std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b)}; }
Rgb max(Rgb a, Rgb b) { return {std::max(a.r, b.r), std::max(a.g, b.g), std::max(a.b, b.b)}; }
double luma(Rgb c) { return c.r * 0.299 + c.g * 0.587 + c.b * 0.114; }
// The factor is 0.333 and not 1/3, so white gives 0.999; the curves built on this value carry that
// small offset.
double third(Rgb c) { return (c.r + c.g + c.b) * 0.333; }
double largest(Rgb c) { return std::max({c.r, c.g, c.b}); }
double smoothstep(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

struct Image {
  int width;
  int height;
  // Only a reference is held, so the vector must outlive the Image and a temporary must not be
  // passed.
  const std::vector<Rgb>& pixels;
  Rgb at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  // Linear sampling at a position in texels, clamped to the edge.
  Rgb linear(double px, double py) const {
    // Texel centres lie at halves: position 1.5 reads texel 1 alone, and 2.0 blends texels 1 and 2
    // equally.
    const double x = px - 0.5, y = py - 0.5;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    return mix(mix(at(x0, y0), at(x0 + 1, y0), fx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
  }
};

// Rounds as an 8-bit target would store the value: 0.5 becomes 128/255.
Rgb stored8(Rgb c) {
  return each(clamp01(c), [](double v) { return std::round(v * 255) / 255; });
}

// The factor 6.75 makes each weight peak at 1: the blue tint at k = 1/3 and the warm one at k =
// 2/3. Both weights are 0 at k = 0 and k = 1, so the two ends stay untinted.
Rgb split_tone(double k) {
  return Rgb{-0.3, -0.02, 0.42} * (6.75 * k * (1 - k) * (1 - k)) + Rgb{0.4, 0.14, -0.3} * (6.75 * k * k * (1 - k));
}

struct Neighbours {
  Rgb n, s, e, w;
};

Rgb sharpened(Rgb c, const Neighbours& around, double strength) {
  const Rgb n = around.n, s = around.s, e = around.e, w = around.w;
  const Rgb low = min(c, min(min(n, s), min(e, w)));
  const Rgb high = max(c, max(max(n, s), max(e, w)));
  // The weight shrinks as the neighbourhood nears black or white, where sharpening would clip. The
  // 0.0001 avoids a division by zero on pure black.
  const Rgb amp = each(min(low, all(1) - high) / max(high, all(0.0001)),
                       [](double v) { return std::sqrt(std::clamp(v, 0.0, 1.0)); });
  // Runs from -1/8 at strength 0 to -1/5 at strength 1, so the divisor below stays at 0.2 or more.
  // A flat area comes out unchanged.
  const Rgb weight = amp * (-1 / (8 + (5 - 8) * strength));
  return clamp01((c + (n + s + e + w) * weight) / (all(1) + weight * 4));
}

Rgb enhanced(Rgb c, Rgb tuning) {
  const double contrast = tuning.r;
  Rgb g = clamp01(mix(all(luma(c)), c, 1 + tuning.g * 0.55));
  // Blends halfway towards an S-curve at full contrast: 0.25 has a curve value of 0.156 and
  // becomes about 0.203.
  g = g + (g * g * (all(3) - g * 2) - g) * (contrast * 0.5);
  const double toe = contrast * 0.03;
  // Values up to the toe go to 0, and the division keeps 1 at 1.
  g = each(g, [toe](double v) { return std::max(v - toe, 0.0) / (1 - toe); });
  const double highlight = smoothstep(0.55, 1.0, luma(g)) * 0.16 * contrast;
  return clamp01(g + (all(1) - g) * highlight + split_tone(third(g)) * (tuning.b * 0.035));
}

Rgb vsqk_grade(Rgb c, double place_x, double place_y, kelprun::u32 px, kelprun::u32 py, kelprun::u32 seed, bool light,
               Rgb tuning) {
  Rgb g = c;
  // A light frame skips all the colour work and gets only the grain and a weaker vignette.
  if (!light) {
    const double l = luma(c);
    const double red = std::clamp((c.r - std::max(c.g, c.b)) * 2.5, 0.0, 1.0);
    const double middle = std::clamp(1 - std::abs(l - 0.5) * 1.8, 0.0, 1.0);
    // Colour mostly fades to grey, except red: a red channel 0.4 above the other two counts fully
    // and keeps at least 0.67 of its saturation.
    g = mix(all(l), c, std::min(0.12 + 0.55 * red + tuning.g * 0.32 * middle, 1.0));
    g = each(g, [](double v) { return std::clamp((v - 0.05) / 0.92, 0.0, 1.0); });
    g = each(g, [](double v) { return 0.35 * v * v * (3 - 2 * v) + 0.65 * std::pow(v, 1.25); });
    const double t = third(g);
    const double s = t * t * (3 - 2 * t);
    // One factor scales all three channels, which keeps their ratios until the clamp. With t =
    // 0.25 and full contrast it is about 0.775.
    g = clamp01(g * (1 + (s / std::max(t, 0.0001) - 1) * tuning.r * 0.6));
    g = g * mix(all(1), Rgb{0.945, 0.933, 0.902}, g);
    g = clamp01(g + split_tone(third(g)) * (tuning.b * 0.07));
  }
  // Halving the coordinates gives 2 x 2 pixel blocks the same grain. The hash depends on unsigned
  // 32-bit wrap-around, so the types must stay as they are.
  kelprun::u32 h = (px / 2) * 1973u + (py / 2) * 9277u + seed * 26699u;
  h = (h ^ (h >> 13)) * 0x4BF19F61u;
  h = h ^ (h >> 16);
  const double n = static_cast<double>(h & 0xFFFF) / 65535 - 0.5;
  const double m = third(g);
  // Grain is strongest in the midtones, at most 0.035 either way, and falls to about a third of
  // that at black and white.
  g = g + all(n * 0.07 * (0.35 + 2.6 * m * (1 - m)));
  // The centre keeps its full brightness; a corner is scaled to about 0.53, or 0.79 on a light
  // frame.
  const double dx = place_x - 0.5, dy = (place_y - 0.5) * 0.82;
  const double r = std::clamp(std::sqrt(dx * dx + dy * dy) * 1.45, 0.0, 1.0);
  return clamp01(g * (1 - (light ? 0.25 : 0.55) * std::pow(r, 2.4)));
}

// The occlusion sum's lowest and highest values over the texels a tap on an edge may read.
struct Occlusion {
  double low = 0;
  double high = 0;
  bool depth = true;  // false: the pixel has no depth
};

// At the picture position (ax, ay), for the window pixel (x, y).
Occlusion occlusion_at(const PresentInput& in, double ax, double ay, int x, int y) {
  const auto depth = [&](int tx, int ty) {
    tx = std::clamp(tx, 0, in.width - 1);
    ty = std::clamp(ty, 0, in.height - 1);
    return in.depth[static_cast<std::size_t>(ty) * static_cast<std::size_t>(in.width) + static_cast<std::size_t>(tx)];
  };
  const int tx = static_cast<int>(std::floor(ax)), ty = static_cast<int>(std::floor(ay));
  const double d = depth(tx, ty);
  // A depth below 1 counts as none, and the false flag makes model_present skip the darkening.
  if (d < 1) return {0, 0, false};
  const double east = depth(tx + 1, ty) - d, west = d - depth(tx - 1, ty);
  const double south = depth(tx, ty + 1) - d, north = d - depth(tx, ty - 1);
  // Takes the smaller step of the two sides, so at an outline the slope follows the pixel's own
  // surface and not the jump to another one.
  const double slope_x = std::abs(east) < std::abs(west) ? east : west;
  const double slope_y = std::abs(south) < std::abs(north) ? south : north;
  const double scale = in.width / 480.0;
  const kelprun::u32 h = (static_cast<kelprun::u32>(x) * 1973u + static_cast<kelprun::u32>(y) * 9277u) * 0x9E3779B1u;
  const double turn = static_cast<double>(h >> 16) / 65535 * 6.2831855;
  // The texels either side of a coordinate that lies this close to a texel edge.
  constexpr double kEdge = 4e-3;
  const auto candidates = [](double p, int out[2]) {
    const double f = p - std::floor(p);
    out[0] = static_cast<int>(std::floor(p));
    // Rounding may land such a coordinate on either side, so both texels are tried: 7.998 gives 7
    // and 8, 7.001 gives 7 and 6, and 7.5 gives 7 twice.
    out[1] = f < kEdge ? out[0] - 1 : f > 1 - kEdge ? out[0] + 1 : out[0];
  };
  Occlusion o;
  for (int i = 0; i < 12; ++i) {
    const double a = turn + i * 2.3999631;
    // The taps spiral outwards from 1.5 to 11.4 texels at a width of 480, and twice as far at 960.
    const double r = (1.5 + 0.9 * i) * scale;
    const double ox = std::cos(a) * r, oy = std::sin(a) * r;
    int cx[2], cy[2];
    candidates(ax + ox, cx);
    candidates(ay + oy, cy);
    double low = 2, high = -1;
    for (const int tx : cx) {
      for (const int ty : cy) {
        // Measures the tap against the pixel's own sloped plane, so a tilted flat surface does not
        // shade itself. A difference of 33 counts half, and beyond 1500 it counts nothing.
        const double nearer = depth(tx, ty) - (d + slope_x * ox + slope_y * oy);
        const double v = smoothstep(6, 60, nearer) * (1 - smoothstep(600, 1500, nearer));
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    o.low += low;
    o.high += high;
  }
  return o;
}

}  // namespace

std::vector<Rgb> model_bloom(const PresentInput& in) {
  const Image picture{in.width, in.height, in.picture};
  std::vector<Rgb> images[2];
  images[0].resize(kBloomW * kBloomH);
  images[1].resize(kBloomW * kBloomH);
  const double fx = in.width / 240.0, fy = in.height / 136.0;
  for (int by = 0; by < kBloomH; ++by) {
    for (int bx = 0; bx < kBloomW; ++bx) {
      const double ax = (bx + 0.5) / kBloomW * in.width, ay = (by + 0.5) / kBloomH * in.height;
      const Rgb middle = (picture.linear(ax - 0.25 * fx, ay - 0.25 * fy) + picture.linear(ax + 0.25 * fx, ay - 0.25 * fy) +
                          picture.linear(ax - 0.25 * fx, ay + 0.25 * fy) + picture.linear(ax + 0.25 * fx, ay + 0.25 * fy)) *
                         0.25;
      Rgb around;
      for (int i = 0; i < 8; ++i) {
        const double a = i * 0.785398;
        around = around + picture.linear(ax + fx * std::cos(a) * 5, ay + fy * std::sin(a) * 5);
      }
      around = around * 0.125;
      const double peak = largest(middle);
      // A spot must stand out to glow: with surroundings at 0.2, a peak of 0.91 passes half, while
      // surroundings of 0.9 put the level at 1.15, out of reach.
      const double level = std::max(0.85, largest(around) + 0.25);
      images[0][static_cast<std::size_t>(by) * kBloomW + static_cast<std::size_t>(bx)] =
          stored8(middle * smoothstep(level, level + 0.12, peak));
    }
  }
  constexpr double kSteps[4][2] = {{1, 0}, {0, 1}, {2.5, 0}, {0, 2.5}};
  for (int pass = 0; pass < 4; ++pass) {
    // The passes alternate between the two images, so none reads what it writes. The fourth writes
    // images[0], which is returned; an odd number of passes would leave the result in the other
    // one.
    const int target = (pass + 1) % 2;
    const Image source{kBloomW, kBloomH, images[1 - target]};
    const double sx = kSteps[pass][0], sy = kSteps[pass][1];
    for (int by = 0; by < kBloomH; ++by) {
      for (int bx = 0; bx < kBloomW; ++bx) {
        const double ax = bx + 0.5, ay = by + 0.5;
        // The weights add up to 1, so brightness is kept. At a step of 1, the fractional offsets
        // make a linear sample cover two texels.
        const Rgb c = source.linear(ax, ay) * 0.227027 +
                      (source.linear(ax + 1.3846154 * sx, ay + 1.3846154 * sy) +
                       source.linear(ax - 1.3846154 * sx, ay - 1.3846154 * sy)) *
                          0.3162162 +
                      (source.linear(ax + 3.2307692 * sx, ay + 3.2307692 * sy) +
                       source.linear(ax - 3.2307692 * sx, ay - 3.2307692 * sy)) *
                          0.0702703;
        images[target][static_cast<std::size_t>(by) * kBloomW + static_cast<std::size_t>(bx)] = stored8(c);
      }
    }
  }
  return images[0];
}

std::vector<PixelRange> model_present(const PresentInput& in) {
  const Image picture{in.width, in.height, in.picture};
  const int dw = in.shown_width != 0 ? in.shown_width : in.width;
  const int dh = in.shown_height != 0 ? in.shown_height : in.height;
  // The width alone decides between repeating texels and averaging, even when the height scales
  // differently.
  const bool repeat = in.width <= dw;
  const double footprint_x = static_cast<double>(in.width) / dw, footprint_y = static_cast<double>(in.height) / dh;
  // Half the shrink factor rounded up, at most 4: a width of 1920 shown at 480 takes 2 x 2 taps.
  const int taps = std::clamp((in.width + 2 * dw - 1) / (2 * dw), 1, 4);
  const bool passes = in.grade == 1 || in.grade == 3;
  std::vector<Rgb> bloom;
  if (passes && (in.effects & 2) != 0) bloom = model_bloom(in);
  const Image glow{kBloomW, kBloomH, bloom};
  const Rgb tuning{in.contrast, in.saturation, in.warmth};
  std::vector<PixelRange> out(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh));
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      const double ax = (x + 0.5) * footprint_x, ay = (y + 0.5) * footprint_y;
      // Integer arithmetic finds the texel under the pixel's centre without rounding doubt: at 480
      // shown as 960, x = 3 gives 3360 / 1920, texel 1.
      const int tx = std::clamp(((2 * x + 1) * in.width) / (2 * dw), 0, in.width - 1);
      const int ty = std::clamp(((2 * y + 1) * in.height) / (2 * dh), 0, in.height - 1);
      Rgb c;
      if (repeat) {
        c = picture.at(tx, ty);
      } else {
        for (int i = 0; i < taps; ++i) {
          for (int j = 0; j < taps; ++j) {
            c = c + picture.linear(ax + ((i + 0.5) / taps - 0.5) * footprint_x, ay + ((j + 0.5) / taps - 0.5) * footprint_y);
          }
        }
        c = c * (1.0 / (taps * taps));
      }
      Occlusion occlusion{0, 0, false};
      Rgb glow_low, glow_high;  // the glow's sample, within one stored step either way
      bool glowing = false;
      if (passes) {
        if ((in.effects & 1) != 0) {
          // Neighbours are one texel away when texels repeat, but one window pixel away when the
          // picture is shrunk.
          const Neighbours n = repeat ? Neighbours{picture.at(tx, ty - 1), picture.at(tx, ty + 1), picture.at(tx + 1, ty),
                                                   picture.at(tx - 1, ty)}
                                      : Neighbours{picture.linear(ax, ay - footprint_y), picture.linear(ax, ay + footprint_y),
                                                   picture.linear(ax + footprint_x, ay), picture.linear(ax - footprint_x, ay)};
          c = sharpened(c, n, in.sharpen);
        }
        if ((in.effects & 2) != 0) {
          const Rgb g = glow.linear((x + 0.5) / dw * kBloomW, (y + 0.5) / dh * kBloomH);
          glow_low = clamp01(g - all(1 / 255.0));
          glow_high = clamp01(g + all(1 / 255.0));
          glowing = true;
        }
        if ((in.effects & 4) != 0 && !in.depth.empty()) occlusion = occlusion_at(in, ax, ay, x, y);
      }
      const auto finish = [&](const Rgb& glow_sample, double occluded) {
        Rgb rgb = c;
        // A screen blend, which cannot pass 1: a scaled glow of 0.6 over 0.5 gives 0.8.
        if (glowing) rgb = all(1) - (all(1) - rgb) * (all(1) - clamp01(glow_sample * (in.bloom * 1.5)));
        // Divides by the 12 taps of occlusion_at; with all of them blocked at full strength, 0.45
        // of the light is left.
        if (occlusion.depth) rgb = rgb * (1 - 0.55 * in.occlusion * occluded / 12);
        if (in.grade == 3) {
          rgb = enhanced(rgb, tuning);
        } else if (in.grade != 0) {
          rgb = vsqk_grade(rgb, (x + 0.5) / dw, (y + 0.5) / dh, static_cast<kelprun::u32>(x), static_cast<kelprun::u32>(y),
                           in.seed, in.grade == 2, in.grade == 1 ? tuning : Rgb{});
        }
        return rgb;
      };
      // The grades are not monotonic in every channel: the range spans each corner.
      PixelRange range{all(2), all(-1)};
      // Without glow or usable depth the corners coincide, and low equals high.
      for (const Rgb& g : {glow_low, glow_high}) {
        for (const double o : {occlusion.low, occlusion.high}) {
          const Rgb v = finish(g, o);
          range.low = min(range.low, v);
          range.high = max(range.high, v);
        }
      }
      out[static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) + static_cast<std::size_t>(x)] = range;
    }
  }
  return out;
}

}  // namespace talvok::test_model
