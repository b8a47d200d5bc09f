#pragma once
// The battle command benchmark's figures: the frames a run steps, two behaviour scripts a frame.
#define BATTLE_BENCH_FRAMES 2000u
#define BATTLE_BENCH_SCRIPTS 2u
