/*
 * Computes HMAC-SHA256 and builds the identity token on top of it. The secret is decoded from
 * hexadecimal to raw bytes and becomes the key; the fixed prefix followed by the uuid becomes the
 * message.
 */
#include "talvok/lobby_wire/identity_token.h"

#include <array>
#include <span>

#include "kelprun/sha256.h"
#include "talvok/lobby_wire/hex_text.h"

namespace talvok {

namespace {

constexpr std::size_t BLOCK = 64;

std::span<const kelprun::u8> bytes_of(std::string_view text) {
  return {reinterpret_cast<const kelprun::u8*>(text.data()), text.size()};
}

}  // namespace

std::string hmac_sha256(std::string_view key, std::string_view message) {
  std::array<kelprun::u8, BLOCK> block{};
  // A key longer than a block is replaced by its digest; a shorter one keeps the zeros that fill
  // the block.
  if (key.size() > BLOCK) {
    kelprun::Sha256 key_hash;
    key_hash.update(bytes_of(key));
    const auto digest = key_hash.finish();
    std::copy(digest.begin(), digest.end(), block.begin());
  } else {
    std::copy(key.begin(), key.end(), block.begin());
  }
  std::array<kelprun::u8, BLOCK> inner_pad{};
  std::array<kelprun::u8, BLOCK> outer_pad{};
  for (std::size_t i = 0; i < BLOCK; ++i) {
    inner_pad[i] = block[i] ^ 0x36;
    outer_pad[i] = block[i] ^ 0x5C;
  }
  kelprun::Sha256 inner;
  inner.update(inner_pad);
  inner.update(bytes_of(message));
  const auto inner_digest = inner.finish();
  kelprun::Sha256 outer;
  outer.update(outer_pad);
  // The outer hash takes the raw inner digest; only the final result becomes hexadecimal text.
  outer.update(inner_digest);
  return kelprun::to_hex(outer.finish());
}

std::string make_identity_token(std::string_view uuid, std::string_view secret_hex) {
  std::string secret;
  if (!hex_decode(secret_hex, secret)) return {};
  std::string message(IDENTITY_TOKEN_PREFIX);
  message.append(uuid);
  return hmac_sha256(secret, message);
}

}  // namespace talvok
