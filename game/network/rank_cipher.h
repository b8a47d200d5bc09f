// The ranking client's ciphers: Blowfish in ECB mode over whole 8-byte blocks, in place, with
// the body key (request and response bodies) or the token key (the request token and the
// temporary passwords).
#pragma once

#include <stdint.h>

#include "sdk/blowfish.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

void rkgBlowfishInit(const uint8_t* key, uint32_t key_length, BlowfishKey* schedule);
void rkgEncrypt(const BlowfishKey* schedule, uint8_t* data, uint32_t length);
void rkgDecrypt(const BlowfishKey* schedule, uint8_t* data, uint32_t length);

SDK_EXTERN_C_END
