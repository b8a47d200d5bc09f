/* The MD5 message digest (RFC 1321). */
#ifndef SDK_MD5_H
#define SDK_MD5_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { MD5_DIGEST_BYTES = 16 };

void md5_digest(const uint8_t* data, uint32_t length, uint8_t digest[MD5_DIGEST_BYTES]);

SDK_EXTERN_C_END

#endif
