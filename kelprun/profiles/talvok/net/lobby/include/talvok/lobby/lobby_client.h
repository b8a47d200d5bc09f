#pragma once
#include <mutex>
#include <string>
#include <string_view>

#include "talvok/lobby/lobby_records.h"
#include "talvok/lobby/lobby_system.h"
#include "talvok/lobby/player_profile.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// The built-in lobby server when neither the profile nor TALVOK_LOBBY_SERVER names one.
inline constexpr std::string_view DEFAULT_LOBBY_SERVER = "127.0.0.1:27900";
inline constexpr kelprun::u32 DEFAULT_LOBBY_PORT = 27900;

// The lobby client's state: the profile, the session record and what is worked out once
// (the connection kind, the identity token). The program holds one; tests hold several.
class LobbyClient {
 public:
  LobbyClient(LobbySystem system, LobbySocket& socket);

  PlayerProfile profile;
  LobbyState state;

  // Reads the profile once per client (later calls return at once); makes a new identity
  // when the file holds none and saves it.
  void load_profile();
  // Rewrites the profile file whole; it holds the secret, so it is the owner's only.
  void save_profile();
  // 64 hexadecimal digits proving the identity, or empty when none can be made.
  std::string identity_token();

  bool lobby_server_address(std::string& host, kelprun::u32& port) const;
  bool profile_and_server(std::string& host, kelprun::u32& port);
  bool lobby_start(bool use_profile_port);

  std::string detect_connection() const;
  // Worked out (and logged) on the first call, the same afterwards.
  const std::string& connection_kind();

  // The card fields in their order: name, icon, title, comment, rank, tag, conn, uuid, and
  // with a ranked tag sp and sr.
  LobbyFields my_card_fields();
  void send_to_server(std::string_view kind, LobbyFields fields);
  void send_to_peer(const std::string& host, int port, std::string_view kind, const LobbyFields& fields);

  // The steady clock in milliseconds, truncated to 32 bits (the "t" of requests).
  kelprun::u32 clock_ms() const;
  LobbyTime now() const { return system_.steady_ns(); }

 private:
  void log(const std::string& line) const { system_.log(line); }
  std::optional<std::string> environment(const char* name) const { return system_.environment(name); }
  std::optional<std::string> set_environment(const char* name) const;
  void read_profile_file();
  bool ensure_identity();
  void apply_environment_overrides();

  LobbySystem system_;
  LobbySocket& socket_;
  std::once_flag connection_once_;
  std::string connection_kind_;
  std::string token_source_;
  std::string token_;
};

}  // namespace talvok
