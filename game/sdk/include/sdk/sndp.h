/* The sound player library in its least form: a voice set and a render grain chosen at start,
   banks registered from their header and body data, one effect parameter block, rendering and
   voice stops. Nothing here keys a voice, so every render is silence. */
#ifndef SDK_SNDP_H
#define SDK_SNDP_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { SNDP_MAX_VOICES = 32, SNDP_MAX_GRAIN = 256, SNDP_BANKS = 160, SNDP_EFFECT_BYTES = 32 };
enum { SNDP_ERROR_STATE = (int)0x80000201, SNDP_ERROR_ARGUMENT = (int)0x80000202,
       SNDP_ERROR_BANKS_FULL = (int)0x80000203, SNDP_ERROR_BANK = (int)0x80000204 };

/* Starts the player with `voices` voices (1..32) rendering `grain` stereo samples a call
   (1..256, a multiple of 64): 0, or the error. */
int sceSndpStart(int voices, int grain);
/* Stops the player; it forgets every bank. */
int sceSndpStop(void);
/* Registers a bank from its header and body data; `area` (8 bytes) is the caller's record of
   the registration. The bank id (0 or more), or the error. */
int sceSndpRegisterBank(void* area, const void* header, const void* body);
int sceSndpUnregisterBank(int bank);
/* Takes the 32 bytes of effect parameters: 0, or the error. */
int sceSndpSetEffect(const void* parameters);
/* Renders one grain of interleaved stereo 16-bit samples into `out`: 0, or the error. */
int sceSndpRender(int16_t* out);
/* Stops every voice, or those of one bank after `release` ticks: 0, or the error. */
int sceSndpStopAllVoices(void);
int sceSndpStopBankVoices(int bank, int release);

SDK_EXTERN_C_END

#endif
