#pragma once
// The layout benchmark's figures: the menu script's commands while it builds its layout
// (2 + 64 x 7) and a frame's commands after it, run for the frames below.
#define LAYOUTS_BENCH_BUILD_COMMANDS (2u + 64u * 7u)
#define LAYOUTS_BENCH_FRAME_COMMANDS 7u
#define LAYOUTS_BENCH_FRAMES 2000u
