// The collision system's start and end, its pools, objects, parts, ids and the active list.
#include "fighters/stage_collision.h"

#include "core/base/pin.h"
#include "fighters/stage_col_query.h"
#include "fighters/stage_col_work.h"
#include "files/res_cache.h"
#include "sdk/string.h"

GAME_PIN(STAGE_COLLISION) StageCollision GameStageCollision;

namespace {

// A list's head holds a mark where an item holds its object pointer, so a walk must make this test
// before it casts the owner.
bool walk_done(const ListLink* link) { return reinterpret_cast<uintptr_t>(link->owner) == kListHeadMark; }

void identity(SdkMat4* m) {
  memset(m, 0, sizeof *m);
  m->rows[0].x = m->rows[1].y = m->rows[2].z = m->rows[3].w = 1.0f;
}

// Parts are numbered from 0 in the order StgColAllocParts appended them; a negative index or one
// past the end gives null.
StageCollisionPart* part_at(StageCollisionObject* object, int32_t i) {
  if (i < 0) return nullptr;
  for (ListLink* l = object->parts.next; !walk_done(l); l = l->next) {
    if (i-- == 0) return static_cast<StageCollisionPart*>(l->owner);
  }
  return nullptr;
}

void give_back_parts(StageCollisionObject* object) {
  ListLink* l = object->parts.next;
  while (!walk_done(l)) {
    // The link lies inside the part, so the next one is read before the part goes back to the
    // pool.
    ListLink* next = l->next;
    ItemPoolPut(GameStageCollision.parts, l->owner);
    l = next;
  }
  // Resetting the head drops all the links at once and leaves an empty list, so a second call
  // gives nothing back.
  ListInitHead(&object->parts);
}

// The bytes a build may read from `data`: up to the end of the cache entry that holds it,
// else the header's image size.
uint32_t readable_bytes(const void* data) {
  const auto at = reinterpret_cast<uintptr_t>(data);
  const ListLink* head = &GameResources.list;
  if (head->next != nullptr) {
    for (const ListLink* l = head->next; l != head; l = l->next) {
      const auto* entry = static_cast<const ResEntry*>(l->owner);
      const auto first = reinterpret_cast<uintptr_t>(entry->data);
      // The start is tested first because the unsigned difference would wrap for data below the
      // entry. An entry of 1000 bytes with the data 256 bytes in leaves 744.
      if (entry->data != nullptr && at >= first && at - first < entry->size) {
        return static_cast<uint32_t>(entry->size - (at - first));
      }
    }
  }
  // Data outside the cache entries is measured by its own header, so it must begin with a
  // ColHeader; a size of zero or less reads as 0 bytes.
  const int32_t size = static_cast<const ColHeader*>(data)->image_size;
  return size > 0 ? static_cast<uint32_t>(size) : 0;
}

StageCollisionObject* create(void* data, uint32_t size, uint32_t flags, int32_t copy) {
  StageCollisionObject* object = StgColAllocObject();
  if (object == nullptr) return nullptr;
  StgColAddToScene(object);
  // A caller may pass just these two bits. The sphere, box and copy bits decide what StgColFree
  // gives back, so they must come from the code that builds the object.
  object->flags = flags & (kStgColEnabled | kStgColHidden);
  const int32_t built = copy == 0 ? StgColBuildInPlace(object, data, size) : StgColBuildCopy(object, data, size);
  if (built != 0) {
    StgColBuildBounds(object);
    return object;
  }
  // The object went on the active list before the build, so a failed one is unlinked before its
  // memory returns to the pool; otherwise the list would still lead to it.
  ListUnlinkKeep(&object->node);
  ItemPoolPut(GameStageCollision.objects, object);
  return nullptr;
}

}  // namespace

extern "C" {

void StgColInit(void) {
  StageCollision& c = GameStageCollision;
  // A second start does nothing, so the pools and tables already in use are not replaced.
  if (c.initialised != 0) return;
  ListInitHead(&c.active);
  c.objects = HeapPoolCreate(kStgColObjects, sizeof(StageCollisionObject));
  c.parts = HeapPoolCreate(kStgColParts, sizeof(StageCollisionPart));
  StgColWorkInit(kStgColDefaultCapacity);
  c.id_count = 0;
  c.initialised = 1;
}

void StgColTerm(void) {
  StageCollision& c = GameStageCollision;
  if (c.initialised == 0) return;
  StgColWorkTerm();
  HeapFree(&MainHeap, c.objects);
  HeapFree(&MainHeap, c.parts);
  c.objects = c.parts = nullptr;
  c.initialised = 0;
}

StageCollisionObject* StgColAllocObject(void) {
  if (GameStageCollision.objects == nullptr) return nullptr;
  auto* object = static_cast<StageCollisionObject*>(ItemPoolGet(GameStageCollision.objects));
  if (object == nullptr) return nullptr;
  // The first word stays as the pool handed it over; everything after it is cleared.
  memset(reinterpret_cast<uint8_t*>(object) + 4, 0, sizeof *object - 4);
  ListInitHead(&object->parts);
  // Ids count from 1 and a negative one means none. The zero left by the clearing would pass for a
  // held id in StgColReleaseId and lower the count.
  object->id = -1;
  identity(&object->transform);
  return object;
}

int32_t StgColAllocParts(StageCollisionObject* object, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    auto* part = static_cast<StageCollisionPart*>(ItemPoolGet(GameStageCollision.parts));
    if (part == nullptr) {
      // This empties the whole list, including parts the object had before this call.
      give_back_parts(object);
      return 0;
    }
    memset(reinterpret_cast<uint8_t*>(part) + 4, 0, sizeof *part - 4);
    ListAppend(&object->parts, &part->node, part);
  }
  return 1;
}

void StgColSetPartVolume(StageCollisionObject* object, int32_t i, const SdkMat4* matrix, const SdkVec3* min,
                         const SdkVec3* max, uint32_t flags) {
  if (object == nullptr) return;
  // The flag goes up even when the index finds no part: it marks a volume object, whose parts
  // StgColFree returns to the pool.
  object->flags |= kStgColBoxes;
  StageCollisionPart* part = part_at(object, i);
  if (part == nullptr) return;
  ColMakeBox(&part->volume.box, matrix, min, max, flags);
  part->has_volume = 1;
}

void StgColSetSpherePart(StageCollisionObject* object, int32_t i, const SdkMat4* matrix, const SdkVec3* offset,
                         float radius, uint32_t extra_flags) {
  if (object == nullptr) return;
  object->flags |= kStgColSpheres;
  StageCollisionPart* part = part_at(object, i);
  // Without a matrix the part stays as it was, though the object already counts as a sphere
  // object.
  if (part == nullptr || matrix == nullptr) return;
  ColMakeSphere(&part->volume.sphere, matrix, offset, radius);
  part->volume.sphere.flags |= extra_flags;
  part->has_volume = 1;
}

void* StgColFindData(const char* name) {
  ResEntry* entry = find_resource(name, kResCollision);
  return entry != nullptr ? entry->data : nullptr;
}

StageCollisionObject* StgColCreate(const char* name, uint32_t flags, int32_t copy) {
  ResEntry* entry = find_resource(name, kResCollision);
  if (entry == nullptr || entry->data == nullptr || GameStageCollision.objects == nullptr) return nullptr;
  return create(entry->data, entry->size, flags, copy);
}

StageCollisionObject* StgColCreateFromData(void* data, uint32_t flags, int32_t copy) {
  if (data == nullptr || GameStageCollision.objects == nullptr) return nullptr;
  // Raw data comes without a size, so it is looked up; the build needs it as the limit of what may
  // be read.
  return create(data, readable_bytes(data), flags, copy);
}

void StgColLinkObject(StageCollisionObject* object, ListLink* list) { ListAppend(list, &object->node, object); }

void StgColAddToScene(StageCollisionObject* object) { StgColLinkObject(object, &GameStageCollision.active); }

void StgColFree(StageCollisionObject* object) {
  if (object == nullptr) return;
  // A volume object gives back its parts and a mesh object its image, but the image is freed only
  // when the object owns the copy. One built in place belongs to the resource data and must stay.
  if ((object->flags & (kStgColSpheres | kStgColBoxes)) != 0) {
    give_back_parts(object);
  } else if ((object->flags & kStgColOwnsCopy) != 0) {
    HeapFree(&MainHeap, object->image);
  }
  StgColFreeBounds(object);
  object->image = nullptr;
  ListUnlinkKeep(&object->node);
  StgColReleaseId(object);
  ItemPoolPut(GameStageCollision.objects, object);
}

// Copies the head link alone, not the objects: a walk from the copy runs over the live list and
// ends at the real head.
void StgColSnapshotList(ListLink* out) { *out = GameStageCollision.active; }

// Gives the lowest id from 1 up that no object on the active list holds: with 1, 2 and 4 taken the
// result is 3. Objects on other lists are not looked at.
void StgColGiveId(StageCollisionObject* object) {
  for (int32_t id = 1;; ++id) {
    bool taken = false;
    for (ListLink* l = GameStageCollision.active.next; !walk_done(l) && !taken; l = l->next) {
      taken = static_cast<StageCollisionObject*>(l->owner)->id == id;
    }
    if (taken) continue;
    object->id = id;
    ++GameStageCollision.id_count;
    return;
  }
}

void StgColReleaseId(StageCollisionObject* object) {
  // An object without an id leaves the count alone, so a repeated release lowers it once.
  if (object->id < 0) return;
  --GameStageCollision.id_count;
  object->id = -1;
}

void StgColClearIds(void) { GameStageCollision.id_count = 0; }

// The sphere reaches as far as its own radius: the wall move with the radius as both its reach
// and its sample spheres' radius.
int32_t StgColSweepSphere(float radius, const SdkVec3* from, const SdkVec3* to, SdkVec3* out_point,
                          SdkVec3* out_normal, uint32_t skip_mask) {
  return StgColMoveSphere(from, to, skip_mask, out_point, out_normal, nullptr, radius, radius);
}

}  // extern "C"
