#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace talvok {

// The Fighter Card, the online screens' choices, the identity and the server's last standing;
// mirrored in talvok_profile.ini.
struct PlayerProfile {
  std::string name = "Player";
  std::string icon = "la0";  // a fighter code of the roster (game/data/characters.csv)
  int title = 0;             // 0..7 a fixed title, 8 the custom one
  std::string custom_title = "Just Here for Fun";
  std::string comment;
  std::string rank_label = "UNRANKED";
  std::string player_uuid;    // 32 lower-case hexadecimal digits
  std::string player_secret;  // 64; never sent, never logged
  std::string player_tag;     // given by the server, at most 4 bytes
  int ranked_sp = 0;
  int ranked_elo = 1500;
  int ranked_wins = 0;
  int ranked_losses = 0;
  std::string lobby_server;
  std::string room_name;
  int format = 1;
  int rounds = 0;
  int room_mode = 0;
  bool is_private = false;
  int port = 27800;
  long long input_delay = 2;
  std::filesystem::path profile_path;
  bool loaded = false;
};

inline constexpr std::array<std::string_view, 8> FIXED_TITLES = {
    "Substitute Ash Warden", "Captain-Class",      "Lab Monster",  "Ranked Grinder",
    "Just Here for Fun",     "Ash Warden Academy", "Gloam Hunter", "Combo Scholar"};

// The title the card shows: a fixed one for 0..7, else the custom one.
std::string title_text(const PlayerProfile& profile);

// Applies one key=value line of the file as the loader reads it (limits, clamps, ignored
// empties); other lines and unknown keys change nothing.
void apply_profile_line(PlayerProfile& profile, std::string_view line);

// The whole file as save_profile writes it.
std::string profile_file_text(const PlayerProfile& profile);

}  // namespace talvok
