/* A tone played through one channel for TalvokNative's own run: eight blocks of 1024 frames
   of a triangle wave (left) and its inverse shifted by 1000 (right), then time to play out. */
#include "audio_calls.h"
#include "audio_tone.h"
#include "guest_test.h"

static short blocks[2][2 * TONE_BLOCK_FRAMES];

void test_main(void) {
  const int channel = sceAudioChReserve(-1, TONE_BLOCK_FRAMES, 0);
  for (int b = 0; b < TONE_BLOCKS; ++b) {
    short* block = blocks[b & 1];
    for (int i = 0; i < TONE_BLOCK_FRAMES; ++i) {
      const int frame = b * TONE_BLOCK_FRAMES + i;
      block[2 * i] = (short)TONE_LEFT(frame);
      block[2 * i + 1] = (short)TONE_RIGHT(frame);
    }
    sceAudioOutputBlocking(channel, 0x8000, block);
  }
  sceKernelDelayThread(50000);
}
