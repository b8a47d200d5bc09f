/* The training scene's picture and timing, shared by the scene and its test. */
#ifndef TRAINING_SCENE_H
#define TRAINING_SCENE_H

#define TRAINING_SCENE_FRAMEBUFFER 0x04000000u
#define TRAINING_SCENE_STRIDE 512
#define TRAINING_SCENE_FRAMES 900
#define TRAINING_SCENE_BACKGROUND 0xFF402010u /* 8888: red 0x10, green 0x20, blue 0x40 */
#define TRAINING_SCENE_LIT 0xFFFFFFFFu
/* Frame n lights column n % 480 of band n / 480, at the picture's top where no panel lies; each
   band is this many rows, the first one starting at this row. */
#define TRAINING_SCENE_BAND_TOP 8
#define TRAINING_SCENE_BAND_ROWS 10
#define TRAINING_SCENE_BAND_GAP 2
/* The first row below the bands. */
#define TRAINING_SCENE_BARS_END \
  (TRAINING_SCENE_BAND_TOP + 2 * (TRAINING_SCENE_BAND_ROWS + TRAINING_SCENE_BAND_GAP))

#endif
