/*
 * Turns the typed form and the session's live view into the online versus page. The form gives the
 * role, address, port number, delay and device; the view tells whether a session is open, who is
 * connected and who is ready. Small text helpers pick the wording, and the builder puts it in a
 * fixed row order, where the sixth row is the start command until a session opens and the Ready
 * switch after that.
 */
#include "talvok/menu_pages/direct_netplay_page.h"

#include "talvok/input/button_prompts.h"

namespace talvok {
namespace {

// A tick counts as 17 ms, so 3 ticks read "3 ticks (51 ms)"; a single tick has its own singular
// text.
std::string delay_text(int ticks) {
  if (ticks == 1) return "1 tick (17 ms)";
  return std::to_string(ticks) + " ticks (" + std::to_string(17 * ticks) + " ms)";
}

// The local side is looked at first. The peer's readiness counts only while connected, so a flag
// left set without a connection changes nothing here.
std::string ready_text(const DirectNetplayView& view) {
  if (view.local_ready) {
    if (!view.connected) return "Ready (Waiting for connection)";
    return view.peer_ready ? "Ready (Starting...)" : "Ready (Waiting for peer)";
  }
  return view.connected && view.peer_ready ? "Not ready (Peer is ready)" : "Not ready - press OK";
}

// The order of the tests matters: a closed session shows its status line or the idle text, a
// connection comes before the role, and the role only chooses between the two waiting texts.
std::string subtitle_text(const DirectNetplayForm& form, const DirectNetplayView& view) {
  if (!view.session_open) return view.status_line.empty() ? "Idle - choose Host or Join" : view.status_line;
  if (view.connected) {
    // A ping below 0 stands for no measurement and just closes the bracket. A ping of 40 gives ",
    // ping 40 ms)" after the address.
    const std::string ping = view.ping < 0 ? ")" : ", ping " + std::to_string(view.ping) + " ms)";
    return "Connected (" + view.peer_address + ping + (view.peer_ready ? " - Peer: Ready" : " - Peer: Not ready");
  }
  if (form.is_host) return "Waiting for Player 2 on UDP port " + std::to_string(form.port) + "...";
  return "Connecting to " + form.host_address + ":" + std::to_string(form.port) + "...";
}

}  // namespace

void build_direct_netplay_page(const DirectNetplayForm& form, const DirectNetplayView& view, MenuPage& page) {
  page = MenuPage{};
  page.title = "Online Versus";
  // A host sees the fixed text even if an address has been typed; the address itself stays in the
  // form.
  const std::string address = form.is_host              ? "(listening on all interfaces)"
                              : form.host_address.empty() ? "(type IP address)"
                                                          : form.host_address;
  const char* start = form.is_host ? "Start hosting" : "Connect to host";
  page.row_labels = {"Role", "Host IP", "UDP Port", "Input delay", "Controller",
                     view.session_open ? "Ready" : start, "Back to menu"};
  // Same order as the labels above. The port row shows the view's text, while the subtitle uses
  // the form's number.
  page.row_values = {form.is_host ? "Host (Player 1)" : "Join (Player 2)",
                     address,
                     view.port_text.empty() ? "(type port)" : view.port_text,
                     delay_text(form.input_delay),
                     controller_slot_label(form.device),
                     view.session_open ? ready_text(view) : "",
                     ""};
  page.subtitle = subtitle_text(form, view);
  page.notes = {"Host opens the UDP port and picks Player 1 and the stage. Join connects by IP and picks Player 2.",
                "On Host IP or UDP Port, type digits and dots (Backspace to erase, Ctrl+V to paste).",
                "When both players are connected and Ready, the match proceeds to character select."};
  page.status_line = view.session_open ? "Connected peers exchange heartbeats and ping live. Press OK on Ready when "
                                         "set, or Esc / Back to leave."
                                       : "Select Start hosting or Connect to host to open the session.";
  page.key_hints =
      "Up/down: move    Left/right: change    0-9/.: type IP/Port    Enter/A: confirm    Esc/B: back";
  page.visible_rows = 15;
  page.canvas_page = make_menu_canvas_page("オンライン対戦", "menu_bg_04", "menu_chr04");
  page.canvas_page.title = "Online Versus";
  page.canvas_page.hints = {{"↑↓", "Move"}, {"←→", "Change"}, {"×", "OK / Ready"}, {"○", "Back"}};
}

}  // namespace talvok
