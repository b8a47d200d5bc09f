#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

// The host's window as the host shell sees it. The SDL window stands behind it in a run; tests
// use the recording window.
namespace talvok::platform {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// Where the picture goes in the client area; left and top inclusive, right and bottom not.
struct WindowRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// How the picture is scaled into the viewport: nearest for plain pictures, linear for
// halftone (pictures smaller or larger than the viewport by a fraction).
enum class ScaleFilter { nearest, linear };

// What the window tells the host beyond the keys: its close, and the mouse over its client
// area (a left button press with its click count, the pointer moving or leaving, the wheel).
struct WindowEvent {
  enum class Kind { close, left_click, pointer_moved, pointer_left, wheel, text };
  Kind kind = Kind::close;
  int x = 0;  // client coordinates of a click or of the pointer
  int y = 0;
  int clicks = 1;  // a left click: 2 for a double click, 3 for a triple one
  int steps = 0;   // the wheel: notches, positive when turned away from the user
  std::string text;  // text typed, UTF-8
};

class HostWindow {
 public:
  virtual ~HostWindow() = default;

  // Starts the window system; false (with a reason) when there is no display to open on.
  virtual bool start(std::string& error) = 0;
  // The part of the display a window may cover (no panels or docks); 0 x 0 when unknown.
  virtual WindowSize usable_display_size() const = 0;
  // Creates and shows the window with a client area of width x height; not resizable.
  virtual bool create(const std::string& title, int width, int height, std::string& error) = 0;

  // Takes every pending event: key presses, releases and focus loss go to the host input's
  // key table; the events the window itself handles are appended to `events`.
  virtual void poll_events(std::vector<WindowEvent>& events) = 0;
  virtual bool has_focus() const = 0;

  virtual void set_title(const std::string& title) = 0;
  // Borderless on the whole display, or back to the framed window of the size it had.
  virtual void set_fullscreen(bool on) = 0;
  virtual WindowSize client_size() const = 0;

  // Shows 0x00RRGGBB pixels (rows `width` apart) scaled into the viewport, the rest black.
  virtual void present(const kelprun::u32* pixels, int width, int height, const WindowRect& viewport,
                       ScaleFilter filter) = 0;

  // The clipboard's text; empty when there is none.
  virtual std::string clipboard_text() const = 0;
  // A modal error message owned by the window.
  virtual void error_box(const std::string& caption, const std::string& text) = 0;

  // The window's link to Vulkan. The instance extensions its surface needs (none without a
  // Vulkan loader); the surface made for a VkInstance, as the VkSurfaceKHR handle's value;
  // the drawable size in pixels as the main thread's event pump last saw it, which any thread
  // may read; and the hand-over: Vulkan takes the window (the window's own renderer goes)
  // or gives it back.
  virtual std::vector<std::string> vulkan_instance_extensions() = 0;
  virtual bool create_vulkan_surface(void* instance, kelprun::u64& surface, std::string& error) = 0;
  virtual WindowSize vulkan_drawable_size() const = 0;
  virtual void hand_to_vulkan(bool vulkan_on) = 0;
};

}  // namespace talvok::platform
