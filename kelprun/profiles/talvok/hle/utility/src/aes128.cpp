/*
 * Builds the S-boxes and round tables at compile time, expands a 16-byte key into 44 words for
 * each direction, and runs single blocks or CBC chains over them. The state is four big-endian
 * words, one per column, with row 0 in the top byte. The constructor fills both schedules and the
 * block calls only read them. A CBC chain lives within one call, so data split over two calls does
 * not give the same result as one call.
 */
#include "talvok/utility/aes128.h"

#include <cstring>

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// Multiplies by 2 in the AES field: a bit shifted out of the top is folded back as 0x1B, so 0x80
// becomes 0x1B.
constexpr u8 xtime(u8 x) { return static_cast<u8>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

// Shift-and-add product in the same field, where adding is XOR: multiply(0x57, 3) is 0x57 ^ 0xAE =
// 0xF9.
constexpr u8 multiply(u8 a, u8 b) {
  u8 product = 0;
  for (; b != 0; b >>= 1, a = xtime(a)) {
    if (b & 1) product ^= a;
  }
  return product;
}

constexpr u8 rotl8(u8 x, int n) { return static_cast<u8>((x << n) | (x >> (8 - n))); }

struct Tables {
  u8 sbox[256];
  u8 inverse_sbox[256];
  u32 te[4][256];
  u32 td[4][256];
};

// Zero is handled apart because a shift by 32 is undefined, and make_tables does call this with n
// = 0.
constexpr u32 rotr32(u32 x, int n) { return n == 0 ? x : (x >> n) | (x << (32 - n)); }

// The S-box from the multiplicative inverse (walking the powers of 3 and 1/3) and the affine
// map; the round tables fold SubBytes, ShiftRows and MixColumns into one lookup per byte.
constexpr Tables make_tables() {
  Tables t{};
  u8 p = 1;
  u8 q = 1;
  do {
    // p is multiplied by 3 and q divided by 3, so q stays the inverse of p. The first pass gives p
    // = 3, q = 0xF6 and sbox[3] = 0x7B. Powers of 3 reach all 255 non-zero bytes before p returns
    // to 1, and that last pass fills sbox[1].
    p = static_cast<u8>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
    q ^= static_cast<u8>(q << 1);
    q ^= static_cast<u8>(q << 2);
    q ^= static_cast<u8>(q << 4);
    if (q & 0x80) q ^= 0x09;
    t.sbox[p] = static_cast<u8>(q ^ rotl8(q, 1) ^ rotl8(q, 2) ^ rotl8(q, 3) ^ rotl8(q, 4) ^ 0x63);
  } while (p != 1);
  // Zero has no inverse and the walk never reaches it; the affine map of 0 is the constant alone.
  t.sbox[0] = 0x63;
  // Needs the finished S-box, entry 0 included.
  for (int i = 0; i < 256; ++i) t.inverse_sbox[t.sbox[i]] = static_cast<u8>(i);
  for (int i = 0; i < 256; ++i) {
    const u8 s = t.sbox[i];
    // What a row 0 byte adds to its output column: 2s, s, s, 3s from the top down. For i = 0, s is
    // 0x63 and the word is 0xC66363A5.
    const u32 e = static_cast<u32>(multiply(s, 2)) << 24 | static_cast<u32>(s) << 16 | static_cast<u32>(s) << 8 |
                  multiply(s, 3);
    const u8 v = t.inverse_sbox[i];
    // The same for decryption, with the InvMixColumns factors 14, 9, 13 and 11 on the inverse
    // S-box value.
    const u32 d = static_cast<u32>(multiply(v, 14)) << 24 | static_cast<u32>(multiply(v, 9)) << 16 |
                  static_cast<u32>(multiply(v, 13)) << 8 | multiply(v, 11);
    for (int k = 0; k < 4; ++k) {
      // Table k serves the byte in row k, whose column of factors is the row 0 one rotated down by
      // k bytes.
      t.te[k][i] = rotr32(e, 8 * k);
      t.td[k][i] = rotr32(d, 8 * k);
    }
  }
  return t;
}

constexpr Tables kTables = make_tables();

u32 load_be(const u8* p) {
  return static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3];
}

void store_be(u8* p, u32 v) {
  p[0] = static_cast<u8>(v >> 24);
  p[1] = static_cast<u8>(v >> 16);
  p[2] = static_cast<u8>(v >> 8);
  p[3] = static_cast<u8>(v);
}

u32 sub_word(u32 w) {
  const u8* s = kTables.sbox;
  return static_cast<u32>(s[w >> 24]) << 24 | static_cast<u32>(s[(w >> 16) & 0xFF]) << 16 |
         static_cast<u32>(s[(w >> 8) & 0xFF]) << 8 | s[w & 0xFF];
}

// The td tables apply the inverse S-box first, so looking up through the S-box cancels it and
// leaves InvMixColumns alone.
u32 inverse_mix_column(u32 w) {
  const auto& td = kTables.td;
  const u8* s = kTables.sbox;
  return td[0][s[w >> 24]] ^ td[1][s[(w >> 16) & 0xFF]] ^ td[2][s[(w >> 8) & 0xFF]] ^ td[3][s[w & 0xFF]];
}

}  // namespace

Aes128::Aes128(std::span<const u8, 16> key) {
  u32* rk = encrypt_keys_.data();
  for (int i = 0; i < 4; ++i) rk[i] = load_be(key.data() + 4 * i);
  u32 rcon = 0x01000000;
  for (int i = 4; i < 44; ++i) {
    u32 w = rk[i - 1];
    if (i % 4 == 0) {
      // At every fourth word the previous one is rotated left by a byte, substituted and given the
      // round constant.
      w = sub_word((w << 8) | (w >> 24)) ^ rcon;
      // The constant sits in the top byte and doubles in the field: 0x01, 0x02 up to 0x80, then
      // 0x1B and 0x36 for the tenth and last use.
      rcon = static_cast<u32>(xtime(static_cast<u8>(rcon >> 24))) << 24;
    }
    rk[i] = rk[i - 4] ^ w;
  }
  // The equivalent inverse cipher: round keys in reverse, the inner ones through InvMixColumns.
  u32* dk = decrypt_keys_.data();
  for (int round = 0; round <= 10; ++round) {
    for (int j = 0; j < 4; ++j) {
      const u32 w = rk[4 * (10 - round) + j];
      // Decryption rounds add the key after the td lookup, which has already mixed the columns, so
      // inner keys must be mixed as well. The first and last keys meet unmixed state and are
      // copied: dk[0..3] is rk[40..43].
      dk[4 * round + j] = (round == 0 || round == 10) ? w : inverse_mix_column(w);
    }
  }
}

// Loads all of `in` before storing to `out`, so both may be the same block, as the CBC functions
// require.
void Aes128::encrypt_block(const u8* in, u8* out) const {
  const auto& te = kTables.te;
  const u32* rk = encrypt_keys_.data();
  u32 s0 = load_be(in) ^ rk[0], s1 = load_be(in + 4) ^ rk[1], s2 = load_be(in + 8) ^ rk[2],
      s3 = load_be(in + 12) ^ rk[3];
  for (int round = 1; round < 10; ++round) {
    rk += 4;
    // Taking rows 1 to 3 from the following columns performs ShiftRows. Each new column needs all
    // four old ones, hence the temporaries.
    const u32 t0 = te[0][s0 >> 24] ^ te[1][(s1 >> 16) & 0xFF] ^ te[2][(s2 >> 8) & 0xFF] ^ te[3][s3 & 0xFF] ^ rk[0];
    const u32 t1 = te[0][s1 >> 24] ^ te[1][(s2 >> 16) & 0xFF] ^ te[2][(s3 >> 8) & 0xFF] ^ te[3][s0 & 0xFF] ^ rk[1];
    const u32 t2 = te[0][s2 >> 24] ^ te[1][(s3 >> 16) & 0xFF] ^ te[2][(s0 >> 8) & 0xFF] ^ te[3][s1 & 0xFF] ^ rk[2];
    const u32 t3 = te[0][s3 >> 24] ^ te[1][(s0 >> 16) & 0xFF] ^ te[2][(s1 >> 8) & 0xFF] ^ te[3][s2 & 0xFF] ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  const u8* s = kTables.sbox;
  // The tenth round has no MixColumns, so it uses the plain S-box instead of the te tables.
  auto last = [s](u32 a, u32 b, u32 c, u32 d) {
    return static_cast<u32>(s[a >> 24]) << 24 | static_cast<u32>(s[(b >> 16) & 0xFF]) << 16 |
           static_cast<u32>(s[(c >> 8) & 0xFF]) << 8 | s[d & 0xFF];
  };
  store_be(out, last(s0, s1, s2, s3) ^ rk[0]);
  store_be(out + 4, last(s1, s2, s3, s0) ^ rk[1]);
  store_be(out + 8, last(s2, s3, s0, s1) ^ rk[2]);
  store_be(out + 12, last(s3, s0, s1, s2) ^ rk[3]);
}

void Aes128::decrypt_block(const u8* in, u8* out) const {
  const auto& td = kTables.td;
  const u32* rk = decrypt_keys_.data();
  u32 s0 = load_be(in) ^ rk[0], s1 = load_be(in + 4) ^ rk[1], s2 = load_be(in + 8) ^ rk[2],
      s3 = load_be(in + 12) ^ rk[3];
  for (int round = 1; round < 10; ++round) {
    rk += 4;
    // Rows come from the preceding columns here, s3, s2, s1 for column 0, which undoes the
    // encryption shift.
    const u32 t0 = td[0][s0 >> 24] ^ td[1][(s3 >> 16) & 0xFF] ^ td[2][(s2 >> 8) & 0xFF] ^ td[3][s1 & 0xFF] ^ rk[0];
    const u32 t1 = td[0][s1 >> 24] ^ td[1][(s0 >> 16) & 0xFF] ^ td[2][(s3 >> 8) & 0xFF] ^ td[3][s2 & 0xFF] ^ rk[1];
    const u32 t2 = td[0][s2 >> 24] ^ td[1][(s1 >> 16) & 0xFF] ^ td[2][(s0 >> 8) & 0xFF] ^ td[3][s3 & 0xFF] ^ rk[2];
    const u32 t3 = td[0][s3 >> 24] ^ td[1][(s2 >> 16) & 0xFF] ^ td[2][(s1 >> 8) & 0xFF] ^ td[3][s0 & 0xFF] ^ rk[3];
    s0 = t0, s1 = t1, s2 = t2, s3 = t3;
  }
  rk += 4;
  const u8* s = kTables.inverse_sbox;
  auto last = [s](u32 a, u32 b, u32 c, u32 d) {
    return static_cast<u32>(s[a >> 24]) << 24 | static_cast<u32>(s[(b >> 16) & 0xFF]) << 16 |
           static_cast<u32>(s[(c >> 8) & 0xFF]) << 8 | s[d & 0xFF];
  };
  store_be(out, last(s0, s3, s2, s1) ^ rk[0]);
  store_be(out + 4, last(s1, s0, s3, s2) ^ rk[1]);
  store_be(out + 8, last(s2, s1, s0, s3) ^ rk[2]);
  store_be(out + 12, last(s3, s2, s1, s0) ^ rk[3]);
}

void aes_cbc_encrypt(const Aes128& aes, std::span<u8> bytes) {
  u8 chain[16] = {};
  // Stops at the last whole block; a shorter tail would stay as it was.
  for (std::size_t at = 0; at + 16 <= bytes.size(); at += 16) {
    u8* block = bytes.data() + at;
    for (int i = 0; i < 16; ++i) block[i] ^= chain[i];
    aes.encrypt_block(block, block);
    std::memcpy(chain, block, 16);
  }
}

void aes_cbc_decrypt(const Aes128& aes, std::span<u8> bytes) {
  u8 chain[16] = {};
  u8 cipher[16];
  for (std::size_t at = 0; at + 16 <= bytes.size(); at += 16) {
    u8* block = bytes.data() + at;
    // Decryption overwrites the block in place, so its ciphertext is kept first: it is the chain
    // value for the next block.
    std::memcpy(cipher, block, 16);
    aes.decrypt_block(block, block);
    for (int i = 0; i < 16; ++i) block[i] ^= chain[i];
    std::memcpy(chain, cipher, 16);
  }
}

}  // namespace talvok
