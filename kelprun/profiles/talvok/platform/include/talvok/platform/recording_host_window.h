/*
 * Implements HostWindow purely in memory. Calls from the host are stored in lists and flags, and
 * the setters decide what later calls return, so a test prepares the window, runs the host code
 * and then reads the record. Nothing is drawn and no event arises unless the test queues it.
 */
#pragma once
#include <deque>

#include "talvok/platform/host_window.h"

namespace talvok::platform {

// The window of tests: keeps what the host asked of it; the test sets the focus, the display
// and the events it sees (and the keys in the host input's key table).
class RecordingHostWindow : public HostWindow {
 public:
  // One present call with its own copy of the pixels, width * height of them without gaps, so the
  // host may reuse its buffer afterwards.
  struct Present {
    std::vector<kelprun::u32> pixels;
    int width = 0;
    int height = 0;
    WindowRect viewport;
    ScaleFilter filter = ScaleFilter::nearest;
  };

  bool start(std::string& error) override;
  WindowSize usable_display_size() const override { return display_; }
  bool create(const std::string& title, int width, int height, std::string& error) override;
  void poll_events(std::vector<WindowEvent>& events) override;
  bool has_focus() const override { return focus_; }
  void set_title(const std::string& title) override { titles_.push_back(title); }
  void set_fullscreen(bool on) override;
  // Going fullscreen leaves framed_ alone, so leaving it brings the old size back. Before a
  // successful create the framed size is 0 x 0.
  WindowSize client_size() const override { return fullscreen_ ? display_ : framed_; }
  void present(const kelprun::u32* pixels, int width, int height, const WindowRect& viewport,
               ScaleFilter filter) override;
  std::string clipboard_text() const override { return clipboard_; }
  void error_box(const std::string& caption, const std::string& text) override;
  // No Vulkan: a recording window has no surface.
  std::vector<std::string> vulkan_instance_extensions() override { return {}; }
  // Leaves the surface handle as it was; only the error text is written.
  bool create_vulkan_surface(void*, kelprun::u64&, std::string& error) override {
    error = "a recording window has no Vulkan surface";
    return false;
  }
  WindowSize vulkan_drawable_size() const override { return client_size(); }
  void hand_to_vulkan(bool) override {}

  // What the test sets.
  void fail_start(bool fail) { fail_start_ = fail; }
  // Stays in force for every create until set back to false.
  void fail_create(bool fail) { fail_create_ = fail; }
  void set_display(WindowSize size) { display_ = size; }
  void set_focus(bool focus) { focus_ = focus; }
  void set_clipboard(std::string text) { clipboard_ = std::move(text); }
  // Events wait in the order queued, and the next poll_events hands over all of them.
  void queue_event(WindowEvent event) { pending_.push_back(event); }

  // What the host did.
  bool created() const { return created_; }
  bool fullscreen() const { return fullscreen_; }
  // In call order, the title passed to a successful create included.
  const std::vector<std::string>& titles() const { return titles_; }
  // The list grows with each present, so a reference to one element must not be kept across a
  // further call.
  const std::vector<Present>& presents() const { return presents_; }
  // Each entry is the caption and the text joined by a colon and a space.
  const std::vector<std::string>& error_boxes() const { return error_boxes_; }

 private:
  std::deque<WindowEvent> pending_;
  std::vector<std::string> titles_;
  std::vector<Present> presents_;
  std::vector<std::string> error_boxes_;
  std::string clipboard_;
  WindowSize display_{1920, 1080};
  WindowSize framed_;
  bool focus_ = true;
  bool fullscreen_ = false;
  bool created_ = false;
  bool fail_start_ = false;
  bool fail_create_ = false;
};

}  // namespace talvok::platform
