/*
 * Holds the one lobby form shared by the whole process and the rules that turn switches, typed
 * text and pasted text into valid form values.
 */
#include <algorithm>

#include "kelprun/saturating_numbers.h"
#include "talvok/host/direct_netplay.h"

namespace talvok {

DirectNetplayForm& direct_netplay_form() {
  static DirectNetplayForm form;
  return form;
}

void reset_direct_netplay_form() { direct_netplay_form() = DirectNetplayForm{}; }

// An empty switch leaves its field as it is. Any role other than "join" means host, and a delay of
// 9 is stored as 5.
bool apply_netplay_switches(DirectNetplayForm& form, const ScreenSwitches& s) {
  if (!s.netplay_role.empty()) form.is_host = s.netplay_role != "join";
  if (!s.netplay_host.empty()) form.host_address = s.netplay_host;
  if (!s.netplay_port.empty()) form.port = port_from_text(s.netplay_port);
  if (!s.netplay_delay.empty()) form.input_delay = std::clamp(kelprun::read_decimal(s.netplay_delay), 0, 5);
  return !s.netplay_role.empty();
}

int netplay_timeout_ms(const ScreenSwitches& s) {
  if (s.netplay_timeout_ms.empty()) return 8000;
  return std::clamp(kelprun::read_decimal(s.netplay_timeout_ms), 200, 60000);
}

int port_from_text(const std::string& text) { return std::clamp(kelprun::read_decimal(text), 1, 65535); }

void paste_into_form(DirectNetplayForm& form, std::string& port_text, bool address_row, const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::string after = colon == std::string::npos ? text : text.substr(colon + 1);
  if (address_row) {
    // Pasting "name:7000" on the address row fills both fields; without a colon, min() falls back
    // to the length limit and the port text stays.
    form.host_address = text.substr(0, std::min(colon, kHostAddressLimit));
    if (colon != std::string::npos) port_text = after.substr(0, kPortTextLimit);
  } else {
    port_text = after.substr(0, kPortTextLimit);
  }
  if (!port_text.empty()) form.port = port_from_text(port_text);
}

kelprun::u64 netplay_line_seed(int port, bool host) {
  constexpr kelprun::u64 kGoldenRatio = 0x9E3779B97F4A7C15ull;
  // With the same port on both sides the host and the guest get different seeds; the product wraps
  // at 64 bits.
  return static_cast<kelprun::u64>(host ? port : port + 1) * kGoldenRatio;
}

}  // namespace talvok
