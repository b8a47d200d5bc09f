#pragma once
#include <string>

#include "kelprun/types.h"
#include "talvok/host/host_screens.h"
#include "talvok/menu_pages/direct_netplay_page.h"

// The direct netplay screen: one player hosts on a UDP port, the other joins by address and
// port, both mark Ready and the match goes on to the character select. The link itself comes
// through the host feature hooks; without it opening fails with the screen's own texts.
namespace talvok {

// The host screens' switches, read once from the environment on first use.
struct ScreenSwitches {
  std::string netplay_role;  // "join" joins; any other text hosts; empty: the lobby's own choice
  std::string netplay_host;
  std::string netplay_port;
  std::string netplay_delay;
  std::string netplay_timeout_ms;
};
const ScreenSwitches& screen_switches();
// The next use reads the environment again (for tests that set it).
void reset_screen_switches();
const std::string& netplay_role();

// The form, kept between openings.
DirectNetplayForm& direct_netplay_form();
void reset_direct_netplay_form();

// The first opening's values from the switches; true when the role is set (the cursor then
// starts on the start row).
bool apply_netplay_switches(DirectNetplayForm& form, const ScreenSwitches& switches);
// How long a joiner waits to hear from the host: 200 to 60000 ms, 8000 when unset.
int netplay_timeout_ms(const ScreenSwitches& switches);

// A port as typed: its number clamped to 1..65535.
int port_from_text(const std::string& text);
// A pasted "address[:port]" on the address row (both fields) or the port row (the port only),
// each part cut to its field's limit; the port follows the port text when it is not empty.
void paste_into_form(DirectNetplayForm& form, std::string& port_text, bool address_row, const std::string& text);
// The fake line's random seed: the port (the joiner's + 1) times the 64-bit golden ratio.
kelprun::u64 netplay_line_seed(int port, bool host);

void run_direct_netplay(const ScreenOpening& opening);

}  // namespace talvok
