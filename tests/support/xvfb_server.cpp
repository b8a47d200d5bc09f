/*
 * Starts an Xvfb process for a test, learns its display number through a pipe, and reads its
 * screen back from the framebuffer file it keeps in a temporary directory. The constructor returns
 * once the number has come or the wait has failed, so callers check running() before using the
 * display. Each screen read parses the whole file afresh through read_xwd, and screen_showing
 * repeats such reads until the picture settles. The destructor stops and reaps the process.
 */
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

extern char** environ;

namespace test_support {
namespace {

constexpr int kStartWaitMs = 10000;

std::uint32_t big_endian_word(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// Bytes 11 22 33 44 (hex) give 0x11223344 with msb_first and 0x44332211 without.
std::uint32_t pixel_word(const std::string& bytes, std::size_t offset, bool msb_first) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto byte = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i]));
    value |= msb_first ? byte << (24 - 8 * i) : byte << (8 * i);
  }
  return value;
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string display_fd = std::to_string(fds[1]);
  const std::string fbdir = dir_.path().string();
  std::vector<std::string> args = {"Xvfb", "-displayfd", display_fd, "-fbdir", fbdir, "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change or go away until the spawn is
  // done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The child holds its own copy of the write end. With ours closed, a server that exits early
  // brings end of file to the read below instead of a wait for the full timeout.
  close(fds[1]);
  // The server writes its display number once it accepts clients.
  std::string number;
  // The timeout applies to each byte, not to the whole number. When it runs out with nothing read,
  // display_ stays empty but pid_ is kept, so the destructor still ends the process.
  pollfd wait{fds[0], POLLIN, 0};
  while (pid_ > 0 && poll(&wait, 1, kStartWaitMs) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

// The server can miss a terminate signal that lands just before it goes back to waiting for
// clients (it then sleeps for minutes), so one that has not left after a grace period is killed.
XvfbServer::~XvfbServer() {
  // pid_ is -1 when nothing was started, and kill(-1) would signal every process this user may
  // signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  constexpr int kGraceSteps = 200;  // 10 ms each
  int status = 0;
  for (int step = 0; step < kGraceSteps; ++step) {
    // Also reaps the child, so no zombie stays behind. dir_ is destroyed after this body, when the
    // server no longer uses its file.
    if (waitpid(pid_, &status, WNOHANG) == pid_) return;
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
}

ChildEnvironment windowed_child_environment(const std::string& display) {
  return {{"TALVOK_WINDOW", "1"},
          {"TALVOK_AUDIO", "0"},
          {"DISPLAY", display},
          {"SDL_VIDEODRIVER", "x11"},
          {"SDL_RENDER_DRIVER", "software"},
          {"ASAN_OPTIONS", "detect_leaks=0"}};
}

ScreenPixels XvfbServer::screen() const { return read_xwd(read_file(dir_.path() / "Xvfb_screen0")); }

ScreenPixels XvfbServer::screen_showing(std::uint32_t colour, int& x, int& y) const {
  ScreenPixels earlier;
  for (int attempt = 0; attempt < 150; ++attempt) {
    ScreenPixels screen = this->screen();
    const auto at = std::find(screen.pixels.begin(), screen.pixels.end(), colour);
    if (at != screen.pixels.end()) {
      // `earlier` is the last read that showed the colour, empty at first, so success takes at
      // least two reads; one without the colour leaves it as it was.
      if (screen.pixels == earlier.pixels) {
        // Pixels lie row after row: at width 640, index 1283 is x = 3, y = 2.
        const auto index = static_cast<int>(at - screen.pixels.begin());
        x = index % screen.width;
        y = index / screen.width;
        return screen;
      }
      earlier = std::move(screen);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

ScreenPixels read_xwd(const std::string& bytes) {
  constexpr std::size_t kFields = 25;
  if (bytes.size() < kFields * 4) return {};
  auto field = [&](std::size_t index) { return big_endian_word(bytes, index * 4); };
  const std::uint32_t header_size = field(0);
  const std::uint32_t byte_order = field(7);
  const std::uint32_t bits_per_pixel = field(11);
  const std::uint32_t bytes_per_line = field(12);
  const std::uint32_t colours = field(19);
  const int width = static_cast<int>(field(4));
  const int height = static_cast<int>(field(5));
  // True colour, or direct colour once a program set a gamma ramp: either way the masks below
  // place the channels in the pixel (the server keeps no ramp of its own).
  const std::uint32_t visual_class = field(13);
  if (field(1) != 7 || bits_per_pixel != 32 || (visual_class != 4 && visual_class != 5) || field(14) != 0xFF0000 ||
      field(15) != 0xFF00 || field(16) != 0xFF || width <= 0 || height <= 0 || bytes_per_line < 4u * width) {
    return {};
  }
  // The pixels follow the header and a colour table of 12 bytes an entry: a header of 100 bytes
  // and 256 colours put them at 3172.
  const std::size_t start = header_size + static_cast<std::size_t>(colours) * 12;
  // A file still too short for its rows counts as unreadable, which keeps the reads below inside
  // `bytes`.
  if (bytes.size() < start + static_cast<std::size_t>(bytes_per_line) * height) return {};
  ScreenPixels screen{width, height, {}};
  screen.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are stepped by bytes_per_line, which may be more than 4 * width when rows are padded.
      const std::size_t at = start + static_cast<std::size_t>(y) * bytes_per_line + 4u * x;
      screen.pixels.push_back(pixel_word(bytes, at, byte_order == 1) & 0xFFFFFF);
    }
  }
  return screen;
}

}  // namespace test_support
