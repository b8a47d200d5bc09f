/*
 * Draws a three-row pause screen over a darkened copy of the last displayed frame and runs its own
 * key loop until a row is confirmed, the screen is dismissed or no more keys can come. The frame
 * is read once before the loop, so the background stays still while the choice moves. The returned
 * number is a row index, and the caller acts on it.
 */
#include <array>
#include <vector>

#include "menu_loop/host_keys.h"
#include "talvok/canvas/canvas_pictures.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/gpu/framebuffer_read.h"
#include "talvok/host/host_present.h"
#include "talvok/host/host_state.h"
#include "talvok/host_replay_menu/replay_ui_step.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pictures/menu_panels.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

struct PauseRow {
  const char* japanese;
  const char* english;
};
constexpr std::array<PauseRow, 3> kRows{{{"再開", "Resume"}, {"最初から", "Restart"}, {"リストに戻る", "Back to the list"}}};

// The frame scaled to the canvas (nearest), opaque, then darkened to 111/255.
void darkened_frame(Canvas& canvas, const std::vector<u32>& frame, int width, int height) {
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      u32 c = 0xFF000000u;
      if (!frame.empty()) c = frame[static_cast<std::size_t>(y * height / Canvas::kHeight) * width + x * width / Canvas::kWidth];
      u32 out = 0xFF000000u;
      // The 127 rounds to nearest: a channel of 128 gives (128 * 111 + 127) / 255 = 56, and 255
      // gives 111.
      for (int shift = 0; shift < 24; shift += 8) out |= ((((c >> shift) & 0xFF) * 111 + 127) / 255) << shift;
      canvas.pixels[static_cast<std::size_t>(y) * Canvas::kWidth + x] = out;
    }
  }
}

void draw_pause(Canvas& canvas, const std::vector<u32>& frame, int width, int height, int choice) {
  darkened_frame(canvas, frame, width, height);
  const MenuPicture& panels = menu_picture_set().panels;
  if (panels.loaded()) draw_picture_slice(canvas, panels, 2, 2, 184, 194, 10, 90, 77, 300, 118, 255);
  text_centered(canvas, 240, 84, "REPLAY  一時停止", 0xFF103048, false);
  for (int k = 0; k < 3; ++k) {
    const int y = 111 + 28 * k;
    const bool chosen = k == choice;
    if (panels.loaded()) draw_picture_slice(canvas, panels, 16, 52, 156, 124, 0, 104, y - 4, 272, 24, 170);
    if (chosen) draw_highlight_bar(canvas, 104, y - 4, 272, 24);
    text(canvas, 116, y, kRows[k].japanese, chosen ? 0xFFFFFFFF : 0xFF203040, chosen);
    // Right-aligned, so that each English label ends at x 366 whatever its width.
    text(canvas, 366 - text_width(kRows[k].english), y, kRows[k].english, chosen ? 0xFFE8F0FF : 0xFF405060, true);
  }
  draw_hint_bar(canvas, {{"×", "決定"}, {"○", "再開"}, {"L/R", "速度 (speed)"}}, "");
}

}  // namespace

int run_pause_screen(kelprun::Runtime& runtime) {
  std::vector<u32> frame;
  kelprun::i32 width = 0;
  kelprun::i32 height = 0;
  if (!last_frame_pixels(runtime, frame, width, height)) frame.clear();
  // The result is dropped, so buttons this poll reports do not reach the loop.
  poll_menu_buttons();
  int choice = 0;
  // Row 0 is Resume, so leaving by any way but Confirm resumes the replay.
  int result = 0;
  Canvas canvas;
  for (;;) {
    const u32 buttons = menu_poll_with_script();
    if (buttons & kMenuUp) {
      // Adding 2 steps back modulo 3 without a negative remainder: 0 goes to 2.
      choice = (choice + 2) % 3;
    } else if (buttons & kMenuDown) {
      choice = (choice + 1) % 3;
    }
    if (buttons & (kMenuBack | kMenuStart)) break;
    if (buttons & kMenuConfirm) {
      result = choice;
      break;
    }
    draw_pause(canvas, frame, width, height, choice);
    write_ui_shot(canvas, "pause");
    present_menu_canvas(canvas.pixels.data(), Canvas::kWidth, Canvas::kHeight);
    // Tested after presenting, so a pass without a closing key still shows its picture.
    if (host_state().window_closed || !keys_can_come()) break;
    menu_frame_sleep();
  }
  end_host_screen();
  return result;
}

}  // namespace talvok
