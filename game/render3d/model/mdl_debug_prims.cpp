#include "render3d/model/mdl_debug_prims.h"

namespace {

// An entry would be filled only when the allocator gave one, which it never does.
int32_t queue(int32_t kind) {
  (void)DbgPrimAlloc(kind);
  return 0;
}

}  // namespace

extern "C" {

void* DbgPrimAlloc(int32_t) { return nullptr; }

int32_t DbgPrimVector(int32_t kind, const SdkVec3*, uint32_t, uint32_t) { return queue(kind); }

int32_t DbgPrimPair(int32_t kind, const SdkVec3*, const SdkVec3*, uint32_t, uint32_t) { return queue(kind); }

int32_t DbgPrimWords(const uint32_t*) { return queue(11); }

}  // extern "C"
