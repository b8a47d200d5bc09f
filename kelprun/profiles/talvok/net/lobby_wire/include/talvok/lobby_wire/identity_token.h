#pragma once
#include <string>
#include <string_view>

namespace talvok {

// The fixed start of the message whose HMAC is a player's identity token; client and server
// share it.
inline constexpr std::string_view IDENTITY_TOKEN_PREFIX = "TNLIDv01";

// HMAC-SHA256 (RFC 2104) of message under key, as 64 lower-case hexadecimal digits.
std::string hmac_sha256(std::string_view key, std::string_view message);

// The token that proves the identity uuid + secret without sending the secret: the HMAC of the
// prefix and the uuid under the secret's bytes. Empty when the secret is not hexadecimal.
std::string make_identity_token(std::string_view uuid, std::string_view secret_hex);

}  // namespace talvok
