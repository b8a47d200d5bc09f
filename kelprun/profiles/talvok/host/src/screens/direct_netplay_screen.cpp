/*
 * Runs the direct netplay lobby, where a player edits the connection form, opens a session and
 * marks themselves ready. run_screen drives it through two callbacks: draw builds the page from
 * the form and the view, and act handles one iteration of input, then polls an open session. The
 * form is shared and outlives the screen, while the view holds only this visit's session flags,
 * port text and status line. Network work goes through optional hooks. A session must be closed on
 * each way out except the one where both players are ready, because the match then takes it over.
 */
#include <algorithm>
#include <ostream>
#include <vector>

#include "screens/screen_frame.h"
#include "talvok/host/address_text.h"
#include "talvok/host/direct_netplay.h"
#include "talvok/host/host_state.h"
#include "talvok/host/menu_text_raster.h"
#include "talvok/input/key_codes.h"
#include "talvok/input/keyboard.h"
#include "talvok/input/local_devices.h"
#include "talvok/live_switches/feature_hooks.h"

namespace talvok {
namespace {

constexpr int kAddressRow = 1;
constexpr int kPortRow = 2;
constexpr int kBackRow = 6;
constexpr int kPingRedrawEvery = 15;
constexpr kelprun::i64 kNsPerMs = 1'000'000;

// Covers movement, confirm and back as well as the digits of both key blocks, so that a port or an
// address can be typed.
std::vector<int> netplay_keys() {
  std::vector<int> keys = {'W',         'S',       'A',        'D',        vk::kUp,  vk::kDown,      vk::kLeft,
                           vk::kRight, vk::kOem7, vk::kReturn, vk::kOem1, vk::kEscape, vk::kBack, vk::kOemPeriod,
                           vk::kDecimal, 'V'};
  for (int n = 0; n < 10; ++n) {
    keys.push_back('0' + n);
    keys.push_back(vk::kNumpad0 + n);
  }
  return keys;
}

// The keyboard, then every connected controller in order.
int next_device(int device, int step) {
  std::vector<int> devices{4};
  for (int c = 0; c < 4; ++c) {
    if (local_pad_connected(c)) devices.push_back(c);
  }
  const int count = static_cast<int>(devices.size());
  int position = 0;
  // A device that is no longer in the list keeps position 0, so stepping starts from the keyboard.
  for (int k = 0; k < count; ++k) {
    if (devices[static_cast<std::size_t>(k)] == device) position = k;
  }
  // The second addition keeps the index from going negative: with three devices, position 0 and
  // step -1, it is (-1 + 3) % 3 = 2, the last one.
  return devices[static_cast<std::size_t>(((position + step) % count + count) % count)];
}

// The keys typed this iteration into the form's address or port text. Every key is read each
// iteration, so a key pressed while typing is not allowed does not act later.
struct TypedKeys {
  bool backspace = false;
  bool paste = false;
  bool dot = false;
  int digit = -1;
};

TypedKeys read_typed_keys(kelprun::i32 scripted) {
  TypedKeys t;
  t.backspace = key_pressed(vk::kBack) || scripted == vk::kBack;
  const bool v = key_pressed('V');
  t.paste = v && key_down(vk::kControl);
  const bool period = key_pressed(vk::kOemPeriod);
  const bool decimal = key_pressed(vk::kDecimal);
  t.dot = period || decimal || scripted == vk::kOemPeriod || scripted == vk::kDecimal;
  for (int n = 0; n < 10; ++n) {
    // Both keys are read into variables first, as a direct || would skip the second read whenever
    // the first key was pressed. If several digits are pressed at once, the highest one wins.
    const bool main = key_pressed('0' + n);
    const bool pad = key_pressed(vk::kNumpad0 + n);
    if (main || pad || scripted == '0' + n || scripted == vk::kNumpad0 + n) t.digit = n;
  }
  return t;
}

class DirectNetplayScreen {
 public:
  explicit DirectNetplayScreen(const ScreenOpening& o)
      : o_(o), form_(direct_netplay_form()), hooks_(host_feature_hooks()) {}

  void run() {
    ScreenContext context{o_.runtime, o_.pixels, o_.width, o_.height, o_.clock, o_.log};
    ++host_state().direct_netplay_opened;
    const ScreenSwitches& switches = screen_switches();
    ScreenSteps steps;
    steps.keys = netplay_keys();
    steps.start_confirms = true;
    steps.script_ms_per_iteration = 16;
    // The form's first values come after the pads were looked for at entry.
    bool entered = false;
    steps.draw = [&] {
      // The first draw does the set-up, so draw must run before act can rely on the row, the
      // timeout and the port text.
      if (!entered) enter(switches);
      entered = true;
      draw();
    };
    steps.act = [&](const ScreenActions& a, int i) { return act(a, i); };
    steps.window_closed = [&] { close_session(); };
    const ScreenEnd end = run_screen(context, steps);
    if (end == ScreenEnd::window_closed) return;
    // The session is deliberately left open here, since character select continues with it.
    if (both_ready_) {
      o_.log << "[netplay] lobby: both players ready, advancing to character select" << std::endl;
      leave_screen(false, true);
      return;
    }
    close_session();
    if (hooks_.leave_local_assignment) hooks_.leave_local_assignment();
    o_.log << "[local] backed out of the assignment screen" << std::endl;
    leave_screen(true, true);
  }

 private:
  void enter(const ScreenSwitches& switches) {
    const bool role_set = !switches.netplay_role.empty();
    // The switches and the starting device are applied only once per form, so edits made on an
    // earlier visit survive reopening the screen. The row, timeout and port text are set on every
    // visit.
    if (!form_.env_read) {
      form_.env_read = true;
      apply_netplay_switches(form_, switches);
      form_.device = connected_device(netplay_local_device(form_.is_host ? 5 : 10));
    }
    row_ = role_set ? kDirectNetplayReadyRow : 0;
    timeout_ms_ = netplay_timeout_ms(switches);
    view_.port_text = std::to_string(form_.port);
  }

  void draw() {
    view_.peer_address = view_.session_open && hooks_.netplay_peer_address_text ? hooks_.netplay_peer_address_text() : "";
    MenuPage page;
    build_direct_netplay_page(form_, view_, page);
    menu_text_raster(o_.pixels, o_.width, o_.height, row_, page);
  }

  ScreenStep act(const ScreenActions& a, int i) {
    // These copies are what the end of the method compares against to decide whether a redraw is
    // needed.
    const DirectNetplayForm before = form_;
    const DirectNetplayView shown = view_;
    const int before_row = row_;
    const TypedKeys typed = read_typed_keys(a.scripted);
    // Text can be typed only without a session, and the address only by a joining player, as a
    // host has no address to enter.
    const bool typing = !view_.session_open && (row_ == kPortRow || (row_ == kAddressRow && !form_.is_host));
    if (a.back || (a.confirm() && row_ == kBackRow)) return ScreenStep{true, false};
    // Adding 6 moves up one row only while there are seven rows, so this number must change
    // together with the row count.
    if (a.up) row_ = (row_ + 6) % kDirectNetplayRows;
    if (a.down) row_ = (row_ + 1) % kDirectNetplayRows;
    if (typing) type(typed);
    const int direction = a.right ? 1 : a.left ? -1 : 0;
    // Once a session is open the form is frozen, and only the ready row reacts. Left, right and
    // confirm all toggle it.
    if (!view_.session_open) {
      edit_row(direction, a.confirm());
    } else if (row_ == kDirectNetplayReadyRow && (a.confirm() || direction != 0)) {
      view_.local_ready = !view_.local_ready;
      o_.log << "[netplay] lobby: local ready " << (view_.local_ready ? "on" : "off") << std::endl;
    }
    // A session opened by edit_row above is already polled in this same iteration.
    if (view_.session_open && poll()) return ScreenStep{true, false};
    // A new ping alone is drawn only now and then.
    DirectNetplayView now = view_;
    // Taking over the old ping hides it from the comparison. A ping change seen at i = 30 then
    // causes a redraw by itself, while one at i = 31 does not.
    now.ping = shown.ping;
    const bool changed = row_ != before_row || !(form_ == before) || !(now == shown) || a.pads_changed ||
                         (view_.ping != shown.ping && i % kPingRedrawEvery == 0);
    return ScreenStep{false, changed};
  }

  void type(const TypedKeys& t) {
    std::string& field = row_ == kAddressRow ? form_.host_address : view_.port_text;
    const std::size_t limit = row_ == kAddressRow ? kHostAddressLimit : kPortTextLimit;
    if (t.backspace && !field.empty()) field.pop_back();
    if (t.paste) paste_into_form(form_, view_.port_text, row_ == kAddressRow, clipboard_text());
    if (t.digit >= 0 && field.size() < limit) field.push_back(static_cast<char>('0' + t.digit));
    if (t.dot && row_ == kAddressRow && field.size() < limit) field.push_back('.');
    // While the text is empty the form keeps its last port, so deleting everything does not yield
    // port 0.
    if (!view_.port_text.empty()) form_.port = port_from_text(view_.port_text);
  }

  void edit_row(int direction, bool confirm) {
    // Confirm alone steps forward, as right does.
    const int step = direction != 0 ? direction : 1;
    const bool acts = direction != 0 || confirm;
    switch (row_) {
      case 0:
        if (acts) form_.is_host = !form_.is_host;
        break;
      case kAddressRow:
        if (!form_.is_host && direction != 0) form_.host_address = "127.0.0.1";
        break;
      case kPortRow:
        if (direction != 0) {
          // Stepping keeps to 1024 and above although typing allows lower ports: from 80, one step
          // right gives 1024.
          form_.port = std::clamp(form_.port + direction, 1024, 65535);
          view_.port_text = std::to_string(form_.port);
        }
        break;
      case 3:
        // Wraps within 0 to 5: from 0, a step of -1 gives (0 - 1 + 6) % 6 = 5.
        if (acts) form_.input_delay = (form_.input_delay + step + 6) % 6;
        break;
      case 4:
        if (acts) form_.device = next_device(form_.device, step);
        break;
      case kDirectNetplayReadyRow:
        if (confirm) open_session();
        break;
      default: break;
    }
  }

  void open_session() {
    // Shows the port really used, as the typed text may be empty or out of range: "0" was stored
    // as port 1 and now reads "1".
    view_.port_text = std::to_string(form_.port);
    const std::string port = std::to_string(form_.port);
    std::string failure;
    if (form_.is_host) {
      // A host passes its own port and no peer, while a guest passes 0 and the host's address and
      // port.
      if (!open_socket({form_.port, "", 0, netplay_line_seed(form_.port, true)})) {
        failure = "Could not bind UDP port " + port + ".";
      }
    } else if (!valid_ipv4_text(form_.host_address)) {
      failure = "Invalid IP address: " + form_.host_address;
    } else if (!open_socket({0, form_.host_address, form_.port, netplay_line_seed(form_.port, false)})) {
      failure = "Could not open UDP socket for " + form_.host_address + ":" + port + ".";
    } else {
      open_time_ns_ = o_.clock.now_ns();
    }
    if (!failure.empty()) {
      fail(failure);
      return;
    }
    if (hooks_.netplay_start_from_lobby) hooks_.netplay_start_from_lobby(form_.is_host, form_.input_delay, form_.device);
    // Clears an earlier error and the ready flag. It also clears session_open, so that flag must
    // be set afterwards.
    reset_view();
    view_.session_open = true;
  }

  bool open_socket(const NetplaySocketRequest& request) {
    return hooks_.netplay_open_socket && hooks_.netplay_open_socket(request);
  }

  // True when both players are ready.
  bool poll() {
    NetplayLobbyPoll p;
    if (!hooks_.netplay_lobby_poll || !hooks_.netplay_lobby_poll(view_.local_ready, p)) {
      // Closing comes before fail(), because closing resets the view and would erase the status
      // line.
      close_session();
      fail(p.error);
      return false;
    }
    view_.connected = p.connected;
    view_.peer_ready = p.peer_ready;
    view_.ping = p.ping;
    // Only a guest that is not connected can time out; a host waits without limit. The i64 factor
    // makes the product 64 bits wide, as 8000 ms is already 8,000,000,000 ns.
    if (!form_.is_host && !view_.connected && o_.clock.now_ns() - open_time_ns_ >= timeout_ms_ * kNsPerMs) {
      close_session();
      fail("Connection timed out: no response from " + form_.host_address + ":" + std::to_string(form_.port) + ".");
      return false;
    }
    both_ready_ = p.both_ready;
    return both_ready_;
  }

  void close_session() {
    // Makes a second call harmless, so every exit path may call this without checking first.
    if (!view_.session_open) return;
    if (hooks_.netplay_leave) hooks_.netplay_leave();
    reset_view();
  }

  // No session: every flag down, no ping, nothing said; the port text stays.
  void reset_view() {
    DirectNetplayView fresh;
    fresh.port_text = view_.port_text;
    view_ = fresh;
  }

  void fail(const std::string& text) {
    view_.status_line = text;
    o_.log << "[netplay] lobby: " << text << std::endl;
  }

  // Kept by reference, so the opening must live until run() returns.
  const ScreenOpening& o_;
  DirectNetplayForm& form_;
  HostFeatureHooks& hooks_;
  DirectNetplayView view_;
  int row_ = 0;
  int timeout_ms_ = 8000;
  kelprun::i64 open_time_ns_ = 0;
  bool both_ready_ = false;
};

}  // namespace

void run_direct_netplay(const ScreenOpening& opening) { DirectNetplayScreen(opening).run(); }

}  // namespace talvok
