#pragma once
#include <string>
#include <string_view>

#include "talvok/lobby_server/lobby_store.h"

namespace talvok {

// What the server keeps of an identity token: its SHA-256 in hexadecimal.
std::string token_hash(std::string_view token);

// Whether the token is the one bound to the player, compared in constant time.
bool token_matches(const PlayerRecord& player, std::string_view token);

}  // namespace talvok
