/* The 60 fps scene's table, shared by the guest program that draws it and the host test that
   checks its in-between pictures: eight frames into one 5551 framebuffer, each a clear, three
   sprites and two triangles in perspective. Sprite A moves 10 pixels a frame (drawn half way),
   sprite B jumps 60 pixels a frame and sprite C moves like A with new texture coordinates each
   frame (both drawn where they are now); the still triangle keeps its matrices and the cut
   triangle's camera moves 3 units a frame (a camera cut). Colours are 8888 words (red in the low
   byte) whose channels are 0 or 255, which 5551 keeps exactly. */
#ifndef SIXTY_SCENE_H
#define SIXTY_SCENE_H

#define SIXTY_SCENE_FRAMES 8
#define SIXTY_SCENE_WIDTH 480
#define SIXTY_SCENE_HEIGHT 272
#define SIXTY_SCENE_STRIDE 512
#define SIXTY_SCENE_BUFFER 0x04000000u

#define SIXTY_SCENE_BACKGROUND 0xFF000000u /* black */
#define SIXTY_SCENE_SPRITE_WIDTH 40
#define SIXTY_SCENE_SPRITE_HEIGHT 20

#define SIXTY_SCENE_A_COLOUR 0xFF0000FFu /* red */
#define SIXTY_SCENE_A_X(n) (20 + 10 * (n))
#define SIXTY_SCENE_A_Y 20
#define SIXTY_SCENE_B_COLOUR 0xFF00FF00u /* green */
#define SIXTY_SCENE_B_X(n) (200 + 60 * ((n) & 1))
#define SIXTY_SCENE_B_Y 60
#define SIXTY_SCENE_C_COLOUR 0xFFFF0000u /* blue */
#define SIXTY_SCENE_C_X(n) (20 + 10 * (n))
#define SIXTY_SCENE_C_Y 100
#define SIXTY_SCENE_C_U(n) ((float)(n))

/* The view: 90 degrees, near 1, far 100, 136 pixels a unit at distance 1 around the screen's
   centre. Triangles as x, y corners in view space at depth z. */
#define SIXTY_SCENE_FOCAL 136
#define SIXTY_SCENE_Z (-4.0f)
#define SIXTY_SCENE_STILL_COLOUR 0xFFFFFFFFu /* white */
#define SIXTY_SCENE_STILL_CORNERS {-5.0f, -1.0f, -4.0f, -1.0f, -5.0f, -0.2f}
#define SIXTY_SCENE_CUT_COLOUR 0xFF00FFFFu /* yellow */
#define SIXTY_SCENE_CUT_CORNERS {0.5f, -1.0f, 2.0f, -1.0f, 0.5f, -0.2f}
/* The cut camera's x translation in frame n. */
#define SIXTY_SCENE_CUT_EYE_X(n) (((n) & 1) != 0 ? 0.0f : -3.0f)

#endif
