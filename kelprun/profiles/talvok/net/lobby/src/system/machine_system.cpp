// The lobby's view of this machine.
#include <netdb.h>
#include <arpa/inet.h>
#include <sys/random.h>

#include <array>
#include <chrono>
#include <map>
#include <cstdio>
#include <random>

#include "kelprun/env.h"
#include "talvok/lobby/lobby_system.h"
#include "talvok/lobby_wire/hex_text.h"

namespace talvok {

namespace {

// Asks for AF_INET results only, which is what makes the cast to sockaddr_in valid, and uses just
// the first entry of the returned list. A failed lookup, an empty list or a failed conversion
// gives nullopt. The call blocks its caller until the resolver answers.
std::optional<std::string> resolve_ipv4(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  std::array<char, INET_ADDRSTRLEN> text{};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  // The address lies inside the list, so it is turned into text in our own buffer before
  // freeaddrinfo releases it.
  const bool ok = ::inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size()) != nullptr;
  ::freeaddrinfo(found);
  return ok ? std::optional<std::string>(text.data()) : std::nullopt;
}

// The lobby's switches, read once through kelprun/env.h when the machine's system is made.
std::map<std::string, std::string, std::less<>> read_lobby_switches() {
  const std::pair<const char*, std::optional<std::string>> switches[] = {
      {"TALVOK_PROFILE_FILE", kelprun::env_string("TALVOK_PROFILE_FILE")},
      {"TALVOK_PROFILE_NAME", kelprun::env_string("TALVOK_PROFILE_NAME")},
      {"TALVOK_PROFILE_COMMENT", kelprun::env_string("TALVOK_PROFILE_COMMENT")},
      {"TALVOK_PROFILE_ICON", kelprun::env_string("TALVOK_PROFILE_ICON")},
      {"TALVOK_PROFILE_UUID", kelprun::env_string("TALVOK_PROFILE_UUID")},
      {"TALVOK_PROFILE_SECRET", kelprun::env_string("TALVOK_PROFILE_SECRET")},
      {"TALVOK_NETPLAY_PORT", kelprun::env_string("TALVOK_NETPLAY_PORT")},
      {"TALVOK_LOBBY_SERVER", kelprun::env_string("TALVOK_LOBBY_SERVER")},
      {"TALVOK_CONNECTION", kelprun::env_string("TALVOK_CONNECTION")},
      {"TALVOK_DEV_NETPLAY_FAKE", kelprun::env_string("TALVOK_DEV_NETPLAY_FAKE")},
      {"TALVOK_LOBBY_LAN", kelprun::env_string("TALVOK_LOBBY_LAN")},
      {"TALVOK_DEV_LOBBY_CODE", kelprun::env_string("TALVOK_DEV_LOBBY_CODE")},
      {"TALVOK_DEV_LOBBY_GO_MS", kelprun::env_string("TALVOK_DEV_LOBBY_GO_MS")},
      {"TALVOK_LIVE", kelprun::env_string("TALVOK_LIVE")},
      {"TALVOK_DEV_LOBBY_AUTOREADY", kelprun::env_string("TALVOK_DEV_LOBBY_AUTOREADY")},
      {"TALVOK_DEV_SPECTATE_AUTO", kelprun::env_string("TALVOK_DEV_SPECTATE_AUTO")},
  };
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [name, value] : switches) {
    // A switch without a value gets no entry, so a later lookup can tell it from one that has a
    // value.
    if (value) values.emplace(name, *value);
  }
  return values;
}

}  // namespace

// getrandom may deliver fewer bytes than asked, so the loop continues from what is already filled.
// Zero bytes skip both loops and encode an empty string.
std::string random_hex(std::size_t bytes) {
  std::string random(bytes, '\0');
  std::size_t filled = 0;
  while (filled < bytes) {
    const ssize_t got = ::getrandom(random.data() + filled, bytes - filled, 0);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled < bytes) {
    // Keeps the bytes already received and fills only the rest, one byte per draw.
    std::random_device device;
    for (; filled < bytes; ++filled) random[filled] = static_cast<char>(device() & 0xFF);
  }
  return hex_encode(random);
}

std::filesystem::path exe_folder() {
  std::error_code error;
  // The error_code overload reports failure without throwing; the fallback is then the working
  // directory.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : program.parent_path();
}

LobbySystem machine_lobby_system() {
  LobbySystem system;
  // The steady clock does not follow changes of the wall clock. Its start is arbitrary, so only
  // differences between two readings mean anything.
  system.steady_ns = [] {
    return static_cast<kelprun::u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
  };
  system.random_hex = random_hex;
  // The map is built here and owned by the lambda, so later changes to the environment are not
  // seen. A name missing from the list in read_lobby_switches gives nullopt even when it is set,
  // so a new switch has to be added there too.
  system.environment = [switches = read_lobby_switches()](const char* name) -> std::optional<std::string> {
    const auto found = switches.find(std::string_view(name));
    if (found == switches.end()) return std::nullopt;
    return found->second;
  };
  system.log = [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  };
  system.resolve_ipv4 = resolve_ipv4;
  system.program_folder = exe_folder();
  system.local_ipv4 = machine_ipv4_addresses;
  return system;
}

}  // namespace talvok
