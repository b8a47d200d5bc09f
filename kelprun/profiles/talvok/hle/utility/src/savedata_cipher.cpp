#include "talvok/utility/savedata_cipher.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "crypto_keys.h"
#include "talvok/utility/crypto_engine.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr u64 kPiece = 2048;

struct ModeSlots {
  u32 mode;
  u32 header_slot;
  u32 keystream_slot;
  u32 hash_slot;
};

constexpr ModeSlots kModes[] = {{1, 4, 0x53, 3}, {3, 14, 0x57, 12}, {5, 18, 0x64, 16}};

const ModeSlots* slots_of(u32 mode) {
  for (const ModeSlots& m : kModes) {
    if (m.mode == mode) return &m;
  }
  return nullptr;
}

// The engine's scratch buffers are shared: every engine user below holds this.
std::mutex& engine_mutex() {
  static std::mutex instance;
  return instance;
}

struct Scratch {
  std::vector<u8> in;
  std::vector<u8> out;
};

Scratch& scratch() {
  static Scratch instance;
  return instance;
}

void xor_into(u8* target, const u8* source, u64 length) {
  for (u64 i = 0; i < length; ++i) target[i] ^= source[i];
}

void put_u32(u8* at, u32 value) { std::memcpy(at, &value, 4); }

// Engine command 4 or 7 on `data` (whole blocks) under `slot`; the result lands in `out`.
int engine_cbc(int command, u32 slot, const u8* data, u64 length, u8* out) {
  Scratch& s = scratch();
  s.in.resize(kCryptoHeaderSize + length);
  s.out.resize(kCryptoHeaderSize + length);
  put_u32(s.in.data(), command == kCommandEncrypt ? 4 : 5);
  put_u32(s.in.data() + 4, 0);
  put_u32(s.in.data() + 8, 0);
  put_u32(s.in.data() + 12, slot);
  put_u32(s.in.data() + 16, static_cast<u32>(length));
  std::memcpy(s.in.data() + kCryptoHeaderSize, data, length);
  if (crypto_command(s.out, s.in, command) != kCryptoOk) return kCipherEngineFailed;
  std::memcpy(out, s.out.data() + (command == kCommandEncrypt ? kCryptoHeaderSize : 0), length);
  return 0;
}

// The six masks, derived once.
const SaveKey& mask(KeyMaterial what) {
  static const std::array<SaveKey, 7> masks = [] {
    std::array<SaveKey, 7> out{};
    for (u32 i = 1; i < out.size(); ++i) out[i] = key_material(static_cast<KeyMaterial>(i));
    return out;
  }();
  return masks[static_cast<u32>(what)];
}

// w: the mode's working key deciphered under its header slot, between its masks.
int keystream_base(const SavedataCipher& context, const ModeSlots& slots, SaveKey& w) {
  SaveKey k = context.key;
  if (context.mode == 3) xor_into(k.data(), mask(KeyMaterial::kMaskPairA1).data(), 16);
  if (context.mode == 5) xor_into(k.data(), mask(KeyMaterial::kMaskPairB1).data(), 16);
  if (engine_cbc(kCommandDecrypt, slots.header_slot, k.data(), 16, w.data()) != 0) return kCipherEngineFailed;
  if (context.mode == 3) xor_into(w.data(), mask(KeyMaterial::kMaskPairA2).data(), 16);
  if (context.mode == 5) xor_into(w.data(), mask(KeyMaterial::kMaskPairB2).data(), 16);
  return 0;
}

void counter_block(const SaveKey& w, u32 counter, u8* block) {
  std::memcpy(block, w.data(), 12);
  put_u32(block + 12, counter);
}

int decipher_piece(SavedataCipher& context, const ModeSlots& slots, u8* data, u64 length) {
  SaveKey w;
  if (const int code = keystream_base(context, slots, w)) return code;
  const u32 start = context.counter;
  std::vector<u8> stream(length);
  for (u64 at = 0; at < length; at += 16) counter_block(w, context.counter++, stream.data() + at);
  if (engine_cbc(kCommandDecrypt, slots.keystream_slot, stream.data(), length, stream.data()) != 0) {
    return kCipherEngineFailed;
  }
  // Each piece is its own CBC stream: undo the zero IV so the chain runs on across pieces.
  if (start != 1) {
    u8 previous[16];
    counter_block(w, start - 1, previous);
    xor_into(stream.data(), previous, 16);
  }
  xor_into(data, stream.data(), length);
  return 0;
}

int hash_blocks(SavedataHash& context, const ModeSlots& slots, const u8* data, u64 length) {
  std::vector<u8> piece;
  for (u64 at = 0; at < length; at += kPiece) {
    const u64 n = std::min(kPiece, length - at);
    piece.assign(data + at, data + at + n);
    xor_into(piece.data(), context.chain.data(), 16);
    if (engine_cbc(kCommandEncrypt, slots.hash_slot, piece.data(), n, piece.data()) != 0) return kCipherEngineFailed;
    std::memcpy(context.chain.data(), piece.data() + n - 16, 16);
  }
  return 0;
}

void double_block(SaveKey& block) {
  const bool carry = (block[0] & 0x80) != 0;
  for (int i = 0; i < 15; ++i) block[i] = static_cast<u8>(block[i] << 1 | block[i + 1] >> 7);
  block[15] = static_cast<u8>(block[15] << 1);
  if (carry) block[15] ^= 0x87;
}

}  // namespace

int savedata_cipher_init(SavedataCipher& context, u32 mode, std::span<const u8, 16> seed,
                         const std::optional<SaveKey>& game_key) {
  std::lock_guard lock(engine_mutex());
  if (slots_of(mode) == nullptr) return kDecryptCipherInit;
  context.mode = mode;
  context.counter = 1;
  std::copy(seed.begin(), seed.end(), context.key.begin());
  if (game_key) xor_into(context.key.data(), game_key->data(), 16);
  return 0;
}

int savedata_cipher_update(SavedataCipher& context, std::span<u8> bytes) {
  std::lock_guard lock(engine_mutex());
  if (bytes.empty()) return 0;
  if (bytes.size() % 16 != 0) return kCipherNotBlocks;
  const ModeSlots* slots = slots_of(context.mode);
  if (slots == nullptr) return kCipherEngineFailed;
  for (u64 at = 0; at < bytes.size(); at += kPiece) {
    const u64 n = std::min<u64>(kPiece, bytes.size() - at);
    if (const int code = decipher_piece(context, *slots, bytes.data() + at, n)) return code;
  }
  return 0;
}

int savedata_cipher_final(SavedataCipher& context) {
  context = SavedataCipher{};
  return 0;
}

int savedata_hash_init(SavedataHash& context, u32 mode) {
  context = SavedataHash{};
  context.mode = mode;
  return 0;
}

int savedata_hash_update(SavedataHash& context, std::span<const u8> bytes) {
  std::lock_guard lock(engine_mutex());
  if (context.pending_count > 16) return kHashBadPending;
  const u64 total = context.pending_count + bytes.size();
  if (total <= 16) {
    std::copy(bytes.begin(), bytes.end(), context.pending.begin() + context.pending_count);
    context.pending_count = static_cast<u32>(total);
    return 0;
  }
  const ModeSlots* slots = slots_of(context.mode);
  if (slots == nullptr) return kCipherEngineFailed;
  // The last block (whole or not) waits for the final step.
  const u64 kept = total % 16 != 0 ? total % 16 : 16;
  std::vector<u8> run(context.pending.begin(), context.pending.begin() + context.pending_count);
  run.insert(run.end(), bytes.begin(), bytes.end() - kept);
  if (const int code = hash_blocks(context, *slots, run.data(), run.size())) return code;
  std::copy(bytes.end() - kept, bytes.end(), context.pending.begin());
  context.pending_count = static_cast<u32>(kept);
  return 0;
}

int savedata_hash_final(SavedataHash& context, SaveKey& out, const std::optional<SaveKey>& game_key) {
  std::lock_guard lock(engine_mutex());
  if (context.pending_count > 16) return kHashBadPending;
  const ModeSlots* slots = slots_of(context.mode);
  if (slots == nullptr) return kCipherEngineFailed;
  SaveKey subkey{};
  if (engine_cbc(kCommandEncrypt, slots->hash_slot, subkey.data(), 16, subkey.data()) != 0) return kCipherEngineFailed;
  double_block(subkey);  // K1
  SaveKey last{};
  std::copy_n(context.pending.begin(), context.pending_count, last.begin());
  if (context.pending_count < 16) {
    last[context.pending_count] = 0x80;
    double_block(subkey);  // K2
  }
  xor_into(last.data(), subkey.data(), 16);
  xor_into(last.data(), context.chain.data(), 16);
  if (engine_cbc(kCommandEncrypt, slots->hash_slot, last.data(), 16, last.data()) != 0) return kCipherEngineFailed;
  if (context.mode == 3) xor_into(last.data(), mask(KeyMaterial::kFinalMaskC).data(), 16);
  if (context.mode == 5) xor_into(last.data(), mask(KeyMaterial::kFinalMaskD).data(), 16);
  if (game_key) {
    xor_into(last.data(), game_key->data(), 16);
    if (engine_cbc(kCommandEncrypt, slots->hash_slot, last.data(), 16, last.data()) != 0) return kCipherEngineFailed;
  }
  out = last;
  context = SavedataHash{};
  return 0;
}

int decrypt_save_data(std::span<const u8> data, u32 mode, const std::optional<SaveKey>& game_key,
                      const std::optional<SaveKey>& expected_hash, std::vector<u8>& plain) {
  std::vector<u8> padded(data.begin(), data.end());
  padded.resize((padded.size() + 15) & ~std::size_t{15}, 0);
  if (!crypto_engine_initialised()) crypto_engine_init();
  if (padded.size() <= 16) return kDecryptTooShort;
  // Mode 1 uses no game key for the cipher nor the hash.
  const std::optional<SaveKey> key = mode == 1 ? std::nullopt : game_key;
  SavedataHash hash;
  SavedataCipher cipher;
  if (savedata_hash_init(hash, mode) != 0) return kDecryptHashInit;
  if (savedata_cipher_init(cipher, mode, std::span<const u8, 16>(padded.data(), 16), key) != 0) {
    return kDecryptCipherInit;
  }
  const std::span<u8> body(padded.data() + 16, padded.size() - 16);
  if (savedata_hash_update(hash, std::span<const u8>(padded.data(), 16)) != 0) return kDecryptHashHeader;
  if (savedata_hash_update(hash, body) != 0) return kDecryptHashData;
  if (savedata_cipher_update(cipher, body) != 0) return kDecryptCipherUpdate;
  if (savedata_cipher_final(cipher) != 0) return kDecryptFinal;
  if (expected_hash) {
    SaveKey computed;
    if (savedata_hash_final(hash, computed, key) != 0) return kDecryptFinal;
    if (computed != *expected_hash) return kDecryptHashMismatch;
  }
  plain.assign(padded.begin() + 16, padded.begin() + 16 + (data.size() - 16));
  return 0;
}

}  // namespace talvok
