/* The SAS library over the system's __sceSas calls: one core block, 64-byte aligned as the
   SAS core asks, passed with every call. */
#include "sdk/sas.h"

/* The wrappers below hand these calls' results back unchanged, so callers see the system's own
   codes, negative on failure. */
int __sceSasInit(void* core, int grain, int voices, int output_mode, int sample_rate);
int __sceSasCore(void* core, void* output);
int __sceSasCoreWithMix(void* core, void* buffer, int left_level, int right_level);
int __sceSasGetEndFlag(void* core);
int __sceSasSetVoice(void* core, int voice, const void* vag, int size, int loop);
int __sceSasSetNoise(void* core, int voice, int clock);
int __sceSasSetVolume(void* core, int voice, int left, int right, int effect_left,
                      int effect_right);
int __sceSasSetPitch(void* core, int voice, int pitch);
int __sceSasSetSimpleADSR(void* core, int voice, unsigned word1, unsigned word2);
int __sceSasSetKeyOn(void* core, int voice);
int __sceSasSetKeyOff(void* core, int voice);
int __sceSasSetPause(void* core, unsigned voice_mask, int pause);
int __sceSasGetEnvelopeHeight(void* core, int voice);
int __sceSasRevType(void* core, int type);
int __sceSasRevParam(void* core, int delay, int feedback);
int __sceSasRevEVOL(void* core, int left, int right);
int __sceSasRevVON(void* core, int dry, int wet);

/* In this mode the core writes interleaved left and right 16-bit samples, so a grain of 256 fills
   1024 bytes of output. */
enum { kSasOutputStereo = 0 };

/* Static, so that the block keeps its address between calls: the voice settings, envelopes and
   effect state live in it. As every wrapper passes this same block, there is one set of voices for
   the whole program. */
static char core_block[256] __attribute__((aligned(64)));

/* Must succeed before the other calls, which work on the block it prepares. The caller chooses
   just the grain, the number of sample frames made by one sasCore call; voice count, output mode
   and rate are fixed here. */
int sasInit(int grain) { return __sceSasInit(core_block, grain, SAS_VOICES, kSasOutputStereo, SAS_RATE); }

/* The core keeps nothing the system must give back. */
void sasExit(void) {}

int sasCore(void* buffer) { return __sceSasCore(core_block, buffer); }

/* Unlike sasCore, which overwrites the buffer, this takes the samples already in it as input,
   scales them by the two levels and adds the voices. The buffer must therefore be filled
   beforehand. */
int sasCoreWithMix(void* buffer, int left_level, int right_level) {
  return __sceSasCoreWithMix(core_block, buffer, left_level, right_level);
}

int sasGetEndFlag(void) { return __sceSasGetEndFlag(core_block); }

int sasSetVoice(int voice, const void* vag, int size, int loop) {
  return __sceSasSetVoice(core_block, voice, vag, size, loop);
}

int sasSetNoise(int voice, int clock) { return __sceSasSetNoise(core_block, voice, clock); }

/* The first pair of levels feeds the direct output, the second pair the effect unit. */
int sasSetVolume(int voice, int left, int right, int effect_left, int effect_right) {
  return __sceSasSetVolume(core_block, voice, left, right, effect_left, effect_right);
}

int sasSetPitch(int voice, int pitch) { return __sceSasSetPitch(core_block, voice, pitch); }

int sasSetSimpleADSR(int voice, unsigned word1, unsigned word2) {
  return __sceSasSetSimpleADSR(core_block, voice, word1, word2);
}

int sasSetKeyOn(int voice) { return __sceSasSetKeyOn(core_block, voice); }

int sasSetKeyOff(int voice) { return __sceSasSetKeyOff(core_block, voice); }

/* The system pauses by voice mask. */
int sasSetPause(int voice, int pause) {
  /* The mask on voice keeps the shift within 0 to 31, since shifting a 32-bit value further is
     undefined. Voice 5 gives 0x20; voice 33 wraps round to the bit of voice 1. */
  return __sceSasSetPause(core_block, 1u << (unsigned)(voice & 31), pause);
}

int sasGetEnvelopeHeight(int voice) { return __sceSasGetEnvelopeHeight(core_block, voice); }

int sasRevType(int type) { return __sceSasRevType(core_block, type); }

int sasRevParam(int delay, int feedback) { return __sceSasRevParam(core_block, delay, feedback); }

int sasRevEVOL(int left, int right) { return __sceSasRevEVOL(core_block, left, right); }

int sasRevVON(int dry, int wet) { return __sceSasRevVON(core_block, dry, wet); }
