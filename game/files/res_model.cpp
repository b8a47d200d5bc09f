/*
 * Turns a model file into a cached resource entry, or clones the model of an entry already cached.
 * A load goes from file to model to start-up state to entry, so a failed one gives back model and
 * file before the list is touched. A clone gets its own entry but records no file there.
 */
#include "files/res_model.h"

#include "core/platform/platform.h"
#include "files/file_access.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/gmo/gmo_model.h"
#include "sdk/string.h"

namespace {

// Stage and effect models are drawn without the default state's bit 0 and the root matrix.
bool keeps_root(const char* path) { return strstr(path, "stg") == nullptr && strstr(path, "eft") == nullptr; }

}  // namespace

// Nothing in the pointer tells where it lies, so the flags must carry the same kResVram bit as the
// load did.
void res_free_file(uint32_t flags, void* file) {
  if ((flags & kResVram) != 0) {
    SysVramFree(file);
  } else {
    HeapFree(&MainHeap, file);
  }
}

ResEntry* res_load_model(const char* path, uint32_t flags) {
  void* file = ResLoadFile(path, flags | kResHeapTop);
  if (file == nullptr) return nullptr;
  // Taken straight after the load, because the call names no file.
  const uint32_t size = FileLastSize();
  GmoModel* model = GmoCreate(nullptr);
  if (model == nullptr || GmoLoad(model, file, size, 0) == 0) {
    GmoRelease(model);
    res_free_file(flags, file);
    return nullptr;
  }
  GmoSetMotion(model, -1, 0.0f);
  GmoSetFlags(model, 0xFFFF, 0xFCFF);
  // The second argument picks the bits to change and the third gives their values: 0xFCFF from the
  // call above becomes 0xFCFE here.
  if (!keeps_root(path)) {
    GmoSetFlags(model, 1, 0);
    GmoSetDrawOptions(model, 1, 0);
    GmoUpdateAll(model);
  }
  ResEntry* entry = res_new_entry(path, flags);
  entry->data = model;
  entry->size = size;
  entry->file = file;
  return entry;
}

ResEntry* res_copy_model(const ResEntry* hit, const char* path, uint32_t flags) {
  GmoModel* copy = GmoClone(static_cast<GmoModel*>(hit->data), 0x11);
  if (copy == nullptr) return nullptr;
  ResEntry* entry = res_new_entry(path, flags | kResModel | kResModelCopy);
  entry->data = copy;
  return entry;
}
