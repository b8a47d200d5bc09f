// The zqv benchmark programs' common start: the library on the main heap over the given
// area, messages off, 32 SAS voices in the voice table.
#pragma once

#include <stdint.h>

bool zqv_bench_start(uint8_t* heap, uint32_t size);
