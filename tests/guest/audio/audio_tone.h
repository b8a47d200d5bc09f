/* The tone of audio_tone.c, shared with the host test that checks what reached the WAV file. */
#ifndef AUDIO_TONE_H
#define AUDIO_TONE_H

#define TONE_BLOCKS 8
#define TONE_BLOCK_FRAMES 1024
/* A triangle of period 200 frames between -20000 and 20000. */
#define TONE_TRIANGLE(frame) \
  ((frame) % 200 < 100 ? -20000 + 400 * ((frame) % 200) : 20000 - 400 * ((frame) % 200 - 100))
#define TONE_LEFT(frame) TONE_TRIANGLE(frame)
#define TONE_RIGHT(frame) (1000 - TONE_TRIANGLE(frame))

#endif
