// GmoPrepare and GmoUnprepare: parts copied to video memory with their vertex arrays moved,
// the meshes compiled into lists of their own, and each texture's image prepared.
#include "render3d/gmo/gmo_list.h"
#include "render3d/gmo/gmo_objects.h"
#include "render3d/gmo/gmo_slots.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

enum PrepareFlags : uint32_t { kCompileMeshes = 0x1, kCompileTextures = 0x2, kVideoParts = 0x4, kVideoTextures = 0x8 };
constexpr uintptr_t kUncached = 0x40000000;

// Keeps each array's offset and changes its base: an array 0x40 bytes into `from` ends up 0x40
// bytes into `to`. The pointers must lie in the `from` block at the time of the call.
void move_arrays(GmoPart* part, const uint8_t* from, const uint8_t* to) {
  for (int32_t i = 0; i < part->array_count; ++i) part->arrays[i] = const_cast<uint8_t*>(to + (part->arrays[i] - from));
}

bool video_part(GmoPart* part) {
  // A part that already has its video copy counts as done; a second pass would lose the old block
  // and measure the arrays from the wrong base.
  if (part->video != nullptr) return true;
  const uint32_t size = *reinterpret_cast<const uint32_t*>(part->chunk + 4);
  part->video = static_cast<uint8_t*>(gmo_alloc(kGmoSlotVideo, size));
  if (part->video == nullptr) return false;
  memcpy(part->video, part->chunk, size);
  move_arrays(part, part->chunk, part->video);
  // Only a whole-cache write-back is imported; an uncached copy needs none.
  if ((reinterpret_cast<uintptr_t>(part->video) & kUncached) == 0) sceKernelDcacheWritebackAll();
  return true;
}

}  // namespace

extern "C" {

int GmoPrepare(GmoModel* model, uint32_t flags) {
  if (model == nullptr) return 0;
  // A failed step turns the result to 0 but the remaining steps still run, so after a 0 the model
  // may be partly prepared.
  int ok = 1;
  for (int32_t i = 0; i < model->part_count; ++i) {
    GmoPart* part = model->parts[i];
    // The video copy comes before the compile, so GmoMeshCompile is given the part with its arrays
    // already moved.
    if ((flags & kVideoParts) != 0 && !video_part(part)) ok = 0;
    if ((flags & kCompileMeshes) == 0) continue;
    for (int32_t m = 0; m < part->mesh_count; ++m) {
      if (GmoMeshCompile(part->meshes[m], part, kCompileMeshes) != 1) ok = 0;
    }
  }
  const int mode = ((flags & kCompileTextures) != 0 ? 1 : 0) | ((flags & kVideoTextures) != 0 ? 2 : 0);
  for (int32_t i = 0; i < model->texture_count; ++i) {
    ImgTexture* image = model->textures[i]->image;
    if (mode != 0 && image != nullptr && ImgPrepare(image, mode) != 1) ok = 0;
  }
  return ok;
}

void GmoUnprepare(GmoModel* model, uint32_t flags) {
  if (model == nullptr) return;
  for (int32_t i = 0; i < model->part_count; ++i) {
    GmoPart* part = model->parts[i];
    if ((flags & kCompileMeshes) != 0) {
      for (int32_t m = 0; m < part->mesh_count; ++m) {
        gmo_free(kGmoSlotLists, part->meshes[m]->list);
        // Nulled because gmo_release_mesh also frees the list and would otherwise free the same
        // block twice.
        part->meshes[m]->list = nullptr;
      }
    }
    if ((flags & kVideoParts) == 0 || part->video == nullptr) continue;
    // The arrays go back to the main copy before the video block they point into is freed.
    move_arrays(part, part->video, part->chunk);
    gmo_free(kGmoSlotVideo, part->video);
    part->video = nullptr;
  }
  for (int32_t i = 0; i < model->texture_count; ++i) {
    ImgTexture* image = model->textures[i]->image;
    if (image == nullptr) continue;
    if ((flags & kVideoTextures) != 0) ImgUnprepare(image, 2);
    if ((flags & kCompileTextures) != 0) ImgUnprepare(image, 1);
  }
}

}
