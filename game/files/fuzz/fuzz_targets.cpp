// Guest entry points of the file fuzzers: each sets up the heap, bank and pack table afresh
// over a fixed arena, so that one call never depends on the one before.
#include "core/heap.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack.h"
#include "files/fpack_expand.h"
#include "files/res_cache.h"
#include "guest_test.h"

extern "C" {
uint8_t fuzz_arena[4u << 20] __attribute__((aligned(64)));
}

namespace {

void fresh_heap() {
  HeapInit(&MainHeap, fuzz_arena, sizeof fuzz_arena - 16);
  FpackTableInit(kFpackSlots);
  FdbInit(64);
  FdbSetMemory(nullptr, 0x100000);
  FileSetSource(kFileSourceNone);
}

}  // namespace

extern "C" {

uint32_t fuzz_expand(uint8_t* out, const uint8_t* stored, uint32_t stored_size,
                     uint32_t unpacked_size) {
  return FpackDecompress(out, stored, stored_size, unpacked_size);
}

// 1 and the entry's sector when the list holds `path`, else 0.
int32_t fuzz_sector_list(const void* image, uint32_t size, const char* path) {
  fresh_heap();
  SectorListLoad(image, size);
  int64_t position = 0;
  int32_t bytes = 0;
  const int found = SectorListFind(path, &position, &bytes);
  const uint32_t count = GameSectorList.count;
  SectorListClear();
  return found != 0 ? static_cast<int32_t>(count) : -1;
}

// The pack's checksum; when it matches, the pack is banked and opened and every member that
// a lookup finds is read. The open's index, or -2 when the checksum refused the image.
int32_t fuzz_open_pack(FpackHeader* image, uint32_t size) {
  const int32_t sum = FpackChecksum(image, size);
  if (sum < 0 || static_cast<uint32_t>(sum) != image->checksum) return -2;
  fresh_heap();
  if (FdbAdd("fpack/f.fpk", image, size, 1) == nullptr) return -3;
  const int index = FpackOpen("fpack/f.fpk", 0);
  if (index <= 0) return index;
  const FpackHeader* open = GameFpacks.slots[index - 1].pack;
  const FpackEntry* entries = reinterpret_cast<const FpackEntry*>(open->directory);
  for (uint32_t i = 0; i < open->count; ++i) {
    char name[kFpackNameBytes + 1];
    for (uint32_t c = 0; c < kFpackNameBytes; ++c) name[c] = entries[i].name[c];
    name[kFpackNameBytes] = '\0';
    const uint32_t size_found = FpackMemberSize(name);
    if (size_found != 0 && size_found < (1u << 20)) {
      void* buffer = HeapAlloc(&MainHeap, size_found);
      if (buffer != nullptr) {
        FpackReadMember(name, buffer);
        HeapFree(&MainHeap, buffer);
      }
    }
  }
  FpackClose(-1);
  return index;
}

int32_t fuzz_par_chunk(const void* par, uint32_t size, const char* wanted) {
  const uint8_t* chunk = static_cast<const uint8_t*>(ResParChunk(par, size, wanted));
  return chunk != nullptr ? static_cast<int32_t>(chunk - static_cast<const uint8_t*>(par)) : -1;
}

void test_main(void) {}

}  // extern "C"
