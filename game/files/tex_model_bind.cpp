/*
 * Walks the texture chunks in a model's resource file and uses the names stored there to give the
 * loaded model its images. Chunk and model texture are matched by position alone: the i-th texture
 * chunk stands for entry i of the model. ModelBindTextures takes images from a dictionary and
 * ModelCopyTexIds from another instance's model; both hand them to bind, which swaps the
 * references.
 */
#include "files/tex_model_bind.h"

#include "files/res_cache.h"
#include "files/tex_dict.h"
#include "render3d/gmo/gmo_chunk.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kTextureChunk = 0x0A;
constexpr uint32_t kNameChunk = 0x12;
constexpr char kEyePrefix[] = "eye00";
constexpr char kMouthPrefix[] = "mouth00";

// The last name child's data, NUL-terminated inside the chunk; null when none is.
const char* texture_name(const GmoChunkView& texture) {
  const char* name = nullptr;
  GmoChildWalk walk = gmo_children(texture);
  GmoChunkView child;
  while (gmo_next_child(&walk, &child)) {
    if (child.type != kNameChunk) continue;
    const bool terminated = memchr(child.data, 0, child.data_size) != nullptr;
    // A later name child replaces an earlier one even when it is unterminated, so a good name
    // followed by such a child gives null. Callers pass the result to string functions, which need
    // the NUL.
    name = terminated ? reinterpret_cast<const char*>(child.data) : nullptr;
  }
  return name;
}

// The model chunk of the instance's resource file.
bool instance_model(const ModelInstance* instance, GmoChunkView* model) {
  const ResEntry* entry = instance->entry;
  return entry != nullptr && entry->file != nullptr && gmo_find_model(entry->file, entry->size, 0, model);
}

bool begins(const char* name, const char* prefix) { return strncmp(name, prefix, strlen(prefix)) == 0; }

// The model's texture takes a reference of its own, so that the dictionary's free and the
// model's release each let go of theirs.
void bind(GmoTexture* texture, ImgTexture* image) {
  if (texture == nullptr || texture->image == image) return;
  ImgTexture* old = texture->image;
  // The new reference is taken before the old one is let go.
  texture->image = ImgCopy(image, 0);
  ImgRelease(old);
}

}  // namespace

extern "C" {

void ModelBindTextures(ModelInstance* instance, const TexDict* dict) {
  GmoChunkView model;
  if (!instance_model(instance, &model)) return;
  GmoChildWalk walk = gmo_children(model);
  GmoChunkView child;
  int32_t i = 0;
  while (gmo_next_child(&walk, &child)) {
    if (child.type != kTextureChunk) continue;
    const char* name = texture_name(child);
    if (name != nullptr) {
      const TexDictItem* item = TexDictFind(name, dict);
      if (item != nullptr && item->texture != nullptr) bind(GmoTextureEntry(instance->model, i), item->texture);
      // The index is noted even when the dictionary is null or lacks the name; of several matching
      // names the last wins.
      if (begins(name, kEyePrefix)) instance->eye_texture = i;
      if (begins(name, kMouthPrefix)) instance->mouth_texture = i;
    }
    // Nameless texture chunks count too, or every later index would point at the wrong model
    // texture.
    ++i;
  }
  // The graphics hardware reads main memory, not the CPU's data cache, so changed data must be
  // written back before drawing.
  sceKernelDcacheWritebackAll();
}

void ModelCopyTexIds(ModelInstance* to, const ModelInstance* from) {
  const GmoModel* source = from->model;
  if (source == nullptr || to->model == nullptr) return;
  for (int32_t i = 0; i < source->texture_count; ++i) {
    const GmoTexture* texture = GmoTextureEntry(source, i);
    // A source texture without an image leaves the target's as it is.
    if (texture != nullptr && texture->image != nullptr) bind(GmoTextureEntry(to->model, i), texture->image);
  }
}

const char* ModelTextureName(const ModelInstance* instance, int32_t n) {
  GmoChunkView model;
  if (n < 0 || !instance_model(instance, &model)) return nullptr;
  GmoChildWalk walk = gmo_children(model);
  GmoChunkView child;
  int32_t i = 0;
  while (gmo_next_child(&walk, &child)) {
    if (child.type != kTextureChunk) continue;
    if (i++ == n) return texture_name(child);
  }
  return nullptr;
}

const char* GmoTextureName(const void* texture_chunk) {
  GmoChunkView chunk;
  if (!gmo_chunk_view(static_cast<const uint8_t*>(texture_chunk), gmo_unknown_bound(texture_chunk), &chunk)) {
    return nullptr;
  }
  return texture_name(chunk);
}

}  // extern "C"
