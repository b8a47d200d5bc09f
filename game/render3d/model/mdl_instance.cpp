// Creating and destroying model instances, and the live list that holds them all.
#include "render3d/model/model_instance.h"

#include "core/base/heap.h"
#include "core/base/pin.h"
#include "files/res_cache.h"
#include "files/res_model.h"
#include "files/tex_dict.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/mdl_names.h"
#include "render3d/model/model_node.h"
#include "sdk/format.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kNoTextureBinding = 0x4000;
constexpr float kUnit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Cannot be a real instance's address, so a walk around a ring can tell the head from the members.
void* const kListHead = reinterpret_cast<void*>(1);

// Pinned so that the host can tell which instances are live.
struct LiveList {
  ListLink head;
  int16_t count;
};
static_assert(sizeof(LiveList) == 16);
GAME_PIN(MDL_LIVE_LIST) LiveList live;

void init_head(ListLink* head) {
  ListInit(head);
  head->owner = kListHead;
}

bool copy_entry(const ResEntry* entry) { return (entry->flags & kResModelCopy) != 0; }

void free_block(void* block) {
  if (block != nullptr) HeapFree(&MainHeap, block);
}

// A link that points to itself is in no ring and is left alone.
void unlink(ListLink* link) {
  if (link->next != link) ListUnlink(link);
}

// Destroys every instance of a ring whose members are linked at `member_offset`.
void destroy_ring(ListLink* head, uint32_t member_offset) {
  // The next member is read from the head each time, because destroying one frees the memory its
  // link is in.
  while (head->next != head) {
    ListLink* link = head->next;
    ListUnlink(link);
    ModelInstance* member = static_cast<ModelInstance*>(link->owner);
    // Clearing the flag and the parent keeps MdlDestroy from touching the parent's count and ring
    // again for a member that is already unlinked.
    if (member_offset == __builtin_offsetof(ModelInstance, attach_link)) {
      member->flags &= ~kMdlAttached;
      member->parent = nullptr;
    }
    MdlDestroy(member);
  }
}

// The source whose clone ring the clone is in: the ring's head is its clone list.
ModelInstance* clone_source(ModelInstance* clone) {
  for (ListLink* l = clone->clone_link.next; l != &clone->clone_link; l = l->next) {
    if (l->owner == kListHead) {
      // The head is a field inside the source, so stepping back by that field's offset gives the
      // source's own address.
      return reinterpret_cast<ModelInstance*>(reinterpret_cast<uint8_t*>(l) - __builtin_offsetof(ModelInstance, clones));
    }
  }
  return nullptr;
}

bool model_fits(const GmoModel* model) {
  return model != nullptr && model->bone_count >= 0 && model->bone_count <= kMdlMaxBones && model->part_count >= 0 &&
         model->part_count <= kMdlMaxParts;
}

void release_entry_file(ResEntry* entry) {
  if (entry->file == nullptr) return;
  res_free_file(entry->flags, entry->file);
  // Cleared so that another creation from this entry neither reads nor frees the file again; it
  // works with a null model chunk instead.
  entry->file = nullptr;
}

}  // namespace

extern "C" {

void MdlSystemInit(void) {
  init_head(&live.head);
  live.count = 0;
}

void MdlLiveAdd(ModelInstance* instance) {
  // A null next means the list was never set up, so the first add does it.
  if (live.head.next == nullptr) MdlSystemInit();
  ListAppend(&live.head, &instance->live, instance);
  ++live.count;
}

void MdlLiveRemove(ModelInstance* instance) {
  // An instance already out of the list is ignored, which keeps the count from dropping twice.
  if (instance->live.next == &instance->live) return;
  ListUnlink(&instance->live);
  --live.count;
}

// Counts from 0 in the order the instances were added; null when n is negative or not below the
// number of members.
ModelInstance* MdlLiveGet(int32_t n) {
  if (live.head.next == nullptr || n < 0) return nullptr;
  for (ListLink* l = live.head.next; l != &live.head; l = l->next) {
    if (n-- == 0) return static_cast<ModelInstance*>(l->owner);
  }
  return nullptr;
}

int32_t MdlLiveCount(void) { return live.count; }

ModelInstance* MdlCreate(const char* name, int32_t variant, uint32_t resource_flags) {
  char resource[64];
  // Only the low byte of the variant counts: 0x103 with the name "abc" looks up "abc_03", and
  // 0x100 looks up plain "abc".
  if ((variant & 0xFF) != 0) {
    snprintf(resource, sizeof resource, "%s_%02d", name, variant & 0xFF);
  } else {
    snprintf(resource, sizeof resource, "%s", name);
  }
  ResEntry* entry = find_resource(resource, resource_flags);
  if (entry == nullptr) return nullptr;
  GmoModel* model = static_cast<GmoModel*>(entry->data);
  // The name table holds 256 bones and the draw order 255 parts: larger models are refused.
  if (!model_fits(model)) return nullptr;
  // The node states lie directly behind the instance in one block, so freeing the instance frees
  // them too. With 20 bones the block is kMdlInstanceBytes plus 20 times kMdlNodeStateBytes.
  const uint64_t bytes = kMdlInstanceBytes + uint64_t{kMdlNodeStateBytes} * static_cast<uint32_t>(model->bone_count);
  ModelInstance* instance = static_cast<ModelInstance*>(HeapAlloc(&MainHeap, static_cast<uint32_t>(bytes)));
  if (instance == nullptr) return nullptr;
  // Clears the instance part only; MdlInitNodes clears each node state itself.
  memset(instance, 0, kMdlInstanceBytes);
  const void* model_chunk = entry->file != nullptr ? GmoFindModelChunk(entry->file, entry->size, 0) : nullptr;
  if (!copy_entry(entry)) {
    // Fills the one shared name table, which MdlSetupParts and MdlBuildNodeTable read further
    // down. No other creation may run in between, or the names would belong to another model.
    MdlLoadBoneNames(model_chunk, model->bone_count);
    sceKernelDcacheWritebackAll();
  }
  // All links must be valid before the first failure path below, because MdlDestroy walks them
  // even for a half-built instance.
  ListInit(&instance->live);
  MdlLiveAdd(instance);
  init_head(&instance->clones);
  init_head(&instance->attachments);
  ListInit(&instance->attach_link);
  ListInit(&instance->clone_link);
  instance->entry = entry;
  instance->model = model;
  instance->node_count = model->bone_count;
  instance->frame_time = 1.0f / 60.0f;
  for (float* m : instance->matrices) memcpy(m, kUnit, sizeof kUnit);
  instance->part_count = model->part_count;
  // 0xFF says that no part has an order value.
  instance->draw_order[0] = 0xFF;
  // The extra 4 bytes keep the request above zero for a model without parts, where a null result
  // would look like a failure.
  instance->parts = static_cast<ModelPartRecord*>(
      HeapAlloc(&MainHeap, static_cast<uint32_t>(sizeof(ModelPartRecord)) * static_cast<uint32_t>(model->part_count) + 4));
  if (instance->parts == nullptr) {
    MdlDestroy(instance);
    return nullptr;
  }
  memset(instance->parts, 0, sizeof(ModelPartRecord) * static_cast<uint32_t>(model->part_count));
  if (!copy_entry(entry)) {
    MdlSetupParts(instance, model_chunk);
    sceKernelDcacheWritebackAll();
  }
  // A copy entry's node table comes from MdlClone; its node states are set up here all the
  // same, so that no pose writes through a null bone.
  if (model->bone_count > 0) {
    if (!copy_entry(entry)) {
      instance->nodes = MdlBuildNodeTable(model->bone_count);
      if (instance->nodes == nullptr) {
        MdlDestroy(instance);
        return nullptr;
      }
    }
    instance->node_states = reinterpret_cast<uint8_t*>(instance) + kMdlInstanceBytes;
    MdlInitNodes(instance);
  }
  if ((resource_flags & kNoTextureBinding) == 0 && !copy_entry(entry)) instance->texdict = TexDictLast();
  // Must come last: model_chunk points into this file, and the names and parts were read from it.
  release_entry_file(entry);
  return instance;
}

// Accepts null and half-built instances. Clones and attachments are destroyed along with it, so
// pointers to them are dead afterwards too.
void MdlDestroy(ModelInstance* instance) {
  if (instance == nullptr) return;
  if ((instance->flags & kMdlHasClones) != 0) destroy_ring(&instance->clones, __builtin_offsetof(ModelInstance, clone_link));
  if (instance->clone_link.next != &instance->clone_link) {
    // The source has to be found before the unlink, since the search goes around the ring the
    // clone is still in.
    ModelInstance* source = clone_source(instance);
    ListUnlink(&instance->clone_link);
    if (source != nullptr) --source->clone_count;
  }
  if ((instance->flags & kMdlAttached) != 0 && instance->parent != nullptr) {
    --instance->parent->attach_count;
    unlink(&instance->attach_link);
  }
  if ((instance->flags & kMdlHasAttachments) != 0) {
    destroy_ring(&instance->attachments, __builtin_offsetof(ModelInstance, attach_link));
  }
  if ((instance->flags & kMdlHasClones) != 0) {
    ResRelease(instance->keyframes);
    ResRelease(instance->texture_motion);
  }
  free_block(instance->nodes);
  free_block(instance->parts);
  MdlLiveRemove(instance);
  HeapFree(&MainHeap, instance);
}

// Starts again from the first instance each time, because destroying one can also take its clones
// and attachments out of the list.
void MdlDestroyAll(void) {
  while (ModelInstance* first = MdlLiveGet(0)) MdlDestroy(first);
}

}  // extern "C"
