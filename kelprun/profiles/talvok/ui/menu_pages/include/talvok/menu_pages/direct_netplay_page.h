#pragma once
#include <string>

#include "talvok/menu_pages/menu_page.h"

// The "Online Versus" page of the direct netplay screen: one player hosts on a UDP port, the
// other joins by address; both mark Ready and the match goes on to the character select.
namespace talvok {

inline constexpr int kDirectNetplayRows = 7;
inline constexpr int kDirectNetplayReadyRow = 5;
inline constexpr std::size_t kHostAddressLimit = 15;
inline constexpr std::size_t kPortTextLimit = 5;

// The form, kept between openings of the screen.
struct DirectNetplayForm {
  bool env_read = false;
  bool is_host = true;  // the host is player 1
  std::string host_address = "127.0.0.1";
  int port = 27800;
  int input_delay = 2;  // ticks, 0 to 5
  int device = 4;       // 0 to 3 a controller, 4 the keyboard, -1 the CPU
  bool operator==(const DirectNetplayForm&) const = default;
};

// What the page shows of the screen and its link beside the form.
struct DirectNetplayView {
  std::string port_text;  // as typed; may be empty
  bool session_open = false;
  bool local_ready = false;
  bool connected = false;
  bool peer_ready = false;
  std::string status_line;
  std::string peer_address;  // "a.b.c.d:port"; empty without a peer address
  int ping = -1;             // ms; below 0: none yet
  bool operator==(const DirectNetplayView&) const = default;
};

void build_direct_netplay_page(const DirectNetplayForm& form, const DirectNetplayView& view, MenuPage& page);

}  // namespace talvok
