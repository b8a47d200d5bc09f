// Keyframe files found by name in the resource cache.
#include "files/res_cache.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/keyframe/keyframe_keys.h"

namespace {

// Returns the cache entry's own data pointer, not a copy of the file. Null data is caught before
// the loaded check, because that check reads the flags word through the pointer.
void* find(const char* name, uint32_t flags) {
  ResEntry* entry = find_resource(name, flags);
  if (entry == nullptr || entry->data == nullptr) return nullptr;
  keyframe_require_loaded(entry->data);
  return entry->data;
}

}  // namespace

extern "C" {

void* BamFind(const char* name, uint32_t flags) { return find(name, flags | kResBam); }
void* TuvFind(const char* name, uint32_t flags, int32_t /*walk*/) { return find(name, flags | kResTuv); }
void* MilFind(const char* name, uint32_t flags) { return find(name, flags | kResMil); }

}  // extern "C"
