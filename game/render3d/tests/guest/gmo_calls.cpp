// Guest entry points that the model tests and fuzzer call one at a time: the model library
// over a fresh heap with a counting allocator per slot (the image slots count alongside).
#include "counted_slots.h"
#include "gmo_call_codes.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "sdk/string.h"

extern "C" {
uint8_t gmo_arena[8u << 20] __attribute__((aligned(64)));
}

extern "C" {

// A fresh heap of `bytes` with the counting slots; the heap's used blocks.
uint32_t gmo_setup(uint32_t bytes) {
  const uint32_t used = counted_heap_init(gmo_arena, bytes);
  count_model_slots<0>();
  count_image_slots<3>();
  return used;
}

int32_t gmo_slot_blocks(uint32_t slot) { return slot < 6 ? CountedBlocks[slot] : -1; }
uint32_t gmo_heap_used(void) { return HeapUsedBlocks(&MainHeap); }
// Stops the module when the heap's block chain is broken; 1 otherwise.
int32_t gmo_heap_check(void) {
  HeapCheck(&MainHeap);
  return 1;
}

// A new model loaded from the data; null when the object or the load failed.
GmoModel* gmo_load(const void* data, uint32_t size, int32_t n) {
  GmoModel* model = GmoCreate(nullptr);
  if (model == nullptr) return nullptr;
  if (GmoLoad(model, data, size, n) == 1) return model;
  GmoRelease(model);
  return nullptr;
}

GmoModel* gmo_create(const void* chunk) { return GmoCreate(chunk); }
GmoModel* gmo_clone(GmoModel* model, uint32_t flags) { return GmoClone(model, flags); }
int32_t gmo_prepare(GmoModel* model, uint32_t flags) { return GmoPrepare(model, flags); }
void gmo_unprepare(GmoModel* model, uint32_t flags) { GmoUnprepare(model, flags); }
void gmo_release(GmoModel* model) { GmoRelease(model); }
const void* gmo_find_model(const void* data, uint32_t size, int32_t n) { return GmoFindModelChunk(data, size, n); }
const void* gmo_find_child(const void* chunk, int32_t type, int32_t n) { return GmoChunkFindChild(chunk, type, n); }
int32_t gmo_count_children(const void* chunk, int32_t type) { return GmoChunkCountChildren(chunk, type); }

// An arena of slot `slot` (0-2 the model library's, 3-5 the image library's).
int32_t gmo_add_arena(uint32_t slot, uint32_t bytes, uint32_t alignment) {
  return slot < 3 ? GmoAddArena(static_cast<int>(slot), bytes, alignment)
                  : ImgAddArena(static_cast<int>(slot - 3), bytes, alignment);
}

// The accessor `what` (gmo_call_codes.h) of the object (a model, part, material or bone).

uint32_t gmo_access(uint32_t what, void* object, int32_t index) {
  auto* model = static_cast<GmoModel*>(object);
  auto* part = static_cast<GmoPart*>(object);
  auto* material = static_cast<GmoMaterial*>(object);
  auto* bone = static_cast<GmoBone*>(object);
  const auto word = [](const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); };
  switch (what) {
    case kBoneCount: return static_cast<uint32_t>(GmoGetBoneCount(model));
    case kPartCount: return static_cast<uint32_t>(GmoGetPartCount(model));
    case kMaterialCount: return static_cast<uint32_t>(GmoGetMaterialCount(model));
    case kTextureCount: return static_cast<uint32_t>(GmoGetTextureCount(model));
    case kBone: return word(GmoGetBone(model, index));
    case kPart: return word(GmoGetPart(model, index));
    case kMaterial: return word(GmoGetMaterial(model, index));
    case kTexture: return word(GmoTextureEntry(model, index));
    case kMeshCount: return static_cast<uint32_t>(GmoPartGetMeshCount(part));
    case kMesh: return word(GmoPartGetMesh(part, index));
    case kArray: return word(GmoPartGetArray(part, index));
    case kLayerCount: return static_cast<uint32_t>(GmoMaterialGetLayerCount(material));
    case kLayer: return word(GmoMaterialGetLayer(material, index));
    case kBoneModel: return word(GmoBoneGetModel(bone));
    case kBoneParent: return static_cast<uint32_t>(GmoBoneGetParent(bone));
    case kVertexOffset: return word(GmoGetVertexOffset(model));
    default: return 0xDEAD;
  }
}

// The setter `what`; a motion's frame comes as the float's bits in b.
void gmo_set(uint32_t what, GmoModel* model, uint32_t a, uint32_t b) {
  float frame;
  memcpy(&frame, &b, 4);
  switch (what) {
    case kSetFlags: GmoSetFlags(model, a, b); break;
    case kSetDrawOptions: GmoSetDrawOptions(model, a, b); break;
    case kSetColour: GmoSetColor(model, a); break;
    case kSetMotion: GmoSetMotion(model, static_cast<int>(a), frame); break;
    default: break;
  }
}

// The records' sizes, so that the host's mirrors of them are checked against the guest's.
uint32_t gmo_record_size(uint32_t kind) {
  const uint32_t sizes[] = {sizeof(GmoModel), sizeof(GmoBone), sizeof(GmoPart), sizeof(GmoMesh),
                            sizeof(GmoMaterial), sizeof(GmoLayer), sizeof(GmoTexture), sizeof(GmoMotion)};
  return kind < 8 ? sizes[kind] : 0;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(gmo_setup),          reinterpret_cast<const void*>(gmo_slot_blocks),
      reinterpret_cast<const void*>(gmo_heap_used),      reinterpret_cast<const void*>(gmo_heap_check),
      reinterpret_cast<const void*>(gmo_load),           reinterpret_cast<const void*>(gmo_create),
      reinterpret_cast<const void*>(gmo_release),        reinterpret_cast<const void*>(gmo_find_model),
      reinterpret_cast<const void*>(gmo_find_child),     reinterpret_cast<const void*>(gmo_count_children),
      reinterpret_cast<const void*>(gmo_record_size),    reinterpret_cast<const void*>(gmo_clone),
      reinterpret_cast<const void*>(gmo_prepare),        reinterpret_cast<const void*>(gmo_unprepare),
      reinterpret_cast<const void*>(gmo_add_arena),      reinterpret_cast<const void*>(gmo_access),
      reinterpret_cast<const void*>(gmo_set)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
