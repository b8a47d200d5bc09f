/*
 * Hashes an offered token and compares it with the hash kept for a player.
 */
#include "service/token_check.h"

#include "kelprun/sha256.h"

namespace talvok {

std::string token_hash(std::string_view token) {
  return kelprun::sha256_hex({reinterpret_cast<const kelprun::u8*>(token.data()), token.size()});
}

bool token_matches(const PlayerRecord& player, std::string_view token) {
  const std::string offered = token_hash(token);
  if (offered.size() != player.token_hash.size()) return false;
  // Differences gather over the whole hash, so the time taken does not show how many leading
  // characters agree.
  unsigned char difference = 0;
  for (std::size_t i = 0; i < offered.size(); ++i) {
    difference |= static_cast<unsigned char>(offered[i] ^ player.token_hash[i]);
  }
  return difference == 0;
}

}  // namespace talvok
