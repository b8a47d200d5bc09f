/* A training battle as the host's tools see it: the training mode, both sides' slots in use
   with fighter objects in RAM, and the game's pause word set (its pause menu is up, so the
   training tools panel shows). Frame after frame, each ending at a framebuffer change where the
   host's frame end runs, one more pixel column of a bar at the picture's top is lit: the
   picture tells how many frames the game has run. */
#include "guest_test.h"
#include "talvok_guest_addresses.h"
#include "training_scene.h"

int sceDisplaySetFrameBuf(void* address, int stride, int format, int sync);
int sceKernelDelayThread(unsigned microseconds);

#define WORD(address) (*(volatile unsigned*)(address))
#define TRAINING_MODE 8u
#define FRAME_US 16667u

static unsigned fighters[2][2048];

static void light_column(volatile unsigned* picture, unsigned n) {
  const unsigned top = TRAINING_SCENE_BAND_TOP + (n / 480) * (TRAINING_SCENE_BAND_ROWS + TRAINING_SCENE_BAND_GAP);
  for (unsigned y = top; y < top + TRAINING_SCENE_BAND_ROWS; ++y) {
    picture[y * TRAINING_SCENE_STRIDE + n % 480] = TRAINING_SCENE_LIT;
  }
}

void test_main(void) {
  WORD(TALVOK_GUEST_GAME_MODE_WORD) = TRAINING_MODE;
  for (unsigned side = 0; side < 2; ++side) {
    WORD(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * side) = 1;
    WORD(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * side + 4) = (unsigned)fighters[side];
  }
  WORD(TALVOK_GUEST_PAUSE_WORD) = 1;
  volatile unsigned* picture = (volatile unsigned*)TRAINING_SCENE_FRAMEBUFFER;
  for (unsigned i = 0; i < TRAINING_SCENE_STRIDE * 272; ++i) picture[i] = TRAINING_SCENE_BACKGROUND;
  for (unsigned n = 0; n < TRAINING_SCENE_FRAMES; ++n) {
    light_column(picture, n);
    sceDisplaySetFrameBuf((void*)TRAINING_SCENE_FRAMEBUFFER, TRAINING_SCENE_STRIDE, 3, 1);
    sceKernelDelayThread(FRAME_US);
  }
  result_put(TRAINING_SCENE_FRAMES);
}
