#include "talvok/overlay/replay_player_overlay.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "talvok/canvas/canvas.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/font/host_text.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/menu_pictures/menu_panels.h"

namespace talvok {
namespace {

constexpr u32 kTextColour = 0xFFF4F0E0;

// The last picture scaled to the layer, for the signature of what it shows.
struct ReplayOverlayCache {
  std::string signature;
  std::vector<u32> scaled;  // premultiplied, width x height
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

void rebuild(const std::string& message, int width, int height) {
  Canvas canvas;
  std::fill(canvas.pixels.begin(), canvas.pixels.end(), 0u);
  draw_message(canvas, message);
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
}

u32 blend_over(u32 p, u32 m) {
  const u32 ma = m >> 24;
  if (p == 0) return m;
  u32 out = std::min(255u, ma + (p >> 24) * (255 - ma) / 255) << 24;
  for (int shift = 0; shift <= 16; shift += 8) {
    out |= std::min(255u, (p >> shift & 0xFF) * (255 - ma) / 255 + (m >> shift & 0xFF)) << shift;
  }
  return out;
}

}  // namespace

void reset_replay_player_overlay() { cache() = ReplayOverlayCache{}; }

bool replay_player_overlay(u32* pixels, int width, int height) {
  const LiveSwitches& live = live_switches();
  if (!timed_message_showing(now_ns())) return false;
  if (pixels == nullptr) return true;
  if (width <= 0 || height <= 0) return false;
  const std::string signature = live.timed_message + "|" + std::to_string(width) + "x" + std::to_string(height);
  ReplayOverlayCache& c = cache();
  if (signature != c.signature || c.scaled.size() != static_cast<std::size_t>(width) * height) {
    c.signature = signature;
    rebuild(live.timed_message, width, height);
  }
  for (std::size_t i = 0; i < c.scaled.size(); ++i) {
    if (c.scaled[i] >> 24 != 0) pixels[i] = blend_over(pixels[i], c.scaled[i]);
  }
  return true;
}

}  // namespace talvok
