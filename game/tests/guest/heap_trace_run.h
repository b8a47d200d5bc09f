// The random heap trace run on the main heap over `trace_area`, for the heap program and
// the benchmark program.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "heap_trace.h"

extern uint8_t trace_area[heap_trace::kAreaBytes];

// The address's offset into the area, or kNull for null.
uint32_t trace_offset(const void* address);
// Used blocks, free blocks and the largest free into the result.
void put_heap_counts(Heap* heap);
// Blocks tile the area from its start in address order, link both ways, and no two free
// blocks are neighbours.
bool heap_ring_sound(Heap* heap);
// Runs `operations` steps of the trace from a fresh main heap, putting a digest into the
// result every 1000; `naive` starts every search at the first block; `checked` also walks
// the ring and counts the blocks after every step.
void run_heap_trace(uint32_t operations, bool naive, bool checked);
