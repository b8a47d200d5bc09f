/*
 * Computes the MD5 digest of a buffer in one call. md5_digest feeds the whole 64-byte blocks to
 * md5_block straight from the input, then builds the padded end in a local buffer and feeds that
 * too. The four state words carry the result from block to block, so the blocks must go in order.
 */
#include "sdk/md5.h"

#include "sdk/string.h"

/* floor(|sin(i + 1)| x 2^32), the additive constants of the 64 steps. */
static const uint32_t kSine[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE,
    0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE,
    0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA,
    0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED,
    0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C,
    0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05,
    0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039,
    0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1,
    0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

/* The left rotations of each round's four steps. */
static const uint8_t kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

/* n must be 1 to 31, as a shift by 32 is undefined; the values in kShift are. */
static uint32_t rotate(uint32_t x, uint32_t n) { return x << n | x >> (32 - n); }

static void md5_block(uint32_t state[4], const uint8_t block[64]) {
  uint32_t m[16];
  for (int i = 0; i < 16; ++i) {
    const uint8_t* p = block + 4 * i;
    /* Built byte by byte, low byte first, so neither the block's alignment nor the machine's byte
       order matters. */
    m[i] = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32_t f;
    int g;
    if (round == 0) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (round == 1) {
      f = (d & b) | (~d & c);
      /* Each round reads all 16 words once in its own order; this one starts 1, 6, 11, 0. */
      g = (5 * i + 1) % 16;
    } else if (round == 2) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const uint32_t next = b + rotate(a + f + kSine[i] + m[g], kShift[round][i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  /* The block's result is added to the state it started from, not stored over it. */
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void md5_digest(const uint8_t* data, uint32_t length, uint8_t digest[MD5_DIGEST_BYTES]) {
  uint32_t state[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
  uint32_t at = 0;
  /* Comparing the bytes left, not at + 64, keeps the test from wrapping for lengths near 2^32. */
  for (; length - at >= 64; at += 64) md5_block(state, data + at);
  /* The tail, the 0x80 byte, zeros and the bit count (64 bits, low byte first) fill one or
     two last blocks. */
  uint8_t last[128];
  const uint32_t rest = length - at;
  memset(last, 0, sizeof last);
  memcpy(last, data + at, rest);
  last[rest] = 0x80;
  /* The 0x80 byte and the 8 count bytes need 9 bytes: a tail of 55 just fits one block, 56 takes a
     second. */
  const uint32_t blocks = rest < 56 ? 1 : 2;
  /* The shift drops the length's top three bits; bits_high keeps them. */
  const uint32_t bits_low = length << 3, bits_high = length >> 29;
  for (int i = 0; i < 4; ++i) {
    last[64 * blocks - 8 + i] = (uint8_t)(bits_low >> (8 * i));
    last[64 * blocks - 4 + i] = (uint8_t)(bits_high >> (8 * i));
  }
  for (uint32_t i = 0; i < blocks; ++i) md5_block(state, last + 64 * i);
  for (int i = 0; i < 16; ++i) digest[i] = (uint8_t)(state[i / 4] >> (8 * (i % 4)));
}
