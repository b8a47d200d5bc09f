/*
 * Records what the host asks of the window and returns the failures and events the test prepared.
 */
#include "talvok/platform/recording_host_window.h"

namespace talvok::platform {

bool RecordingHostWindow::start(std::string& error) {
  if (fail_start_) error = "no display";
  return !fail_start_;
}

bool RecordingHostWindow::create(const std::string& title, int width, int height, std::string& error) {
  // A failure returns before anything is recorded, so created stays as it was and no title is
  // added.
  if (fail_create_) {
    error = "the window could not be made";
    return false;
  }
  created_ = true;
  framed_ = {width, height};
  titles_.push_back(title);
  return true;
}

void RecordingHostWindow::poll_events(std::vector<WindowEvent>& events) {
  // Appends behind whatever the caller already has in `events`, then empties the queue so that no
  // event is delivered twice.
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

void RecordingHostWindow::set_fullscreen(bool on) { fullscreen_ = on; }

void RecordingHostWindow::present(const kelprun::u32* pixels, int width, int height, const WindowRect& viewport,
                                  ScaleFilter filter) {
  Present shown;
  // `pixels` must point to width * height values. Widening before the multiplication keeps the
  // product from overflowing int.
  shown.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  shown.width = width;
  shown.height = height;
  shown.viewport = viewport;
  shown.filter = filter;
  presents_.push_back(std::move(shown));
}

void RecordingHostWindow::error_box(const std::string& caption, const std::string& text) {
  error_boxes_.push_back(caption + ": " + text);
}

}  // namespace talvok::platform
