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

#endif
