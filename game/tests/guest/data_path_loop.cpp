// The path loop the game-data benchmark times: `count` fighter package paths, as a load of
// many fighters asks for them, folded into a checksum.
#include <stdint.h>

#include "gamedata/gd_paths.h"

extern "C" uint32_t data_bench_paths(uint32_t count) {
  char out[kGdPathMax + 1];
  uint32_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    build_resource_path(out, 1, static_cast<int32_t>(i % 92), static_cast<int32_t>(i % 7),
                        static_cast<int32_t>(1000 + i % 300), static_cast<int32_t>(i % 3), (i & 1) != 0 ? ".fpk" : nullptr);
    for (const char* c = out; *c != '\0'; ++c) sum = sum * 31 + static_cast<uint8_t>(*c);
  }
  return sum;
}
