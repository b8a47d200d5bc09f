// A stage for the battle's stage tests: a collision file's bytes standing as a cached
// resource, the collision system started and the file built in place.
#include <stdint.h>

#include "files/entry_list.h"
#include "files/res_cache.h"
#include "fighters/stage_collision.h"
#include "sdk/string.h"

namespace {

ResEntry stage_resource;

}  // namespace

extern "C" {

// The stage object made from the `size` bytes at `data`, or 0.
uint32_t battle_stage(void* data, uint32_t size) {
  memset(&GameStageCollision, 0, sizeof GameStageCollision);
  ListInit(&GameResources.list);
  memset(&stage_resource, 0, sizeof stage_resource);
  stage_resource.data = data;
  stage_resource.size = size;
  ListAppend(&GameResources.list, &stage_resource.link, &stage_resource);
  StgColInit();
  return reinterpret_cast<uint32_t>(StgColCreateFromData(data, kStgColEnabled, 0));
}

}  // extern "C"
