// The game-data benchmark's program: the start-up's tables, then 100,000 paths; the checksum
// is its result (the same under qemu-mipsel and recompiled).
#include <stdint.h>

#include "gamedata/gd_tables.h"
#include "guest_test.h"

extern "C" uint32_t data_bench_paths(uint32_t count);

extern "C" void test_main(void) {
  GdTablesInit();
  result_put(data_bench_paths(100000));
}
