/*
 * Enciphers and deciphers data in place with Blowfish, in blocks of 8 bytes read as two big-endian
 * words. blowfish_set_key must fill the schedule first; after that both directions only read it.
 * The key setup itself runs encrypt_block on the schedule it is still building, so the order of
 * its steps decides the result.
 */
#include "sdk/blowfish.h"

#include "sdk/string.h"

_Static_assert(sizeof(BlowfishKey) == 4168, "a Blowfish schedule is 4,168 bytes");

static uint32_t feistel(const BlowfishKey* key, uint32_t x) {
  return ((key->s[0][x >> 24] + key->s[1][(x >> 16) & 0xFF]) ^ key->s[2][(x >> 8) & 0xFF]) + key->s[3][x & 0xFF];
}

static void encrypt_block(const BlowfishKey* key, uint32_t* left, uint32_t* right) {
  uint32_t l = *left, r = *right;
  for (int i = 0; i < BLOWFISH_ROUNDS; i += 2) {
    l ^= key->p[i];
    r ^= feistel(key, l);
    r ^= key->p[i + 1];
    l ^= feistel(key, r);
  }
  *left = r ^ key->p[BLOWFISH_ROUNDS + 1];
  *right = l ^ key->p[BLOWFISH_ROUNDS];
}

/* Takes the P words in the opposite order, from the last down to the first; the rounds are
   otherwise those of encrypt_block. */
static void decrypt_block(const BlowfishKey* key, uint32_t* left, uint32_t* right) {
  uint32_t l = *left, r = *right;
  for (int i = BLOWFISH_ROUNDS + 1; i > 1; i -= 2) {
    l ^= key->p[i];
    r ^= feistel(key, l);
    r ^= key->p[i - 1];
    l ^= feistel(key, r);
  }
  *left = r ^ key->p[0];
  *right = l ^ key->p[1];
}

static uint32_t load_be(const uint8_t* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static void store_be(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)(v >> 24);
  p[1] = (uint8_t)(v >> 16);
  p[2] = (uint8_t)(v >> 8);
  p[3] = (uint8_t)v;
}

void blowfish_set_key(BlowfishKey* key, const uint8_t* bytes, uint32_t length) {
  if (length > BLOWFISH_MAX_KEY_BYTES) length = BLOWFISH_MAX_KEY_BYTES;
  /* Each setup starts from the initial words again, so nothing of an earlier key stays. */
  memcpy(key, blowfish_initial_words, sizeof *key);
  uint32_t at = 0;
  for (int i = 0; i < BLOWFISH_P_WORDS; ++i) {
    uint32_t word = 0;
    for (int b = 0; b < 4; ++b) {
      word = word << 8 | (length != 0 ? bytes[at] : 0);
      /* A short key repeats: three bytes A B C give the words ABCA, BCAB and so on. An empty key
         reads no byte and leaves the initial P words unchanged here. */
      if (++at >= length) at = 0;
    }
    key->p[i] ^= word;
  }
  /* The zero block enciphered again and again replaces the P words, then the S-boxes. */
  uint32_t l = 0, r = 0;
  for (int i = 0; i < BLOWFISH_P_WORDS; i += 2) {
    encrypt_block(key, &l, &r);
    key->p[i] = l;
    key->p[i + 1] = r;
  }
  for (int box = 0; box < 4; ++box) {
    for (int i = 0; i < 256; i += 2) {
      encrypt_block(key, &l, &r);
      key->s[box][i] = l;
      key->s[box][i + 1] = r;
    }
  }
}

/* One walk for both directions. */
static void each_block(const BlowfishKey* key, uint8_t* data, uint32_t length,
                       void (*step)(const BlowfishKey*, uint32_t*, uint32_t*)) {
  /* Whole blocks only: of 20 bytes, 16 are changed and the last 4 stay as they were. */
  for (uint32_t at = 0; at + 8 <= length; at += 8) {
    uint32_t l = load_be(data + at), r = load_be(data + at + 4);
    step(key, &l, &r);
    store_be(data + at, l);
    store_be(data + at + 4, r);
  }
}

void blowfish_encrypt(const BlowfishKey* key, uint8_t* data, uint32_t length) {
  each_block(key, data, length, encrypt_block);
}

void blowfish_decrypt(const BlowfishKey* key, uint8_t* data, uint32_t length) {
  each_block(key, data, length, decrypt_block);
}
