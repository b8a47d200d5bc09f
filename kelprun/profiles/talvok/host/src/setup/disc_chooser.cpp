/*
 * Shows the file chooser in the host window until a disc image is picked or the chooser ends
 * otherwise. Each pass gathers input, steps the chooser, draws it with the row and button under
 * the pointer, presents the canvas and waits one screen frame.
 */
#include <vector>

#include "kelprun/env.h"
#include "talvok/host/picture_point.h"
#include "talvok/canvas/canvas.h"
#include "talvok/file_chooser/file_chooser.h"
#include "talvok/file_chooser/file_chooser_frame.h"
#include "talvok/host/host_present.h"
#include "talvok/host/setup_screen.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/menu_buttons.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// Wheel steps add up in the host state, so they are set to zero once read; otherwise the list
// would scroll on each frame.
ChooserInput frame_input() {
  ChooserInput input;
  input.buttons = poll_menu_buttons();
  input.page_up = key_pressed(vk::kPrior);
  input.page_down = key_pressed(vk::kNext);
  input.home = key_pressed(vk::kHome);
  input.end = key_pressed(vk::kEnd);
  input.clicked = take_picture_click(input.x, input.y, input.clicks);
  HostState& state = host_state();
  input.wheel = state.wheel_steps;
  state.wheel_steps = 0;
  return input;
}

}  // namespace

// An empty path means that there is no window, that it was closed or that nothing was picked. The
// caller sets the window title again afterwards.
fs::path choose_disc_image(const fs::path& start_folder, const fs::path& program_folder, PaceClock& clock) {
  HostState& state = host_state();
  platform::HostWindow* window = host_platform_window();
  if (window == nullptr) return {};
  FileChooser chooser;
  open_chooser_folder(chooser,
                      chooser_start_folder(start_folder, fs::path(kelprun::env_text("HOME")), program_folder));
  window->set_title(kChooserTitle);
  poll_menu_buttons();  // a press from before the chooser does not count
  state.clicked = false;
  state.wheel_steps = 0;
  fs::path picked;
  Canvas canvas;
  std::vector<u32> pixels;
  ChooserOutcome outcome = ChooserOutcome::going_on;
  while (outcome == ChooserOutcome::going_on) {
    outcome = step_chooser(chooser, frame_input(), picked);
    int x = 0;
    int y = 0;
    const bool over = pointer_in_picture(x, y);
    // -1 marks no row or button when the pointer is outside the picture.
    const int row = over ? chooser_row_at(x, y) : -1;
    draw_file_chooser(canvas, chooser, row, over ? chooser_button_at(x, y) : -1);
    canvas_export(canvas, pixels);
    present_menu_canvas(pixels.data(), Canvas::kWidth, Canvas::kHeight);
    if (state.window_closed) return {};
    sleep_one_screen_frame(clock);
  }
  return outcome == ChooserOutcome::picked ? picked : fs::path();
}

}  // namespace talvok
