#pragma once
#include <chrono>
#include <string>

namespace test_support {

// A top-level window of an X server, as the tests of a program's window see it.
struct XWindow {
  unsigned long id = 0;  // 0: none
  int width = 0;
  int height = 0;
};

// The top-level window titled `title` on `display`, once it is mapped; none after `timeout`.
XWindow wait_for_x_window(const std::string& display, const std::string& title, std::chrono::milliseconds timeout);

// Asks the window titled `title` to close as a window manager's close button does
// (WM_DELETE_WINDOW); false when there is none.
bool close_x_window(const std::string& display, const std::string& title);

}  // namespace test_support
