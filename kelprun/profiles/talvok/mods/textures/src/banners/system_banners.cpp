/*
 * Draws English banners at run time and hands them out in place of the game textures whose content
 * key and size match. Callers ask banners_active by size first, then banner_picture by key; the
 * latter also collects the two game textures that the network bar is made from. Each banner is
 * drawn once, from text coverage, game pixels or both, and kept in the shared state, so later
 * calls only look it up. A null answer leaves the game's own texture in use. The
 * TALVOK_SYSTEM_BANNERS switch gates both of those calls.
 */
#include "talvok/texture_mods/system_banners.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>

#include "kelprun/env.h"
#include "pictures/picture_arithmetic.h"
#include "talvok/canvas/canvas_text_state.h"

namespace talvok {

namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Every banner has this one size: 8 times a 256 x 64 texture in both directions, 4 times a 512 x
// 128 one. The sampling steps below (/ 8 and * 0.25) rest on these ratios and must change with
// them.
constexpr int kBannerWidth = 2048, kBannerHeight = 512;
constexpr int kFontWeight = 600;
// Tried in this order; the first face that opens is used for every line of the picture.
constexpr std::array<std::string_view, 3> kFaces = {"Segoe UI Semibold", "Segoe UI", "Arial"};

enum class Banner { save_words, save_warning, network_bar };

struct BannerRow {
  // A member pointer rather than a key value, so the constant table follows whatever keys the
  // state holds at the time of the call.
  u64 BannerKeys::*key;
  Banner banner;
  i32 width, height;
  const char* role;
};
constexpr BannerRow kBanners[] = {
    {&BannerKeys::save_words, Banner::save_words, 256, 64, "the save screens' words"},
    {&BannerKeys::save_warning, Banner::save_warning, 256, 64, "the save screens' warning"},
    {&BannerKeys::network_bar, Banner::network_bar, 512, 128, "the network screens' bar"},
};

// Rounding to the nearest whole number, halves away from zero.
int round_half_away(float v) { return static_cast<int>(std::lround(v)); }

// Colour k at opacity f laid over the colour.
Rgba lay_over(const Rgba& d, const std::array<float, 3>& k, float f) {
  // Ordinary "over" blending with straight alpha: g is what remains of the lower colour's opacity,
  // h the total. Half opacity over an opaque pixel gives g = 0.5 and h = 1, an even mix that stays
  // opaque. The colours are divided by h because they are not premultiplied; h = 0 is caught first
  // to avoid dividing by zero.
  const float g = (1 - f) * d[3] / 255, h = f + g;
  if (h <= 0) return {0, 0, 0, 0};
  return {(g * d[0] + f * k[0]) / h, (g * d[1] + f * k[1]) / h, (g * d[2] + f * k[2]) / h, h * 255};
}

// Red lies in the low byte and alpha in the high one; the shift by 24 leaves only alpha, so it
// needs no mask.
Rgba channels(u32 p) {
  return {static_cast<float>(p & 0xFF), static_cast<float>(p >> 8 & 0xFF), static_cast<float>(p >> 16 & 0xFF),
          static_cast<float>(p >> 24)};
}

float brightness(u32 p) {
  return static_cast<float>((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3.0f;
}

// Rows 10 to 44 of the warning painted over with each row's background colour, faded in
// over 6 pixels at both ends of columns 24 to 231.
void paint_over_words(std::vector<u32>& copy) {
  constexpr int kWidth = 256, kFirstColumn = 30, kSampled = 196, kPainted = 208, kPaintStart = 24;
  for (int y = 10; y <= 44; ++y) {
    u32* row = copy.data() + y * kWidth;
    std::array<float, kSampled> light;
    // Brightness is taken from columns 30 to 225, inside the painted span.
    for (int i = 0; i < kSampled; ++i) light[i] = brightness(row[kFirstColumn + i]);
    // A copy is partly sorted because light must stay in column order for the loop below. Index 58
    // of the 196 values is the 30th percentile, taken as the background's brightness, which
    // brighter words do not shift while they cover less than about 70 percent of the row.
    std::array<float, kSampled> sorted = light;
    std::nth_element(sorted.begin(), sorted.begin() + kSampled * 3 / 10, sorted.end());
    const float o = sorted[kSampled * 3 / 10];
    Rgba sum{0, 0, 0, 0};
    int count = 0;
    for (int i = 0; i < kSampled; ++i) {
      // Only pixels within 10 of that brightness enter the average, which keeps the words' own
      // colour out of it.
      if (std::abs(light[i] - o) > 10) continue;
      const Rgba c = channels(row[kFirstColumn + i]);
      for (int ch = 0; ch < 4; ++ch) sum[ch] += c[ch];
      ++count;
    }
    if (count == 0) continue;
    for (float& ch : sum) ch /= static_cast<float>(count);
    for (int k = 0; k < kPainted; ++k) {
      // The weight is 0 at k = 0 and 207, 0.5 at k = 3 and 1 from k = 6 to 201, so the patch
      // leaves no hard edge at its sides.
      const float w = std::min({1.0f, static_cast<float>(k) / 6, static_cast<float>(kPainted - 1 - k) / 6});
      const Rgba old = channels(row[kPaintStart + k]);
      Rgba mixed;
      for (int ch = 0; ch < 4; ++ch) mixed[ch] = (sum[ch] - old[ch]) * w + old[ch];
      row[kPaintStart + k] = pack_rgba(mixed);
    }
  }
}

const BannerRow* banner_row(u64 key, i32 width, i32 height) {
  const BannerKeys& keys = system_banners().keys;
  for (const BannerRow& row : kBanners) {
    if (keys.*row.key == key && row.width == width && row.height == height) return &row;
  }
  return nullptr;
}

// Reads the variable once and remembers the answer. Unset or empty means on; only a leading "0"
// turns the banners off, so "off" leaves them on.
bool read_switch() {
  SystemBannersState& s = system_banners();
  if (!s.switch_read) {
    s.switch_read = true;
    const std::optional<std::string_view> value = kelprun::env_value("TALVOK_SYSTEM_BANNERS");
    s.on = !(value && !value->empty() && value->front() == '0');
  }
  return s.on;
}

// The first copy seen stays. The pixels are copied because the banner may be made in a much later
// call; the caller has already checked that the size matches count.
void keep_source(std::vector<u32>& source, const u32* pixels, std::size_t count) {
  if (source.empty()) source.assign(pixels, pixels + count);
}

}  // namespace

SystemBannersState& system_banners() {
  static SystemBannersState state;
  return state;
}

// Frees the made pictures, so pointers from banner_picture end here. The keys return to their
// defaults and the switch is read again.
void reset_system_banners() { system_banners() = SystemBannersState{}; }

bool is_network_words_picture(u64 key) { return key == system_banners().keys.network_bar; }
bool is_save_screen_picture(u64 key) {
  const BannerKeys& keys = system_banners().keys;
  return key == keys.save_words || key == keys.save_warning;
}

bool banners_active(i32 width, i32 height) {
  if (!read_switch()) return false;
  const SystemBannersState& s = system_banners();
  if ((width == 256 && height == 64) || (width == 512 && height == 128)) return true;
  // The source sizes matter only until their pixels are kept; after that such textures are turned
  // away by size alone.
  if (width == 256 && height == 256) return s.glow_source.empty();
  if (width == 512 && height == 64) return s.bar_source.empty();
  return false;
}

const RgbaPicture* banner_picture(u64 key, const u32* pixels, i32 width, i32 height) {
  if (!read_switch() || pixels == nullptr) return nullptr;
  SystemBannersState& s = system_banners();
  // The sources are matched before the banner table because they have no row in it: they are
  // stored and still shown as the game has them.
  if (key == s.keys.bar_source && width == 512 && height == 64) {
    keep_source(s.bar_source, pixels, 512 * 64);
    return nullptr;
  }
  if (key == s.keys.glow_source && width == 256 && height == 256) {
    keep_source(s.glow_source, pixels, 256 * 256);
    return nullptr;
  }
  const BannerRow* row = banner_row(key, width, height);
  if (row == nullptr) return nullptr;
  if (const auto made = s.made.find(key); made != s.made.end()) {
    // An empty entry records a failed drawing, so the fonts are not tried, nor the message logged,
    // on each call.
    return made->second.pixels.empty() ? nullptr : &made->second;
  }
  // Returns without recording anything in made, so the bar is tried again on a later call once
  // both sources have been seen.
  if (row->banner == Banner::network_bar && (s.bar_source.empty() || s.glow_source.empty())) return nullptr;
  RgbaPicture picture = row->banner == Banner::save_words     ? save_words_banner()
                        : row->banner == Banner::save_warning ? save_warning_banner(pixels)
                                                              : network_bar_banner(s.bar_source, s.glow_source);
  std::cout << "[banners] " << row->role;
  if (picture.pixels.empty()) std::cout << ": no font to draw with; the game's own\n";
  else std::cout << " made, " << picture.width << "x" << picture.height << "\n";
  // The map does not move its elements when it grows, so the returned pointer outlasts later
  // insertions.
  const RgbaPicture& kept = s.made.emplace(key, std::move(picture)).first->second;
  return kept.pixels.empty() ? nullptr : &kept;
}

std::vector<u8> banner_text_picture(int width, int height, const std::vector<BannerLine>& lines, int size) {
  TextRasterizer* rasterizer = canvas_text_rasterizer();
  if (rasterizer == nullptr || width <= 0 || height <= 0) return {};
  std::optional<TextFont> font;
  for (std::string_view face : kFaces) {
    if ((font = rasterizer->open_font(face, size, kFontWeight))) break;
  }
  if (!font) return {};
  std::vector<u8> coverage(static_cast<std::size_t>(width) * height, 0);
  const CoverageView view{coverage.data(), width, height};
  const int ascent = rasterizer->ascent(*font);
  for (const BannerLine& line : lines) {
    // The line's middle at (x, y): centred on x, its baseline 0.35 of the size below y.
    const int left = round_half_away(line.x) - rasterizer->measure(*font, line.text) / 2;
    // With size 100 and y = 56 the baseline falls at 91. The renderer is given the top of the
    // line, hence the ascent subtracted below.
    const int baseline = round_half_away(line.y + 0.35f * static_cast<float>(size));
    rasterizer->render(*font, line.text, left, baseline - ascent, view);
  }
  return coverage;
}

std::vector<u8> banner_word_picture(const std::string& text, int size, int& width, int& height) {
  // One size of width per character plus two spare: "AB" at size 10 gives 40 x 20. Both outputs
  // are set even when the result is empty.
  width = size * (static_cast<int>(text.size()) + 2);
  height = 2 * size;
  std::u16string wide;
  // Going through u8 keeps a char above 127 from being sign-extended into a wrong 16-bit unit.
  for (const char c : text) wide.push_back(static_cast<char16_t>(static_cast<u8>(c)));
  return banner_text_picture(width, height,
                             {{wide, static_cast<float>(width) / 2, static_cast<float>(height) / 2}}, size);
}

RgbaPicture save_words_banner() {
  const std::vector<u8> text = banner_text_picture(
      kBannerWidth, kBannerHeight,
      {{u"NOW SAVING...", 1024, 56}, {u"NOW LOADING...", 1024, 184}, {u"CHECKING MEDIA...", 1024, 304}}, 100);
  if (text.empty()) return {};
  RgbaPicture picture{kBannerWidth, kBannerHeight, std::vector<u32>(text.size())};
  // Coverage becomes alpha over one constant grey, so the edges fade by opacity and not by colour.
  for (std::size_t i = 0; i < text.size(); ++i) picture.pixels[i] = static_cast<u32>(text[i]) << 24 | 0x868284u;
  return picture;
}

RgbaPicture save_warning_banner(const u32* pixels) {
  // The game's pixels are const, so the words are painted over in a copy. The new lines, at 156
  // and 292, fall on source rows 19.5 and 36.5, within the painted rows 10 to 44.
  std::vector<u32> copy(pixels, pixels + 256 * 64);
  paint_over_words(copy);
  const std::vector<u8> text = banner_text_picture(
      kBannerWidth, kBannerHeight, {{u"Do not close the game or", 1024, 156}, {u"turn off your PC.", 1024, 292}}, 92);
  if (text.empty()) return {};
  std::vector<float> shadow(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) shadow[i] = static_cast<float>(text[i]) / 255;
  box_blur(shadow, kBannerWidth, kBannerHeight, 6);
  RgbaPicture picture{kBannerWidth, kBannerHeight, std::vector<u32>(text.size())};
  for (int y = 0; y < kBannerHeight; ++y) {
    for (int x = 0; x < kBannerWidth; ++x) {
      // Adding 0.5 samples at pixel centres; without it the enlarged background would shift by
      // half an output pixel.
      Rgba d = sample_bilinear(copy.data(), 256, 64, (static_cast<float>(x) + 0.5f) / 8, (static_cast<float>(y) + 0.5f) / 8);
      // The shadow is the blurred text moved 4 pixels right and down, so the first 4 rows and
      // columns have none to read. It is skipped where the background is fully transparent, and
      // laid before the text so that the letters stay on top.
      if (d[3] > 0 && x >= 4 && y >= 4) {
        const float f = std::min(shadow[static_cast<std::size_t>(y - 4) * kBannerWidth + (x - 4)] * 1.4f, 0.85f);
        if (f > 0) d = lay_over(d, {20, 8, 24}, f);
      }
      const float t = static_cast<float>(text[static_cast<std::size_t>(y) * kBannerWidth + x]) / 255;
      if (t > 0) d = lay_over(d, {250, 246, 252}, t);
      picture.pixels[static_cast<std::size_t>(y) * kBannerWidth + x] = pack_rgba(d);
    }
  }
  return picture;
}

RgbaPicture network_bar_banner(const std::vector<u32>& bar, const std::vector<u32>& glow) {
  RgbaPicture picture{kBannerWidth, kBannerHeight, std::vector<u32>(static_cast<std::size_t>(kBannerWidth) * kBannerHeight, 0)};
  for (int j = 0; j < kBannerHeight; ++j) {
    const float c = (static_cast<float>(j) + 0.5f) * 0.25f;
    // Only output rows 80 to 431 are drawn; the rest keep the zero fill and stay transparent.
    if (c < 20 || c >= 108) continue;
    const float e = (c - 20) / 88;
    for (int k = 0; k < kBannerWidth; ++k) {
      const float d = (static_cast<float>(k) + 0.5f) * 0.25f;
      // Texture columns 21 to 485 take source columns 50 to 462. The columns beyond follow the
      // same slope, reaching about 31.5 and 485.9, still inside the 512 wide source.
      Rgba colour = sample_bilinear(bar.data(), 512, 64, (d - 21) / 464 * 412 + 50, e * 64);
      for (const bool mirrored : {false, true}) {
        // The glow covers columns 60 to 172 and, flipped, 340 to 452, which mirror each other
        // about the middle at 256.
        const float x0 = mirrored ? 340.0f : 60.0f;
        float o = (d - x0) / 112 * 256;
        if (mirrored) o = 256 - o;
        if (o < 0 || o >= 256 || e * 256 < 0 || e * 256 >= 256) continue;
        const Rgba g = sample_bilinear(glow.data(), 256, 256, o, e * 256);
        // The glow is added, not blended: 200 plus 0.45 x 200 would be 290 and is capped at 255.
        // Alpha is left alone.
        for (int ch = 0; ch < 3; ++ch) colour[ch] = std::min(255.0f, colour[ch] + 0.45f * g[ch]);
      }
      colour[3] *= 0.94f;
      picture.pixels[static_cast<std::size_t>(j) * kBannerWidth + k] = pack_rgba(colour);
    }
  }
  return picture;
}

// Works in place, row by row and then column by column; step is the distance between neighbours, 1
// along a row and w down a column.
void box_blur(std::vector<float>& values, int w, int h, int radius) {
  std::vector<float> line;
  const auto blur_line = [&](float* first, int count, int step) {
    line.assign(static_cast<std::size_t>(count), 0);
    // The line is copied first because the window still needs old values after their places have
    // been overwritten.
    for (int i = 0; i < count; ++i) line[i] = first[static_cast<std::size_t>(i) * step];
    // A running sum over the window, the edges repeated.
    const auto at = [&](int i) { return line[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int i = 0; i < count; ++i) {
      first[static_cast<std::size_t>(i) * step] = static_cast<float>(sum) * scale;
      // Slides the window by one value, so the cost does not grow with the radius. For 3, 0, 0 and
      // radius 1 the sums are 6, 3, 0 and the results 2, 1, 0.
      sum += at(i + radius + 1) - at(i - radius);
    }
  };
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) blur_line(values.data() + static_cast<std::size_t>(y) * w, w, 1);
    for (int x = 0; x < w; ++x) blur_line(values.data() + x, h, w);
  }
}

}  // namespace talvok
