/* Base64 (the standard alphabet, "=" padding) decoding of texts that come from the network. */
#ifndef SDK_BASE64_H
#define SDK_BASE64_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

/* The most bytes `length` characters decode to. */
static inline uint32_t base64_decoded_bound(uint32_t length) { return length / 4 * 3 + 3; }

/* Decodes `length` characters into at most `capacity` bytes; the byte count, or -1 for a
   character outside the alphabet, padding anywhere but at the end, a lone last character or
   an output larger than `capacity`. */
int32_t base64_decode(const char* text, uint32_t length, uint8_t* out, uint32_t capacity);

SDK_EXTERN_C_END

#endif
