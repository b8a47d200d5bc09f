/* A SAS voice driven by the SAS calls themselves, block by block, as the reference the zqv
   output is heard against: the test's list of calls, each at the block it names, then the
   grain rendered and played through the simple-audio output like the zqv output thread. */
#include "guest_test.h"
#include "sdk/audio.h"

int __sceSasInit(void* core, int grain, int voices, int output_mode, int sample_rate);
int __sceSasCore(void* core, void* output);
int __sceSasSetVoice(void* core, int voice, const void* vag, int size, int loop);
int __sceSasSetVolume(void* core, int voice, int left, int right, int effect_left, int effect_right);
int __sceSasSetPitch(void* core, int voice, int pitch);
int __sceSasSetSimpleADSR(void* core, int voice, unsigned word1, unsigned word2);
int __sceSasSetKeyOn(void* core, int voice);
int __sceSasSetKeyOff(void* core, int voice);
int __sceSasSetPause(void* core, unsigned voice_mask, int pause);
int __sceSasRevVON(void* core, int dry, int wet);
int __sceSasRevEVOL(void* core, int left, int right);

enum { kGrain = 256, kSetVoice = 0, kKeyOn, kKeyOff, kSetVolume, kSetPitch, kSetAdsr, kSetPause };

/* The calls: block, call, four arguments (6 words a call); the blocks to play. A call word's
   bits above 8 name the voice (0 in the older lists); a voice set with an address and size
   plays that VAG, with none the one named below. */
unsigned sas_reference_vag;
int sas_reference_vag_size;
int sas_reference_calls[6 * 128];
int sas_reference_count;
int sas_reference_blocks;

static char core[256] __attribute__((aligned(64)));
static short blocks[2][2 * kGrain] __attribute__((aligned(64)));

static void perform(const int* c) {
  const int voice = c[1] >> 8;
  switch (c[1] & 0xff) {
    case kSetVoice:
      if (c[2] != 0) {
        __sceSasSetVoice(core, voice, (const void*)c[2], c[3], 1);
      } else {
        __sceSasSetVoice(core, voice, (const void*)sas_reference_vag, sas_reference_vag_size, 1);
      }
      break;
    case kKeyOn: __sceSasSetKeyOn(core, voice); break;
    case kKeyOff: __sceSasSetKeyOff(core, voice); break;
    case kSetVolume: __sceSasSetVolume(core, voice, c[2], c[3], c[4], c[5]); break;
    case kSetPitch: __sceSasSetPitch(core, voice, c[2]); break;
    case kSetAdsr: __sceSasSetSimpleADSR(core, voice, (unsigned)c[2], (unsigned)c[3]); break;
    case kSetPause: __sceSasSetPause(core, 1u << voice, c[2]); break;
    default: break;
  }
}

void test_main(void) {
  __sceSasInit(core, kGrain, 32, 0, 44100);
  __sceSasRevVON(core, 1, 0);
  __sceSasRevEVOL(core, 0, 0);
  sceAudioOutput2Reserve(kGrain);
  int next = 0;
  for (int b = 0; b < sas_reference_blocks; ++b) {
    for (; next < sas_reference_count && sas_reference_calls[6 * next] == b; ++next) perform(&sas_reference_calls[6 * next]);
    __sceSasCore(core, blocks[b & 1]);
    sceAudioOutput2OutputBlocking(0x8000, blocks[b & 1]);
  }
  sceAudioOutput2OutputBlocking(0x8000, 0);
  sceAudioOutput2Release();
  result_put(0xE0D);
}
