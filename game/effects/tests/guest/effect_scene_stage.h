// The effect scenes' stage and view, shared by the particle and the effect-object scenes.
#pragma once

#include <stdint.h>

// A grey checker of 8 x 8 tiles on the ground, drawn first in a frame.
void effect_scene_stage(void);
// The current view: the eye at {eye_x, 1.8, eye_z} looking at the stage's centre a little
// above the ground, over a dark blue clear colour.
void effect_scene_view(float eye_x, float eye_z);
// The current view stepped again: its matrices made anew from where it looks, as a battle
// frame's camera does before its shake moves them.
void effect_scene_view_step(void);
