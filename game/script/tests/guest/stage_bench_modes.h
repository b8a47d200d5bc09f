#pragma once
// The stage frame benchmark's figures: the frames a run steps the stage script.
#define STAGE_BENCH_FRAMES 2000u
