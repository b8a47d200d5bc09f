/* The battle look scene's places, for the program and its test. */
#ifndef BATTLE_LOOK_SCENE_H
#define BATTLE_LOOK_SCENE_H

#define LOOK_FRAMEBUFFER 0x04000000u /* 480 x 272 5551, stride 512 */
#define LOOK_DEPTH_BUFFER 0x04088000u
#define LOOK_STRIDE 512
#define LOOK_WIDTH 480
#define LOOK_HEIGHT 272

/* The game's words the stage looks read: the object slot table (in use, record) and the stage. */
#define LOOK_SLOT_TABLE 0x08A40B40u
#define LOOK_STAGE_WORD 0x08A40A5Cu
#define LOOK_STAGE 1 /* the day look */

/* Fighter 0 stands on the floor, fighter 1 is 0.9 units up; their feet on the screen. */
#define LOOK_FIGHTER0_X (-1.0f)
#define LOOK_FIGHTER1_X 1.2f
#define LOOK_FIGHTER1_Y 0.9f
#define LOOK_FIGHTER_Z 0.0f

/* The direction of the game's light 0, the one directional light. */
#define LOOK_LIGHT_X 0.4f
#define LOOK_LIGHT_Y 0.7f
#define LOOK_LIGHT_Z (-0.6f)

/* The world point the scene's view maps to the eye, and how far from it the frame's first three
   stage draws lie (to the right, off the screen). */
#define LOOK_CAMERA_X 0.0f
#define LOOK_CAMERA_Y 0.8f
#define LOOK_CAMERA_Z 0.4f
#define LOOK_FAR_DISTANCES {50.0f, 35.0f, 25.0f}

#endif
