// Guest entry points that the texture dictionary tests, fuzzer and benchmark call one at a
// time: a fresh heap, slot table and resource cache over a fixed arena, with the test's pack
// banked and open, so the dictionaries' files come from it.
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "effects/particles/eft_batches.h"
#include "effects/particles/eft_data_slots.h"
#include "effects/particles/eft_emitter.h"
#include "effects/system/eft_manager.h"
#include "effects/system/eft_res_sets.h"
#include "effects/system/effect_system.h"
#include "counted_slots.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/draw_verts.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "files/tex_dict.h"
#include "files/tex_model_bind.h"
#include "files/tex_slots.h"
#include "guest_test.h"
#include "render3d/model/model_instance.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/tex_packs.h"

extern "C" {
uint8_t texdict_arena[8u << 20] __attribute__((aligned(64)));
}

namespace {

constexpr uint32_t kHeapBytes = 8u << 20;
constexpr uint32_t kResources = 64;
constexpr uint32_t kSimFrames = 60;
constexpr uint32_t kEffectListWords = 4096;  // a list too small for many batches
constexpr uint32_t kEmittersPerSet = 256;

uint8_t sys_area[160u << 10] __attribute__((aligned(64)));
uint32_t effect_list[kEffectListWords];

}  // namespace

extern "C" {

// The pack banked and opened; the open's index.
int32_t texdict_open(const void* pack, uint32_t size) {
  if (FdbAdd("fpack/t.fpk", pack, size, 1) == nullptr) return -3;
  return FpackOpen("fpack/t.fpk", 0);
}

// Everything afresh over a heap of `heap_bytes` (at most 8 MiB; the heap's start clears it
// whole, so small inputs take a small one), a quarter of it the file bank, then the pack
// opened when there is one; the open's index, 0 without a pack.
int32_t texdict_setup(const void* pack, uint32_t size, uint32_t heap_bytes) {
  if (heap_bytes > kHeapBytes) heap_bytes = kHeapBytes;
  counted_heap_init(texdict_arena, heap_bytes);
  count_image_slots<0>();
  count_model_slots<3>();
  ImgSetVideoAllocator(SysVramAlloc, SysVramFree);
  SysVramReset();
  FpackTableInit(kFpackSlots);
  FdbInit(64);
  FdbSetMemory(nullptr, heap_bytes / 4);
  FileSetSource(kFileSourceDisc);  // the bank and the open pack answer first
  memset(&GameTexSlots, 0, sizeof GameTexSlots);
  TexSlotInit(kTexSlots);
  ResInit(kResources);
  return pack != nullptr ? texdict_open(pack, size) : 0;
}

uint32_t texdict_heap_used(void) { return HeapUsedBlocks(&MainHeap); }
int32_t texdict_image_blocks(uint32_t slot) { return slot < 6 ? CountedBlocks[slot] : -1; }

uint32_t texdict_slots_used(void) {
  uint32_t used = 0;
  for (uint32_t flag : GameTexSlots.used) used += flag;
  return used;
}

// ImgPrepare of every item with a texture (its picture into video memory).
void texdict_prepare(TexDict* dict, int32_t mode) {
  for (uint32_t i = 0; i < *dict->count; ++i) {
    if (dict->items[i].texture != nullptr) ImgPrepare(dict->items[i].texture, mode);
  }
}

void texdict_release_entry(ResEntry* entry) { ResRelease(entry); }

// DrawVerts (format 0-5) or DrawSetShadeModel (format -1, the mode in `count`) into the
// GU library's list over `list`; the words written.
uint32_t texdict_draw(uint32_t* list, uint32_t words, const void* vertices, int32_t format,
                      int32_t primitive, int32_t count) {
  ge_list_begin(gu_list(), list, words);
  if (format < 0) {
    DrawSetShadeModel(count);
  } else {
    DrawVerts(vertices, format, primitive, count);
  }
  return static_cast<uint32_t>(ge_list_size(gu_list()));
}

// The render-state cache's dirty mask, committed and pending shade words.
void texdict_shade_words(uint32_t* out) {
  out[0] = GameSysWork.rend_dirty;
  out[1] = GameSysWork.rend_committed[kRendShadeWord];
  out[2] = GameSysWork.rend_pending[kRendShadeWord];
}

// Instance `n` (0 or 1) of the GMO file loaded into a model, with its resource entry holding
// the file; eye and mouth -1. The instance, or 0 when the file does not load.
ModelInstance* texdict_instance(uint32_t n, const void* file, uint32_t size) {
  static ModelInstance instances[2];
  static ResEntry entries[2];
  ModelInstance& instance = instances[n & 1];
  ResEntry& entry = entries[n & 1];
  memset(&instance, 0, sizeof instance);
  memset(&entry, 0, sizeof entry);
  entry.file = const_cast<void*>(file);
  entry.size = size;
  instance.entry = &entry;
  instance.eye_texture = instance.mouth_texture = -1;
  instance.model = GmoCreate(nullptr);
  if (GmoLoad(instance.model, file, size, 0) != 1) return nullptr;
  return &instance;
}

// The image of the instance's model texture n (0 without one), or its references (refs 1).
uint32_t texdict_model_image(ModelInstance* instance, int32_t n, int32_t refs) {
  const GmoTexture* texture = GmoTextureEntry(instance->model, n);
  if (texture == nullptr || texture->image == nullptr) return 0;
  return refs != 0 ? static_cast<uint32_t>(texture->image->refs) : reinterpret_cast<uintptr_t>(texture->image);
}

void texdict_instance_release(ModelInstance* instance) { GmoRelease(instance->model); }

// The entries' addresses: the link keeps what the program's start reaches.
// The 2D layer's pack of the dictionary `name` on a fresh slot table: loaded and registered
// under `id`, each picture found and bound into `list`, then released. The pictures
// registered, -1 when the pack did not register, -2 when its slot stayed after the release.
int32_t texdict_ui2d_pack(const char* name, uint32_t id, uint32_t* list, uint32_t words) {
  memset(GameTexPacks, 0, sizeof GameTexPacks);
  TexBindForget();
  if (TexLoadAndRegister(name, id) < 0) return -1;
  const TexSlot* slot = TexFindSlot(static_cast<int32_t>(id), 0);
  const int32_t count = slot != nullptr ? slot->count : 0;
  ge_list_begin(gu_list(), list, words);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t image = static_cast<int32_t>(id << 16) | i;
    if (TexFindImage(image) != nullptr) TexBind(image);
  }
  TexBindForget();
  TexReleasePack(static_cast<int32_t>(id));
  return TexFindSlot(static_cast<int32_t>(id), 0) != nullptr ? -2 : count;
}

// The effect data set `name` through the resource cache, bound, its batches built with
// `specs` and freed, then released and the heap checked; the slot, or -1 when refused.
int32_t texdict_particles_run(const char* name, const EftBatchSpec* specs) {
  EftpsBatchesInit();
  ResEntry* entry = find_resource(name, kResParticles);
  if (entry == nullptr) return -1;
  EftDataSet* set = static_cast<EftDataSet*>(entry->data);
  const int32_t slot = EftDataLoad(set);
  if (slot >= 0) {
    EftpsBuildBatches(set, nullptr, specs, slot);
    EftpsFreeAllBatches();
  }
  ResRelease(entry);
  HeapCheck(&MainHeap);
  return slot;
}

// What the particle runs need beside the heap: the maths tables and the task ring.
void texdict_effects_setup(void) {
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
  TaskInit();
}

// After texdict_effects_setup: the effect system started, the set `name` loaded and bound,
// its batches built with `specs`, an emitter for each definition, 60 frames of the manager
// with its four passes drawn into a small list each, then the system stopped and the set
// released, the heap checked; the slot, or -1 when refused.
int32_t texdict_particles_sim(const char* name, const EftBatchSpec* specs) {
  EftSystemInit();
  ResEntry* entry = find_resource(name, kResParticles);
  const int32_t slot = entry != nullptr ? EftDataLoad(static_cast<EftDataSet*>(entry->data)) : -1;
  if (slot >= 0) {
    EftpsBuildBatches(static_cast<EftDataSet*>(entry->data), nullptr, specs, slot);
    const uint32_t defs = EftDataSlotGet(static_cast<uint32_t>(slot))->def_count;
    for (uint32_t d = 0; d < defs && d < kEmittersPerSet; ++d) EftpsEmitterCreate(d & 7, static_cast<uint32_t>(slot), d);
    GameSysWork.draw_enable = 0x28;
    for (uint32_t frame = 0; frame < kSimFrames; ++frame) {
      EftManagerTask(GameEffects.manager, kTaskStep);
      ge_list_begin(gu_list(), effect_list, kEffectListWords);
      for (uint32_t pass = 0; pass < 4; ++pass) EftManagerTask(GameEffects.manager, 0x10u << pass);
    }
  }
  EftSystemTerm();
  if (entry != nullptr) ResRelease(entry);
  HeapCheck(&MainHeap);
  return slot;
}

void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(texdict_setup),        reinterpret_cast<const void*>(texdict_heap_used),
      reinterpret_cast<const void*>(texdict_image_blocks), reinterpret_cast<const void*>(texdict_slots_used),
      reinterpret_cast<const void*>(texdict_prepare),      reinterpret_cast<const void*>(texdict_release_entry),
      reinterpret_cast<const void*>(TexDictLoadFile),      reinterpret_cast<const void*>(TexDictLoadEntry),
      reinterpret_cast<const void*>(TexDictLoad),          reinterpret_cast<const void*>(TexDictLast),
      reinterpret_cast<const void*>(TexDictFind),          reinterpret_cast<const void*>(TexDictEntry),
      reinterpret_cast<const void*>(TexDictFree),          reinterpret_cast<const void*>(TexCreateBlank),
      reinterpret_cast<const void*>(TexSlotTexture),       reinterpret_cast<const void*>(TexSlotPair),
      reinterpret_cast<const void*>(TexSlotAlloc),         reinterpret_cast<const void*>(texdict_draw),
      reinterpret_cast<const void*>(texdict_shade_words),  reinterpret_cast<const void*>(texdict_instance),
      reinterpret_cast<const void*>(texdict_model_image),  reinterpret_cast<const void*>(texdict_instance_release),
      reinterpret_cast<const void*>(ModelBindTextures),    reinterpret_cast<const void*>(ModelCopyTexIds),
      reinterpret_cast<const void*>(GmoTextureName),       reinterpret_cast<const void*>(texdict_ui2d_pack),
      reinterpret_cast<const void*>(texdict_open),
      reinterpret_cast<const void*>(find_resource),        reinterpret_cast<const void*>(EftDataLoad),
      reinterpret_cast<const void*>(EftDataSlotGroup),     reinterpret_cast<const void*>(EftResSetAcquire),
      reinterpret_cast<const void*>(EftResSetLoad),        reinterpret_cast<const void*>(EftResSetRelease),
      reinterpret_cast<const void*>(EftResDict),           reinterpret_cast<const void*>(EftResTexFind),
      reinterpret_cast<const void*>(EftResTexEntry),       reinterpret_cast<const void*>(EftResSetsClear),
      reinterpret_cast<const void*>(texdict_particles_run), reinterpret_cast<const void*>(texdict_effects_setup),
      reinterpret_cast<const void*>(texdict_particles_sim)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
