/* Blowfish in ECB mode over whole 8-byte blocks whose halves are big-endian words, as every
   standard implementation reads them; no chaining, no padding of its own. */
#ifndef SDK_BLOWFISH_H
#define SDK_BLOWFISH_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  BLOWFISH_ROUNDS = 16,
  BLOWFISH_P_WORDS = BLOWFISH_ROUNDS + 2,
  BLOWFISH_KEY_WORDS = BLOWFISH_P_WORDS + 4 * 256,
  BLOWFISH_MAX_KEY_BYTES = 56,
};

/* A key schedule: 18 P words, then four S-boxes of 256 words (4,168 bytes). */
typedef struct BlowfishKey {
  uint32_t p[BLOWFISH_P_WORDS];
  uint32_t s[4][256];
} BlowfishKey;

extern const uint32_t blowfish_initial_words[BLOWFISH_KEY_WORDS];

/* The standard schedule of `length` key bytes (1 to 56; longer keys use their first 56). */
void blowfish_set_key(BlowfishKey* key, const uint8_t* bytes, uint32_t length);
/* Enciphers or deciphers length / 8 whole blocks in place; a trailing part is left alone. */
void blowfish_encrypt(const BlowfishKey* key, uint8_t* data, uint32_t length);
void blowfish_decrypt(const BlowfishKey* key, uint8_t* data, uint32_t length);

SDK_EXTERN_C_END

#endif
