// The lobby server's endpoint and the start of the lobby session on the shared socket.
#include <algorithm>
#include <cctype>

#include "kelprun/env.h"
#include "kelprun/saturating_numbers.h"
#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

std::string lower_case(std::string text) {
  // The unsigned char matters: tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// TALVOK_DEV_NETPLAY_FAKE: delay:loss:jitter, missing parts 0.
void read_fake_line(std::string_view text, SocketOpening& opening) {
  int* parts[] = {&opening.delay_ms, &opening.loss_percent, &opening.jitter_ms};
  for (int* part : parts) {
    const std::size_t colon = text.find(':');
    *part = kelprun::read_decimal(text.substr(0, colon));
    if (colon == std::string_view::npos) return;
    text.remove_prefix(colon + 1);
  }
}

}  // namespace

LobbyClient::LobbyClient(LobbySystem system, LobbySocket& socket, LanSocket* lan)
    : system_(std::move(system)), socket_(socket), lan_(lan) {}

// "Off" in any letter case gives false and leaves host and port untouched. "myhost" takes the
// default port, "myhost:7000" gives 7000, and "myhost:99999" is clamped to 65535. ":7000" has no
// host, so it gives false after both outputs are written.
bool lobby_endpoint(std::string_view text, std::string& host, kelprun::u32& port) {
  const std::string endpoint = text.empty() ? std::string(DEFAULT_LOBBY_SERVER) : std::string(text);
  const std::string lowered = lower_case(endpoint);
  if (lowered == "lan" || lowered == "off" || lowered == "none") return false;
  kelprun::u32 found_port = DEFAULT_LOBBY_PORT;
  std::string found_host = endpoint;
  if (const std::size_t colon = endpoint.rfind(':'); colon != std::string::npos) {
    found_port = static_cast<kelprun::u32>(std::clamp(kelprun::read_decimal(endpoint.substr(colon + 1)), 1, 65535));
    found_host = endpoint.substr(0, colon);
  }
  host = found_host;
  port = found_port;
  return !host.empty();
}

bool lobby_server_of_environment(std::string& host, kelprun::u32& port) {
  return lobby_endpoint(kelprun::env_text("TALVOK_LOBBY_SERVER"), host, port);
}

bool LobbyClient::lobby_server_address(std::string& host, kelprun::u32& port) const {
  std::string endpoint = profile.lobby_server;
  // The environment overrides the profile for this lookup only; the profile's own address is not
  // changed.
  if (const auto named = set_environment("TALVOK_LOBBY_SERVER")) endpoint = *named;
  return lobby_endpoint(endpoint, host, port);
}

bool LobbyClient::profile_and_server(std::string& host, kelprun::u32& port) {
  // The address may come from the profile, so the profile has to be loaded first.
  load_profile();
  return lobby_server_address(host, port);
}

bool LobbyClient::lobby_start(bool use_profile_port) {
  // A repeated call leaves the running session, its timers and its server state as they are.
  if (state.lobby_running && socket_.is_open()) return true;
  SocketOpening opening;
  if (const auto fake = set_environment("TALVOK_DEV_NETPLAY_FAKE")) read_fake_line(*fake, opening);
  opening.seed = static_cast<kelprun::u64>(clock_ms()) * 0x9E3779B97F4A7C15ull;
  opening.port = use_profile_port ? profile.port : 0;
  if (!socket_.open(opening)) {
    if (!use_profile_port) return false;
    // The profile's port may be taken, so a second try uses port 0, the same value as a start
    // without the profile port.
    opening.port = 0;
    if (!socket_.open(opening)) return false;
  }
  socket_.ignore_resets();
  state.lobby_running = true;
  // Looked up on each new start, so a changed address takes effect with the next session; the old
  // resolved address is cleared with it.
  state.server_known = lobby_server_address(state.server_host, state.server_port);
  state.server_address.clear();
  if (state.server_known) {
    const auto address = system_.resolve_ipv4(state.server_host);
    if (address) {
      state.server_address = *address;
    } else {
      log("[lobby] the lobby server " + state.server_host + " cannot be resolved: LAN rooms only");
      // This makes send_to_server drop its messages and the status line report the server as not
      // found. The start still succeeds, because LAN rooms work without a server.
      state.server_known = false;
    }
  }
  // Values of an earlier session would make the new one look connected; session_start restarts the
  // grace time in which the status reads as connecting.
  state.server_heard = false;
  state.server_ping = -1;
  state.last_host_sent = 0;
  state.last_list_sent = 0;
  state.session_start = now();
  state.hosted_logged = false;
  return true;
}

// The cast keeps the low 32 bits, so the value wraps about every 49.7 days; differences should be
// taken in unsigned 32-bit arithmetic.
kelprun::u32 LobbyClient::clock_ms() const { return static_cast<kelprun::u32>(now() / 1'000'000); }

}  // namespace talvok
