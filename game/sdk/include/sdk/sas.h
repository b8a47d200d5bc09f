/* The SAS library: one SAS core (32 voices, stereo, 44100 Hz) in a 64-byte aligned block
   that the library passes with every __sceSas call, so callers name only voices. Results
   are the system's (negative on failure). */
#ifndef SDK_SAS_H
#define SDK_SAS_H

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { SAS_VOICES = 32, SAS_RATE = 44100 };

/* Sets the core up for `grain` samples per rendered block. */
int sasInit(int grain);
void sasExit(void);
/* Renders one grain into `buffer`, or adds it to what the buffer holds at the given input
   levels (0x1000 = unchanged). */
int sasCore(void* buffer);
int sasCoreWithMix(void* buffer, int left_level, int right_level);
/* One bit per voice that has ended. */
int sasGetEndFlag(void);
int sasSetVoice(int voice, const void* vag, int size, int loop);
int sasSetNoise(int voice, int clock);
int sasSetVolume(int voice, int left, int right, int effect_left, int effect_right);
int sasSetPitch(int voice, int pitch);
int sasSetSimpleADSR(int voice, unsigned word1, unsigned word2);
int sasSetKeyOn(int voice);
int sasSetKeyOff(int voice);
/* Pauses (1) or resumes (0) one voice. */
int sasSetPause(int voice, int pause);
int sasGetEnvelopeHeight(int voice);
int sasRevType(int type);
int sasRevParam(int delay, int feedback);
int sasRevEVOL(int left, int right);
int sasRevVON(int dry, int wet);

SDK_EXTERN_C_END

#endif
