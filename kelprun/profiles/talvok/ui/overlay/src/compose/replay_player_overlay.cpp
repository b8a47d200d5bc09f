#include "talvok/overlay/replay_player_overlay.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "compose/replay_banner.h"
#include "talvok/canvas/canvas.h"
#include "talvok/canvas/pixel_lanes.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/font/host_text.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pictures/menu_panels.h"

namespace talvok {
namespace {

constexpr u32 kTextColour = 0xFFF4F0E0;

// The last picture scaled to the layer, for the signature of what it shows.
struct ReplayOverlayCache {
  std::string signature;
  std::vector<u32> scaled;  // premultiplied, width x height
  // The runs of words with something in them (first word, count), so that a frame's blend
  // visits only those.
  std::vector<std::pair<std::size_t, std::size_t>> runs;
};

ReplayOverlayCache& cache() {
  // Process-wide: the picture kept between frames while the message stands.
  static ReplayOverlayCache c;
  return c;
}

kelprun::i64 now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void draw_message(Canvas& canvas, const std::string& message) {
  const int w = text_width(message);
  const float k = std::clamp(432.0f / static_cast<float>(std::max(w, 1)), 0.55f, 1.0f);
  const int panel = static_cast<int>(static_cast<float>(w) * k + 0.5f) + 24;
  draw_menu_panel(canvas, (480 - panel) / 2, 34, panel, 22);
  if (k == 1.0f) {
    text(canvas, 240 - w / 2, 37, message, kTextColour, true);
  } else {
    const int lift = static_cast<int>(static_cast<float>(pgf_text_height()) * (1 - k) / 2);
    text_scaled(canvas, (480 - panel) / 2 + 12, 37 + lift, message, kTextColour, k, true);
  }
}

// What one frame of the overlay shows; nothing when none of its pieces is on.
struct OverlayShown {
  bool replay = false;  // the player's banner (states 2 to 5)
  ReplayBannerLines banner;
  bool save_hint = false;
  bool message = false;
  std::string message_text;

  bool any() const { return replay || save_hint || message; }
  std::string signature(int width, int height) const {
    std::string s;
    s += replay ? 'r' : '-';
    s += save_hint ? 's' : '-';
    s += message ? 'm' : '-';
    if (replay) s += banner.line + "|" + std::to_string(banner.bar_filled) + "|" + banner.end_hint + "|" + banner.pause_hint;
    if (message) s += "|" + message_text;
    return s + "|" + std::to_string(width) + "x" + std::to_string(height);
  }
};

OverlayShown gather() {
  OverlayShown shown;
  const auto& hook = host_feature_hooks().replay_banner;
  const ReplayBanner banner = hook ? hook() : ReplayBanner{};
  shown.replay = banner.state >= 2 && banner.state <= 5;
  if (shown.replay) shown.banner = replay_banner_lines(banner);
  shown.save_hint = banner.save_offered && !banner.saved;
  shown.message = timed_message_showing(now_ns());
  if (shown.message) shown.message_text = live_switches().timed_message;
  return shown;
}

void rebuild(const OverlayShown& shown, int width, int height) {
  Canvas canvas;
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0u);
  if (shown.replay) draw_replay_banner(canvas, shown.banner);
  if (shown.save_hint) draw_save_hint(canvas);
  if (shown.message) draw_message(canvas, shown.message_text);
  std::vector<u32>& scaled = cache().scaled;
  scaled.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    const u32* row = canvas.pixels.data() + static_cast<std::size_t>(y * 272 / height) * Canvas::kWidth;
    for (int x = 0; x < width; ++x) {
      const u32 c = row[x * 480 / width], a = c >> 24;
      if (a == 0) continue;
      u32 out = a << 24;
      for (int shift = 0; shift <= 16; shift += 8) out |= (c >> shift & 0xFF) * a / 255 << shift;
      scaled[static_cast<std::size_t>(y) * width + x] = out;
    }
  }
  auto& runs = cache().runs;
  runs.clear();
  for (std::size_t i = 0; i < scaled.size();) {
    if (scaled[i] >> 24 == 0) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < scaled.size() && scaled[i] >> 24 != 0) ++i;
    runs.emplace_back(start, i - start);
  }
}

// M over P by the layer's rule; a clear P (0) gives M itself.
u32 blend_over(u32 p, u32 m) {
  const u32 k = 255 - (m >> 24);
  const u32 a = std::min(255u, (m >> 24) + (p >> 24) * k / 255);
  const u32 r = std::min(255u, (p >> 16 & 0xFF) * k / 255 + (m >> 16 & 0xFF));
  const u32 g = std::min(255u, (p >> 8 & 0xFF) * k / 255 + (m >> 8 & 0xFF));
  const u32 b = std::min(255u, (p & 0xFF) * k / 255 + (m & 0xFF));
  return a << 24 | r << 16 | g << 8 | b;
}

// The same rule on eight words at once: red and blue share a lane's two halves, alpha and
// green the other; each sum is at most 510, so bit 8 marks the ones to cap at 255.
void blend_over_lanes(pixel_lanes::Lanes& p, const pixel_lanes::Lanes& m) {
  using namespace pixel_lanes;
  const Lanes ma = m >> 24, k = (255 - ma) | (255 - ma) << 16;
  Lanes rb = p & 0xFF00FF, ag = p >> 8 & 0xFF00FF;
  mul_halves(rb, k);
  mul_halves(ag, k);
  halves_div255(rb);
  halves_div255(ag);
  rb += m & 0xFF00FF;
  ag += m >> 8 & 0xFF00FF;
  rb = (rb | (rb >> 8 & 0x00010001) * 0xFF) & 0x00FF00FF;
  ag = (ag | (ag >> 8 & 0x00010001) * 0xFF) & 0x00FF00FF;
  p = rb | ag << 8;
}

void blend_run(u32* out, const u32* over, std::size_t count) {
  std::size_t i = 0;
  for (; i + pixel_lanes::kLanes <= count; i += pixel_lanes::kLanes) {
    pixel_lanes::Lanes p, m;
    std::memcpy(&p, out + i, sizeof p);
    std::memcpy(&m, over + i, sizeof m);
    blend_over_lanes(p, m);
    std::memcpy(out + i, &p, sizeof p);
  }
  for (; i < count; ++i) out[i] = blend_over(out[i], over[i]);
}

}  // namespace

void reset_replay_player_overlay() { cache() = ReplayOverlayCache{}; }

bool replay_player_overlay(u32* pixels, int width, int height) {
  const OverlayShown shown = gather();
  if (!shown.any()) return false;
  if (pixels == nullptr) return true;
  if (width <= 0 || height <= 0) return false;
  const std::string signature = shown.signature(width, height);
  ReplayOverlayCache& c = cache();
  if (signature != c.signature || c.scaled.size() != static_cast<std::size_t>(width) * height) {
    c.signature = signature;
    rebuild(shown, width, height);
  }
  for (const auto& [start, count] : c.runs) blend_run(pixels + start, c.scaled.data() + start, count);
  return true;
}

}  // namespace talvok
