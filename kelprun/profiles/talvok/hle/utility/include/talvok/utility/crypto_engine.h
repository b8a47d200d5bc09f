#pragma once
#include <array>
#include <span>

#include "kelprun/types.h"

// The host's crypto engine with the handheld's numbered command interface, over which the
// save-data cipher and hash are written. One process-wide engine, initialised once.
namespace talvok {

inline constexpr int kCryptoOk = 0;
inline constexpr int kCryptoBadMode = 2;
inline constexpr int kCryptoNotInitialised = 12;
inline constexpr int kCryptoBadSize = 15;
inline constexpr int kCryptoEmpty = 16;
inline constexpr int kCryptoUnknownCommand = -1;

inline constexpr int kCommandEncrypt = 4;  // AES-128-CBC encryption under a key slot
inline constexpr int kCommandDecrypt = 7;  // AES-128-CBC decryption under a key slot
inline constexpr int kCommandSha1 = 11;
inline constexpr kelprun::u32 kCryptoHeaderSize = 20;
inline constexpr kelprun::u32 kKeySlots = 128;

void crypto_engine_init();
bool crypto_engine_initialised();

// Runs one command; the result is one of the kCrypto codes.
int crypto_command(std::span<kelprun::u8> out, std::span<const kelprun::u8> in, int command);

// Replaces one slot's key until the engine is reset: tests check the primitives against
// published vectors through it.
void set_crypto_key_slot(kelprun::u32 slot, const std::array<kelprun::u8, 16>& key);
void reset_crypto_engine();

}  // namespace talvok
