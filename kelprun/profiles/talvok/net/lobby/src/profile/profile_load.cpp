// load_profile and save_profile: the file, the identity and the environment's overrides.
#include <algorithm>
#include <fstream>

#include "kelprun/atomic_file.h"
#include "kelprun/saturating_numbers.h"
#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby_wire/hex_text.h"
#include "talvok/lobby_wire/identity_token.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

// Builds the player's profile in layers and keeps it on disk. load_profile runs once per client:
// it picks the path, reads the file over the defaults, makes whatever part of the identity is
// missing or malformed, and lets environment variables override the result. set_environment treats
// an empty variable as unset, whereas plain environment lets an empty value through.
// identity_token derives its token from the uuid and secret that stand at the time of the call.
std::optional<std::string> LobbyClient::set_environment(const char* name) const {
  auto value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

void LobbyClient::load_profile() {
  if (profile.loaded) return;
  // Set before the work, so later calls return at once even if the file could not be read.
  profile.loaded = true;
  const auto file = set_environment("TALVOK_PROFILE_FILE");
  profile.profile_path = file ? std::filesystem::path(*file) : system_.program_folder / "talvok_profile.ini";
  read_profile_file();
  const bool new_identity = ensure_identity();
  apply_environment_overrides();
  log("[lobby] Fighter Card: " + profile.name + (profile.player_tag.empty() ? "" : " #" + profile.player_tag) + " (" +
      profile.icon + ", " + title_text(profile) + "), " + profile.profile_path.string());
  // Saved after the overrides, so the new file also holds overridden values such as the name or
  // port. A uuid from the environment holds this save back.
  if (new_identity && !environment("TALVOK_PROFILE_UUID")) {
    log("[lobby] a new player identity was made (talvok_profile.ini)");
    save_profile();
  }
}

void LobbyClient::read_profile_file() {
  std::ifstream in(profile.profile_path, std::ios::binary);
  std::string line;
  while (in && std::getline(in, line)) {
    // The file is opened in binary mode, so the carriage return of a CRLF line is still there and
    // would end up in the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    apply_profile_line(profile, line);
  }
}

// The uuid and the secret are checked separately, and a well-formed half is kept. Replacing either
// one clears the tag, which went with the old pair.
bool LobbyClient::ensure_identity() {
  bool made = false;
  if (!is_hex_of_length(profile.player_uuid, 32)) {
    profile.player_uuid = system_.random_hex(16);
    profile.player_tag.clear();
    made = true;
  }
  if (!is_hex_of_length(profile.player_secret, 64)) {
    profile.player_secret = system_.random_hex(32);
    profile.player_tag.clear();
    made = true;
  }
  return made;
}

void LobbyClient::apply_environment_overrides() {
  if (const auto name = set_environment("TALVOK_PROFILE_NAME")) profile.name = clean_text(*name, 20);
  // An empty variable clears the comment, while an empty name or icon variable is ignored.
  if (const auto comment = environment("TALVOK_PROFILE_COMMENT")) profile.comment = clean_text(*comment, 56);
  if (const auto icon = set_environment("TALVOK_PROFILE_ICON")) profile.icon = clean_text(*icon, 8);
  if (const auto port = set_environment("TALVOK_NETPLAY_PORT")) {
    profile.port = std::clamp(kelprun::read_decimal(*port), 1024, 65535);
  }
  // The identity's overrides go into the file as they are: only well-formed ones are taken.
  if (const auto uuid = environment("TALVOK_PROFILE_UUID")) {
    if (is_hex_of_length(*uuid, 32)) {
      profile.player_uuid = *uuid;
    } else {
      log("[lobby] TALVOK_PROFILE_UUID is not 32 hexadecimal digits: ignored");
    }
  }
  if (const auto secret = environment("TALVOK_PROFILE_SECRET")) {
    if (is_hex_of_length(*secret, 64)) {
      profile.player_secret = *secret;
    } else {
      log("[lobby] TALVOK_PROFILE_SECRET is not 64 hexadecimal digits: ignored");
    }
  }
}

void LobbyClient::save_profile() {
  // A failed write is only logged; the profile in memory stays in use.
  if (!kelprun::write_private_file_atomically(profile.profile_path, profile_file_text(profile))) {
    log("[lobby] cannot write " + profile.profile_path.string());
  }
}

std::string LobbyClient::identity_token() {
  const std::string source = profile.player_uuid + profile.player_secret;
  // Rebuilt when the uuid or the secret has changed since the last call, otherwise the stored
  // token is returned.
  if (source != token_source_ || token_.empty()) {
    token_ = make_identity_token(profile.player_uuid, profile.player_secret);
    token_source_ = source;
  }
  return token_;
}

}  // namespace talvok
