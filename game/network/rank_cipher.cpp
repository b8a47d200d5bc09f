/*
 * Passes each call on to the Blowfish library, whose schedule must be made by rkgBlowfishInit
 * before data is enciphered or deciphered with it.
 */
#include "network/rank_cipher.h"

extern "C" {

void rkgBlowfishInit(const uint8_t* key, uint32_t key_length, BlowfishKey* schedule) {
  blowfish_set_key(schedule, key, key_length);
}

void rkgEncrypt(const BlowfishKey* schedule, uint8_t* data, uint32_t length) { blowfish_encrypt(schedule, data, length); }

void rkgDecrypt(const BlowfishKey* schedule, uint8_t* data, uint32_t length) { blowfish_decrypt(schedule, data, length); }

}  // extern "C"
