/* The game's music path as the jukebox sees it: the game opens its stage music file, then mixes
   SAS grains over its music (a table the host placed at kMusic) with one sound-effect voice and
   plays them through a channel. The host says how many grains at kGrainCount; when it says
   nothing (a run of its own), 40 grains over a music of the program's own. */
#include "audio_calls.h"
#include "guest_test.h"

int sceIoOpen(const char* path, int flags, int mode);
int sceIoClose(int fd);
int __sceSasCoreWithMix(void* core, void* buffer, int left_volume, int right_volume);

#define kVag ((const void*)0x09000000)
#define kGrainCount (*(const volatile unsigned*)0x090FFFF0)
#define kMusic ((const volatile short*)0x09100000)
enum { kVagSize = 16 * 40, kGrain = 256 };

static char core[256] __attribute__((aligned(64)));
static short buffers[2][2 * kGrain];

void test_main(void) {
  const int fd = sceIoOpen("disc0:/PSP_GAME/USRDIR/data/snd/bgm/STG_01.sgb", 1, 0);
  result_put(fd >= 0 ? 1u : 0u);
  sceIoClose(fd);
  __sceSasInit(core, kGrain, 32, 0, 44100);
  __sceSasSetVoice(core, 0, kVag, kVagSize, 0);
  __sceSasSetPitch(core, 0, 4096);
  __sceSasSetSimpleADSR(core, 0, 0x00FF, 0x1FC0);
  __sceSasSetKeyOn(core, 0);
  const int channel = sceAudioChReserve(-1, kGrain, 0);
  const int own_music = kGrainCount == 0;
  const unsigned grains = own_music ? 40 : kGrainCount;
  for (unsigned g = 0; g < grains; ++g) {
    short* b = buffers[g & 1];
    for (int i = 0; i < 2 * kGrain; ++i) {
      const unsigned frame = g * kGrain + (unsigned)i / 2;
      b[i] = own_music ? (short)((int)(frame % 200) * 30 - 3000) : kMusic[g * 2 * kGrain + i];
    }
    __sceSasCoreWithMix(core, b, 0x1000, 0x1000);
    sceAudioOutputBlocking(channel, 0x8000, b);
  }
  result_put(2);
}
