/*
 * Runs AES-CBC and SHA-1 commands whose parameters and data arrive in one input buffer.
 * crypto_command picks the handler, which refuses to work before crypto_engine_init and checks
 * sizes against both buffers before it writes any output. All calls share one engine; resetting it
 * drops the key slots and the initialised flag together.
 */
#include "talvok/utility/crypto_engine.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "crypto_keys.h"
#include "kelprun/sha1.h"
#include "talvok/utility/aes128.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Header mode words, distinct from the command numbers: command 7 must carry mode 5.
constexpr u32 kEncryptMode = 4;
constexpr u32 kDecryptMode = 5;

struct Engine {
  bool initialised = false;
  std::vector<Aes128> slots;  // the expanded schedules of the key table
};

Engine& engine() {
  static Engine instance;
  return instance;
}

u32 load_u32(std::span<const u8> bytes, u64 at) {
  u32 value;
  std::memcpy(&value, bytes.data() + at, 4);  // little-endian host and guest
  return value;
}

// Commands 4 and 7: the 20-byte header, then the data; out from `out_offset`.
int run_cbc(std::span<u8> out, std::span<const u8> in, u32 mode, u64 out_offset) {
  Engine& e = engine();
  if (!e.initialised) return kCryptoNotInitialised;
  if (in.size() < kCryptoHeaderSize) return kCryptoBadSize;
  if (load_u32(in, 0) != mode) return kCryptoBadMode;
  // Held in 64 bits so that adding the header cannot wrap: 0xFFFFFFF0 + 20 would be 4 in 32 bits.
  const u64 size = load_u32(in, 16);
  if (size == 0) return kCryptoEmpty;
  const u32 slot = load_u32(in, 12);
  if (slot >= kKeySlots) return kCryptoBadSize;
  // A size the buffers cannot hold, or no whole number of blocks, is refused like a wrong buffer.
  if (size % 16 != 0 || in.size() < kCryptoHeaderSize + size || out.size() < out_offset + size) return kCryptoBadSize;
  // For 32 data bytes, encryption needs 52 bytes of `out` and leaves the first 20 unwritten;
  // decryption needs 32.
  const std::span<u8> data = out.subspan(out_offset, size);
  // memmove allows `in` and `out` to overlap, as when one buffer serves as both.
  std::memmove(data.data(), in.data() + kCryptoHeaderSize, size);
  if (mode == kEncryptMode) {
    aes_cbc_encrypt(e.slots[slot], data);
  } else {
    aes_cbc_decrypt(e.slots[slot], data);
  }
  return kCryptoOk;
}

int run_sha1(std::span<u8> out, std::span<const u8> in) {
  if (!engine().initialised) return kCryptoNotInitialised;
  if (in.size() < 4) return kCryptoBadSize;
  // The input is a 4-byte length, then the message; bytes after that are ignored.
  const u64 length = load_u32(in, 0);
  if (length == 0) return kCryptoEmpty;
  if (in.size() < 4 + length || out.size() < 20) return kCryptoBadSize;
  const auto digest = kelprun::sha1(in.subspan(4, length));
  std::copy(digest.begin(), digest.end(), out.begin());
  return kCryptoOk;
}

}  // namespace

void crypto_engine_init() {
  Engine& e = engine();
  // Existing slots are kept, so a repeated init does not undo set_crypto_key_slot.
  if (e.slots.empty()) {
    e.slots.reserve(kKeySlots);
    for (u32 slot = 0; slot < kKeySlots; ++slot) e.slots.emplace_back(key_material(KeyMaterial::kSlot, slot));
  }
  e.initialised = true;
}

bool crypto_engine_initialised() { return engine().initialised; }

int crypto_command(std::span<u8> out, std::span<const u8> in, int command) {
  switch (command) {
    case kCommandEncrypt: return run_cbc(out, in, kEncryptMode, kCryptoHeaderSize);
    case kCommandDecrypt: return run_cbc(out, in, kDecryptMode, 0);
    case kCommandSha1: return run_sha1(out, in);
    default: return kCryptoUnknownCommand;
  }
}

void set_crypto_key_slot(u32 slot, const std::array<u8, 16>& key) {
  // The slots must exist before one is replaced; at() throws for a slot of 128 or more.
  crypto_engine_init();
  engine().slots.at(slot) = Aes128(key);
}

void reset_crypto_engine() { engine() = Engine{}; }

}  // namespace talvok
