/* The menus scene's table, shared by the guest program and the host test that drives
   TalvokNative's menu pages over it: frames of a still picture, each followed by a frame's wait
   in virtual time, while the title menu's record (at the current-screen pin) shows one popup a
   phase: the Settings popup at PC Graphics, Controls & Button Icons and BGM Jukebox, then the
   Extra popup. The host's key script presses triangle in each phase and its menu script queues
   that phase's keys before it. */
#ifndef MENUS_SCENE_H
#define MENUS_SCENE_H

#define MENUS_SCENE_WIDTH 480
#define MENUS_SCENE_HEIGHT 272
#define MENUS_SCENE_STRIDE 512
#define MENUS_SCENE_BUFFER 0x04000000u
#define MENUS_SCENE_FRAME_US 16683

#define MENUS_SCENE_PHASES 4
#define MENUS_SCENE_PHASE_FRAMES 30
/* Frames after the last phase, no popup showing. */
#define MENUS_SCENE_TAIL_FRAMES 10
#define MENUS_SCENE_PHASE_MS(p) ((p) * MENUS_SCENE_PHASE_FRAMES * MENUS_SCENE_FRAME_US / 1000)

/* The popup of phase p: 8 the Settings popup with the cursor on entry p, 7 the Extra popup. */
#define MENUS_SCENE_SETTINGS_POPUP 8
#define MENUS_SCENE_EXTRA_POPUP 7
#define MENUS_SCENE_POPUP_KIND(p) ((p) < 3 ? MENUS_SCENE_SETTINGS_POPUP : MENUS_SCENE_EXTRA_POPUP)
#define MENUS_SCENE_POPUP_CURSOR(p) ((p) < 3 ? (p) : 0)

/* The title menu's record: its type word (+32) and the variable block it points to (+28),
   whose words 0x70 and 0x7C say a popup is open, 0x72 which one and 0x21 its cursor. */
#define MENUS_SCENE_TITLE_MENU_TYPE 512
#define MENUS_SCENE_POPUP_OPEN 6
#define MENUS_SCENE_POPUP_SHOWN 4

/* The picture: a dark blue stage, a lit floor and two figures. */
#define MENUS_SCENE_BACKGROUND 0xFF402010u
#define MENUS_SCENE_FLOOR_COLOUR 0xFF306080u
#define MENUS_SCENE_FLOOR_Y 190
#define MENUS_SCENE_LEFT_COLOUR 0xFF2040E0u
#define MENUS_SCENE_RIGHT_COLOUR 0xFFE0C040u

#endif
