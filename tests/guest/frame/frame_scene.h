/* The frame scene's table, shared by the guest program that draws it and the host test that
   checks its pictures: twelve frames into two framebuffers (5650 and 8888, taken in turn),
   each with a clear, a flat and a blended sprite that move a pixel a frame, two depth-tested
   triangles in perspective and one skinned quad. Colours are 8888 words (red in the low byte)
   whose channels are 0 or 255, so that every format keeps them exactly. */
#ifndef FRAME_SCENE_H
#define FRAME_SCENE_H

#define FRAME_SCENE_FRAMES 12
#define FRAME_SCENE_WIDTH 480
#define FRAME_SCENE_HEIGHT 272
#define FRAME_SCENE_STRIDE 512
#define FRAME_SCENE_BUFFER0 0x04000000u /* 5650 */
#define FRAME_SCENE_BUFFER1 0x04088000u /* 8888 */
#define FRAME_SCENE_DEPTH 0x04110000u

/* Frame n (1 to 12) is drawn into buffer 0 when n is odd, buffer 1 when it is even. */
#define FRAME_SCENE_FORMAT(n) ((((n) - 1) & 1) != 0 ? 3u : 0u)
#define FRAME_SCENE_ADDRESS(n) ((((n) - 1) & 1) != 0 ? FRAME_SCENE_BUFFER1 : FRAME_SCENE_BUFFER0)

#define FRAME_SCENE_BACKGROUND 0xFFFF0000u /* blue */

/* The flat sprite (red) and the half-transparent one (green, alpha 0x80, blended over it):
   left edges move one pixel right each frame. */
#define FRAME_SCENE_FLAT_COLOUR 0xFF0000FFu
#define FRAME_SCENE_FLAT_X(n) (16 + (n))
#define FRAME_SCENE_FLAT_Y 16
#define FRAME_SCENE_BLEND_COLOUR 0x8000FF00u
#define FRAME_SCENE_BLEND_X(n) (40 + (n))
#define FRAME_SCENE_BLEND_Y 32
#define FRAME_SCENE_SPRITE_WIDTH 48
#define FRAME_SCENE_SPRITE_HEIGHT 32

/* The view: 90 degrees, near 1, far 100, 136 pixels a unit at distance 1 around the screen's
   centre; nearer is larger in the depth buffer and the depth test keeps greater or equal. */
#define FRAME_SCENE_FOCAL 136

/* Two triangles in view space, the near one (white, z = -4) drawn first; the far one (yellow,
   z = -8) lies partly behind it and must stay hidden there. Corners as x, y pairs. */
#define FRAME_SCENE_NEAR_COLOUR 0xFFFFFFFFu
#define FRAME_SCENE_NEAR_Z (-4)
#define FRAME_SCENE_NEAR_CORNERS {0, -1, 4, -1, 2, 3}
#define FRAME_SCENE_FAR_COLOUR 0xFF00FFFFu
#define FRAME_SCENE_FAR_Z (-8)
#define FRAME_SCENE_FAR_CORNERS {0, -2, 14, -2, 8, 8}
/* Screen pixels inside both triangles and inside the far one only. */
#define FRAME_SCENE_OVERLAP_PIXEL_X 308
#define FRAME_SCENE_OVERLAP_PIXEL_Y 102
#define FRAME_SCENE_FAR_ONLY_PIXEL_X 420
#define FRAME_SCENE_FAR_ONLY_PIXEL_Y 150

/* The skinned quad (cyan) at z = -4: its model spans x -5 to -4; the right corners are bound
   to bone 1, which moves them one unit right and one unit away, so that the drawn quad spans
   -5 to -3 and tilts: its plane is z = -4 - (x + 5) / 2. The pixel lies inside the drawn quad,
   right of the model's unskinned edge. */
#define FRAME_SCENE_SKINNED_COLOUR 0xFFFFFF00u
#define FRAME_SCENE_SKINNED_Z (-4)
#define FRAME_SCENE_SKINNED_LEFT (-5)
#define FRAME_SCENE_SKINNED_RIGHT (-4)
#define FRAME_SCENE_BONE_SHIFT_X 1
#define FRAME_SCENE_BONE_SHIFT_Z (-1)
#define FRAME_SCENE_SKINNED_BOTTOM (-3)
#define FRAME_SCENE_SKINNED_TOP (-1)
#define FRAME_SCENE_SKINNED_PIXEL_X 121
#define FRAME_SCENE_SKINNED_PIXEL_Y 204

/* Records a frame: the clear, two sprites, two triangles, the quad's two triangles. */
#define FRAME_SCENE_RECORDS_PER_FRAME 7
/* Primitive commands and vertices a frame: three rectangles, two triangles and the strip. */
#define FRAME_SCENE_DRAWS_PER_FRAME 6
#define FRAME_SCENE_VERTICES_PER_FRAME (3 * 2 + 2 * 3 + 4)

/* The result words the program writes for each frame: the list writer's overflow flag, the
   enqueue's answer (a list id, not negative), the stall update's answer, the sync's answer and
   sceDisplaySetFrameBuf's; after all frames the number of finish callbacks and the last
   finish's data. */
#define FRAME_SCENE_WORDS_PER_FRAME 5

#endif
