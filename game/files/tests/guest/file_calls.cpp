// Guest entry points that the file fuzzers and the pack benchmark call one at a time: each
// fuzz entry sets up the heap, bank and pack table afresh over a fixed arena, so that one call
// never depends on the one before.
#include "core/base/heap.h"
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

// The fuzz entries take a small part of the arena (the heap's start clears it all); the
// benchmark's set-ups the whole.
constexpr uint32_t kFuzzHeapBytes = 256u << 10;
constexpr uint32_t kFuzzBankBytes = 64u << 10;
// The sector-list entry's heap holds the list's copy beside the pack table, the bank's pool
// and a small bank, and no more: clearing the heap is most of the entry's time.
constexpr uint32_t kSectorListRoomBytes = 16u << 10;
constexpr uint32_t kSectorListBankBytes = 4u << 10;

void fresh_heap(uint32_t bytes = kFuzzHeapBytes, uint32_t bank = kFuzzBankBytes) {
  HeapInit(&MainHeap, fuzz_arena, bytes - 16);
  FpackTableInit(kFpackSlots);
  FdbInit(64);
  FdbSetMemory(nullptr, bank);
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
  fresh_heap(size + kSectorListRoomBytes, kSectorListBankBytes);
  SectorListLoad(image, size);
  int64_t position = 0;
  int32_t bytes = 0;
  const int found = SectorListFind(path, &position, &bytes);
  const uint32_t count = GameSectorList.count;
  SectorListClear();
  return found != 0 ? static_cast<int32_t>(count) : -1;
}

// The pack's checksum as the pack readers check it (a word of 0 is refused before the sum);
// when it matches, the pack is banked and opened and every member that a lookup finds is
// read. The open's index, or -2 when the checksum refused the image.
int32_t fuzz_open_pack(FpackHeader* image, uint32_t size) {
  const int32_t sum = FpackChecksum(image, size);
  if (image->checksum == 0 || sum < 0 || static_cast<uint32_t>(sum) != image->checksum) return -2;
  fresh_heap();
  FileSetSource(kFileSourceDisc);  // FileLoad refuses source 3; the bank answers first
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

// 32 packs of 768 entries in the pack table (owned here, flags 15); the last entry's name is
// "m767" in the last pack.
void bench_find_setup(void) {
  fresh_heap(sizeof fuzz_arena, kFuzzBankBytes);
  const uint32_t bytes = kFpackHeaderBytes + kFpackMaxEntries * kFpackEntryBytes;
  for (uint32_t p = 0; p < kFpackSlots; ++p) {
    auto* pack = static_cast<FpackHeader*>(HeapAlloc(&MainHeap, bytes));
    pack->count = kFpackMaxEntries;
    pack->total_size = bytes;
    pack->directory = reinterpret_cast<uintptr_t>(pack + 1);
    auto* entries = reinterpret_cast<FpackEntry*>(pack + 1);
    for (uint32_t e = 0; e < kFpackMaxEntries; ++e) {
      FpackEntry& entry = entries[e];
      for (char& c : entry.name) c = 0;
      entry.name[0] = p == kFpackSlots - 1 ? 'm' : 'n';
      entry.name[1] = static_cast<char>('0' + e / 100);
      entry.name[2] = static_cast<char>('0' + e / 10 % 10);
      entry.name[3] = static_cast<char>('0' + e % 10);
      entry.data = reinterpret_cast<uintptr_t>(pack);
    }
    GameFpacks.slots[p] = {kFpackOwnerOutside, pack, {}};
    ++GameFpacks.open_count;
  }
}

uint32_t bench_find(const char* path, uint32_t times) {
  uint32_t found = 0;
  for (uint32_t i = 0; i < times; ++i) found += FpackFindMember(path) != nullptr;
  return found;
}

// The pack image (its 700 members "rNNN.seq") banked and opened, and every member loaded
// into the resource cache.
int32_t bench_resources_setup(FpackHeader* image, uint32_t size) {
  fresh_heap(sizeof fuzz_arena, 1u << 20);
  FileSetSource(kFileSourceDisc);
  FdbAdd("fpack/r.fpk", image, size, 1);
  if (FpackOpen("fpack/r.fpk", 0) <= 0) return -1;
  ResInit(700);
  char name[16] = "r000.seq";
  for (uint32_t i = 0; i < 700; ++i) {
    name[1] = static_cast<char>('0' + i / 100);
    name[2] = static_cast<char>('0' + i / 10 % 10);
    name[3] = static_cast<char>('0' + i % 10);
    if (find_resource(name, 0) == nullptr) return -2;
  }
  return static_cast<int32_t>(ResCount());
}

uint32_t bench_resources(const char* name, uint32_t times) {
  uint32_t found = 0;
  for (uint32_t i = 0; i < times; ++i) found += find_resource(name, 0) != nullptr;
  return found;
}

// The entries' addresses: the link keeps what the program's start reaches.
void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(fuzz_expand),          reinterpret_cast<const void*>(fuzz_sector_list),
      reinterpret_cast<const void*>(fuzz_open_pack),       reinterpret_cast<const void*>(fuzz_par_chunk),
      reinterpret_cast<const void*>(bench_find_setup),     reinterpret_cast<const void*>(bench_find),
      reinterpret_cast<const void*>(bench_resources_setup), reinterpret_cast<const void*>(bench_resources)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}  // extern "C"
