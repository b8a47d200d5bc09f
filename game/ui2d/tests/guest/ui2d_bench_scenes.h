// The 2D benchmark's frames, built into the test's calls program and the frame program run
// under qemu: each set up on a queue that exists already, then drawn a frame a call into the
// test's list (ui2d_list), its words returned.
#pragma once

#include <stdint.h>

#include "ui2d/layout_part.h"

// A part of the menu frame's layouts: a sprite wrapping across the screen at row n, its
// colour and rotation tweened.
void Ui2dBenchPart(LayoutPart* part, uint32_t n);

extern "C" {
// The three passes into the list and the queue's reset; the list's words.
uint32_t Ui2dBenchDraw(void);
// The menu frame (ui2d_bench_scene.cpp): the text box's number, negative when none.
int32_t ui2d_bench_setup(void);
uint32_t ui2d_bench_frame(void);
// The battle frame (ui2d_battle_scene.cpp): 0, negative when a piece could not be made.
int32_t ui2d_battle_setup(void);
uint32_t ui2d_battle_frame(void);
// The live instances << 16 | the actors in use << 8 | the items in use.
uint32_t ui2d_battle_in_use(void);
}
