// Guest entry points that the texture dictionary tests, fuzzer and benchmark call one at a
// time: a fresh heap, slot table and resource cache over a fixed arena, with the test's pack
// banked and open, so the dictionaries' files come from it.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "counted_slots.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/draw_verts.h"
#include "files/fpack.h"
#include "files/res_cache.h"
#include "files/tex_dict.h"
#include "files/tex_slots.h"
#include "guest_test.h"
#include "sdk/gu.h"
#include "sdk/string.h"

extern "C" {
uint8_t texdict_arena[8u << 20] __attribute__((aligned(64)));
}

namespace {

constexpr uint32_t kHeapBytes = 8u << 20;
constexpr uint32_t kBankBytes = 2u << 20;
constexpr uint32_t kResources = 64;

}  // namespace

extern "C" {

// Everything afresh, then the pack banked and opened; the open's index.
int32_t texdict_setup(const void* pack, uint32_t size) {
  counted_heap_init(texdict_arena, kHeapBytes);
  count_image_slots<0>();
  ImgSetVideoAllocator(SysVramAlloc, SysVramFree);
  SysVramReset();
  FpackTableInit(kFpackSlots);
  FdbInit(64);
  FdbSetMemory(nullptr, kBankBytes);
  FileSetSource(kFileSourceDisc);  // the bank and the open pack answer first
  memset(&GameTexSlots, 0, sizeof GameTexSlots);
  TexSlotInit(kTexSlots);
  ResInit(kResources);
  if (FdbAdd("fpack/t.fpk", pack, size, 1) == nullptr) return -3;
  return FpackOpen("fpack/t.fpk", 0);
}

uint32_t texdict_heap_used(void) { return HeapUsedBlocks(&MainHeap); }
int32_t texdict_image_blocks(uint32_t slot) { return slot < 3 ? CountedBlocks[slot] : -1; }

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

// The entries' addresses: the link keeps what the program's start reaches.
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
      reinterpret_cast<const void*>(texdict_shade_words)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
