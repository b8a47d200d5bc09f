#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace test_support {

// A screen read back from the X server: 0x00RRGGBB pixels, rows `width` apart.
struct ScreenPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A private X server of one test, its screen kept in a file the test reads back. The server
// ends with the object.
class XvfbServer {
 public:
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return pid_ > 0 && !display_.empty(); }
  // The DISPLAY value that leads to this server, e.g. ":5".
  const std::string& display() const { return display_; }
  // The screen as it is now; empty when the file cannot be read.
  ScreenPixels screen() const;
  // The screen once a pixel of `colour` shows on it, first found at (x, y), and a read a moment
  // later gives the same pixels: the server copies a picture into its screen on its own time,
  // top rows first, so the first read that shows the colour can still lack the rows below.
  // Empty, and x and y left as they were, when that does not happen within a few seconds.
  ScreenPixels screen_showing(std::uint32_t colour, int& x, int& y) const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string display_;
};

// What a TalvokNative child needs to show its window on the server at `display`, silent: the
// window on, no sound, SDL on X11 with its software renderer, and no leak report (SDL's video
// libraries leak and are unloaded before it, so no suppression can name them).
ChildEnvironment windowed_child_environment(const std::string& display);

// Reads a 24-bit true-colour or direct-colour XWD picture of 32-bit pixels (the format of the
// server's screen file); empty for anything else.
ScreenPixels read_xwd(const std::string& bytes);

}  // namespace test_support
