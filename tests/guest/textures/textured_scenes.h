/* Where the textured scene program draws, for the program and its test. */
#ifndef TEXTURED_SCENES_H
#define TEXTURED_SCENES_H

#define TEXTURED_FRAMEBUFFER 0x04000000u /* 480 x 272 5551, stride 512: whole pages */
#define TEXTURED_STRIDE 512
#define TEXTURED_TARGET 0x04088000u      /* the framebuffer drawn and then read as a texture */
#define TEXTURED_WIDTH 320               /* the drawn part of the framebuffer */
#define TEXTURED_HEIGHT 208
/* The 1:1 replace draw of the 5551 texture: its top-left corner in the framebuffer. */
#define TEXTURED_COPY_X 272
#define TEXTURED_COPY_Y 160
#define TEXTURED_SOURCE_SIZE 32

#endif
