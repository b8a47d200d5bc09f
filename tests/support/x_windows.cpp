/*
 * Finds a program's window by its title on a named X display and asks it to close. Both public
 * functions open their own Connection, which silences X errors for as long as it lives, and search
 * through find_window. The wait repeats that search until a window turns up or time runs out; the
 * close request looks just once, so a caller should wait for the window first.
 */
#include "support/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace test_support {
namespace {

int ignore_error(Display*, XErrorEvent*) { return 0; }

// The display, closed at the end of the scope. A window may go between two requests (a program
// that makes its window again): such errors are not fatal here, the next look finds it anew.
struct Connection {
  explicit Connection(const std::string& name)
      : display(XOpenDisplay(name.c_str())), previous(XSetErrorHandler(ignore_error)) {}
  ~Connection() {
    // Closed before the old handler returns: closing syncs with the server, and an error that
    // arrives then must still reach ignore_error, as Xlib's default handler ends the process.
    if (display != nullptr) XCloseDisplay(display);
    XSetErrorHandler(previous);
  }
  Display* display;
  XErrorHandler previous;
};

bool titled(Display* display, Window window, const std::string& title) {
  XTextProperty name{};
  if (XGetWMName(display, window, &name) == 0 || name.value == nullptr) return false;
  const bool same = std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title;
  XFree(name.value);
  return same;
}

XWindow find_window(Display* display, const std::string& title) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XWindow found;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return found;
  // The server lists children bottom-most first, so of two viewable windows with the same title
  // the lower one wins. Windows nested deeper than the root's direct children are not searched.
  for (unsigned i = 0; i < count && found.id == 0; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    if (titled(display, children[i], title)) found = {children[i], attributes.width, attributes.height};
  }
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace

XWindow wait_for_x_window(const std::string& display_name, const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Connection connection(display_name);
  if (connection.display == nullptr) return {};
  for (;;) {
    const XWindow window = find_window(connection.display, title);
    // Tested after the search, so even a zero timeout gets one look.
    if (window.id != 0 || std::chrono::steady_clock::now() >= deadline) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool close_x_window(const std::string& display_name, const std::string& title) {
  Connection connection(display_name);
  if (connection.display == nullptr) return false;
  const Window id = find_window(connection.display, title).id;
  if (id == 0) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = id;
  event.xclient.message_type = XInternAtom(connection.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(connection.display, id, False, NoEventMask, &event) != 0;
  // Waits until the server has handled the event, so that an error it causes arrives while
  // ignore_error is still in place.
  XSync(connection.display, False);
  return sent;
}

}  // namespace test_support
