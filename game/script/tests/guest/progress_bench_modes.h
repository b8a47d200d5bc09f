#pragma once
// The progress command benchmark's figure: the menu frames a run steps.
#define PROGRESS_BENCH_FRAMES 200u
