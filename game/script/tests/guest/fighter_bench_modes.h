#pragma once
// The fighter command benchmark's figures: the frames a run steps, four action scripts a frame.
#define FIGHTER_BENCH_FRAMES 2000u
#define FIGHTER_BENCH_SCRIPTS 4u
