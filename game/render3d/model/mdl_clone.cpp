// Clones of an instance, which take over its node table, part records and draw order, and
// attachments, instances hung below a parent.
#include "core/base/heap.h"
#include "files/res_cache.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kFreshLoad = 0x100000;

// A copy of the block of `bytes` bytes on the main heap, null when it cannot be made.
template <typename T>
T* duplicate(const T* block, uint32_t bytes) {
  if (block == nullptr) return nullptr;
  T* copy = static_cast<T*>(HeapAlloc(&MainHeap, bytes));
  if (copy != nullptr) memcpy(copy, block, bytes);
  return copy;
}

// Mode 2 keeps the entry's flags as they are, mode 1 adds kFreshLoad, and any other mode adds
// kResModelCopy.
uint32_t clone_flags(uint32_t entry_flags, int32_t mode) {
  if (mode == 2) return entry_flags;
  return mode == 1 ? entry_flags | kFreshLoad : entry_flags | kResModelCopy;
}

// The source's layout in the clone: each instance keeps blocks of its own, so that every
// destroy frees only what it made.
bool take_layout(ModelInstance* clone, const ModelInstance* source) {
  if (source->nodes != nullptr) {
    // The first 16-bit word is the number of words that follow, so a table of 3 takes 2 + 2 * 3 =
    // 8 bytes. Going through uint16_t keeps a count above 32767 from being sign-extended.
    int16_t* nodes = duplicate(source->nodes, 2 + 2 * static_cast<uint32_t>(static_cast<uint16_t>(source->nodes[0])));
    if (nodes == nullptr) return false;
    // The old table goes only once the copy exists. On failure the clone still holds its own
    // table, and the caller destroys it whole.
    if (clone->nodes != nullptr) HeapFree(&MainHeap, clone->nodes);
    clone->nodes = nodes;
  }
  // The smaller count bounds the copy, so it neither reads past the source's part records nor
  // writes past the clone's.
  const int32_t parts = clone->part_count < source->part_count ? clone->part_count : source->part_count;
  memcpy(clone->parts, source->parts, sizeof(ModelPartRecord) * static_cast<uint32_t>(parts));
  memcpy(clone->draw_order, source->draw_order, sizeof clone->draw_order);
  // The clone shares these two with the source: only the pointers are taken over, not the data
  // behind them.
  clone->keyframes = source->keyframes;
  clone->texture_motion = source->texture_motion;
  memcpy(clone->anim_words, source->anim_words, sizeof clone->anim_words);
  return true;
}

int32_t clone_some(ModelInstance* source, int32_t count, int32_t mode, bool reload) {
  if (source == nullptr || source->entry == nullptr) return 0;
  ResEntry* entry = source->entry;
  // Cleared on the entry so that modes other than 1 do not pass on a bit left there earlier. Mode
  // 1 adds it back for the clone alone.
  entry->flags &= ~kFreshLoad;
  source->flags |= kMdlHasClones;
  int32_t made = 0;
  for (; made < count; ++made) {
    if (reload) ResSetNext(entry, 0);
    ModelInstance* clone = MdlCreate(entry->name, 0, clone_flags(entry->flags, mode));
    if (clone == nullptr) break;
    // The clone is not linked yet, so destroying it leaves the source's ring and count correct.
    // Clones made before it stay: if the fourth of five fails, the result is 3.
    if (!take_layout(clone, source)) {
      MdlDestroy(clone);
      break;
    }
    // Runs after the layout is taken over, so that it works on the node table the clone will keep.
    MdlInitNodes(clone);
    ListAppend(&source->clones, &clone->clone_link, clone);
    ++source->clone_count;
  }
  return made;
}

bool hidden_clone(const ModelInstance* clone) { return (clone->flags & kMdlHiddenClone) != 0; }

// The n-th member (1-based) of a ring linked at `offset`, null beyond it.
ModelInstance* ring_member(const ListLink* head, int32_t n) {
  // The head is a link without a member and ends the walk. `n` must be at least 1, since the
  // countdown stops on reaching 0.
  for (ListLink* l = head->next; l != head; l = l->next) {
    if (--n == 0) return static_cast<ModelInstance*>(l->owner);
  }
  return nullptr;
}

ModelInstance* first_visible_clone(const ModelInstance* instance) {
  for (ListLink* l = instance->clones.next; l != &instance->clones; l = l->next) {
    ModelInstance* clone = static_cast<ModelInstance*>(l->owner);
    if (!hidden_clone(clone)) return clone;
  }
  return nullptr;
}

// Does nothing for an instance that is not attached. The parent pointer is cleared last because
// the count is reached through it, and the remaining attachments keep their ids.
void detach(ModelInstance* child) {
  if ((child->flags & kMdlAttached) == 0 || child->parent == nullptr) return;
  --child->parent->attach_count;
  ListUnlink(&child->attach_link);
  child->flags &= ~kMdlAttached;
  child->parent = nullptr;
}

}  // namespace

extern "C" {

int32_t MdlClone(ModelInstance* source, int32_t count, int32_t mode) { return clone_some(source, count, mode, false); }

int32_t MdlCloneReload(ModelInstance* source, int32_t count, int32_t mode) {
  return clone_some(source, count, mode, true);
}

int32_t MdlAttach(ModelInstance* parent, ModelInstance* child, int32_t id) {
  if (parent == nullptr || child == nullptr) return 0;
  // Attaching an instance below itself or below one of its own attachments would free it twice.
  for (const ModelInstance* up = parent; up != nullptr; up = up->parent) {
    if (up == child) return 0;
  }
  // Takes the child from any earlier parent. This follows the loop above, so a refused attach
  // leaves the old attachment in place.
  detach(child);
  parent->flags |= kMdlHasAttachments;
  child->flags |= kMdlAttached;
  child->parent = parent;
  ++parent->attach_count;
  ListAppend(&parent->attachments, &child->attach_link, child);
  // A negative id asks for a number: the count just raised, so the first attachment gets 1.
  child->attach_id = id >= 0 ? id : parent->attach_count;
  return 1;
}

// Looks among the clones, not the attachments. Hidden clones still count towards a positive n:
// with A hidden and B visible, 1 gives null, 2 gives B, and any negative n gives B. For 0 a hidden
// instance is replaced by its first visible clone.
ModelInstance* MdlGetAttached(ModelInstance* instance, int32_t n) {
  if (n == 0) return hidden_clone(instance) ? first_visible_clone(instance) : instance;
  if (n < 0) return first_visible_clone(instance);
  ModelInstance* clone = ring_member(&instance->clones, n);
  return clone != nullptr && !hidden_clone(clone) ? clone : nullptr;
}

// Returns a 1-based position, not a pointer, and 0 when there is none. With the second of three
// clones hidden, n = 2 gives 3, a number MdlGetAttached accepts.
int32_t MdlFirstVisibleClone(ModelInstance* instance, int32_t n) {
  int32_t number = 0;
  for (ListLink* l = instance->clones.next; l != &instance->clones; l = l->next) {
    ++number;
    if (number >= n && !hidden_clone(static_cast<ModelInstance*>(l->owner))) return number;
  }
  return 0;
}

ModelInstance* MdlGetAttachment(ModelInstance* instance, int32_t n) {
  if (n == 0) return instance;
  return n > 0 ? ring_member(&instance->attachments, n) : nullptr;
}

// Ids need not be unique; the first match in ring order is returned.
ModelInstance* MdlFindAttachment(ModelInstance* instance, int32_t id) {
  for (ListLink* l = instance->attachments.next; l != &instance->attachments; l = l->next) {
    ModelInstance* child = static_cast<ModelInstance*>(l->owner);
    if (child->attach_id == id) return child;
  }
  return nullptr;
}

}  // extern "C"
