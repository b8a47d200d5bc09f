/*
 * Keeps the window answering during a wait and, while the connection is unstable, shows a notice
 * over the last game frame. The first call of a wait takes that frame as background; later calls
 * reuse it and redraw at a limited rate. Callers pass first once for each wait, and a false result
 * means the window was closed.
 */
#include "talvok/host/netplay_wait_screen.h"

#include "kelprun/runtime.h"
#include "talvok/canvas/canvas.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_shots.h"
#include "talvok/host/host_state.h"
#include "talvok/menu_pictures/menu_panels.h"

namespace talvok {
namespace {

using kelprun::i64;
using kelprun::u32;

// 50 ms, so at most 20 redraws a second.
constexpr i64 kRedrawEveryNs = 50'000'000;
constexpr u32 kBannerText = 0xFFFFE080;

// What the wait keeps between its calls: the background taken at its first call.
struct WaitScreen {
  std::vector<u32> background;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  i64 drawn_at = 0;
};

WaitScreen& wait_screen() {
  static WaitScreen screen;
  return screen;
}

}  // namespace

std::vector<u32> draw_banner(const std::string& text, const u32* pixels, int width, int height) {
  Canvas canvas;
  if (pixels != nullptr && width >= 1) canvas_from_picture(canvas, pixels, width, height);
  const int w = text_width(text);
  // The panel is 24 wider than the text, 12 on each side: a text 100 wide gets a panel of 124.
  draw_menu_panel(canvas, (Canvas::kWidth - (w + 24)) / 2, 34, w + 24, 22);
  // The namespace is needed because the parameter text hides the function of that name.
  talvok::text(canvas, Canvas::kWidth / 2 - w / 2, 37, text, kBannerText, true);
  std::vector<u32> out;
  canvas_export(canvas, out);
  return out;
}

bool pump_while_waiting(kelprun::Runtime& runtime, bool unstable, bool first, PaceClock& clock) {
  if (!host_state().window_open) return true;
  if (!pump_window_messages()) return false;
  if (!unstable) return true;
  WaitScreen& screen = wait_screen();
  if (first && !last_frame_pixels(runtime, screen.background, screen.width, screen.height)) {
    // With no frame to show, the empty background makes draw_banner start from a bare canvas.
    screen.background.clear();
    screen.width = screen.height = 0;
  }
  const i64 now = clock.now_ns();
  // The first call draws at once, whatever time an earlier wait left in drawn_at.
  if (!first && now - screen.drawn_at < kRedrawEveryNs) return true;
  screen.drawn_at = now;
  const u32* background = screen.background.empty() ? nullptr : screen.background.data();
  const std::vector<u32> picture = draw_banner(kUnstableNotice, background, screen.width, screen.height);
  present_overlay_picture(picture.data(), Canvas::kWidth, Canvas::kHeight);
  if (first) write_menu_shot(picture.data(), Canvas::kWidth, Canvas::kHeight);
  return true;
}

bool pump_while_waiting(kelprun::Runtime& runtime, bool unstable, bool first) {
  return pump_while_waiting(runtime, unstable, first, system_pace_clock());
}

}  // namespace talvok
