/*
 * Holds copies of files in one memory area, each found by the tail of its path, and keeps a queue
 * of requests for files. FdbInit makes the entry pool and FdbSetMemory supplies the area; both
 * must come before FdbAdd, which appends at the mark GameFdb.used. Releasing an entry frees its
 * record but not its bytes, which come back when FdbCompact slides the remaining entries down. The
 * request queue has its own pool and list, and FdbRequest looks there first and then in the bank.
 * A null pool means that the bank or the queue is not set up, and lookups then find nothing.
 */
#include "files/file_bank.h"

#include "core/base/pin.h"
#include "sdk/fatal.h"
#include "sdk/string.h"
#include "sdk/thread.h"

GAME_PIN(FDB_STATE) FdbState GameFdb;
GAME_PIN(FDB_REQUESTS) FdbRequestQueue GameFdbRequests;
GAME_PIN(FDB_SERVICE) uint32_t GameFdbService[5];

namespace {

constexpr uint32_t kFdbSizeRound = 32;
constexpr uint32_t kRequestKindQueued = 2;
constexpr uint32_t kServiceReset[5] = {0, 0, 20, 0, 0};
constexpr uint32_t kRequestMaskBits = 0xFFFFFF;

FdbEntry* entry_of(ListLink* link) { return static_cast<FdbEntry*>(link->owner); }

// The bytes stay counted in GameFdb.used until a compaction. The link must leave the ring before
// the entry returns to the pool, which may hand it out again.
void release_entry(FdbEntry* entry) {
  --GameFdb.count;
  entry->tag = 0;
  entry->name[0] = '\0';
  entry->offset = 0;
  ListUnlink(&entry->link);
  ItemPoolPut(GameFdb.pool, entry);
}

FdbRequestEntry* find_request(const char* path) {
  if (GameFdbRequests.pool == nullptr) return nullptr;
  const char* name = NameTail(path, kFdbRequestNameChars);
  for (ListLink* l = GameFdbRequests.list.next; l != &GameFdbRequests.list; l = l->next) {
    FdbRequestEntry* request = static_cast<FdbRequestEntry*>(l->owner);
    if (strcmp(request->name, name) == 0) return request;
  }
  return nullptr;
}

void release_request(FdbRequestEntry* request) {
  --GameFdbRequests.count;
  ListUnlink(&request->link);
  ItemPoolPut(GameFdbRequests.pool, request);
}

}  // namespace

extern "C" {

void FdbInit(uint32_t entries) {
  GameFdb.count = 0;
  GameFdb.max = static_cast<int16_t>(entries);
  GameFdb.used = 0;
  GameFdb.default_tag = 0;
  GameFdb.high_water = 0;
  ListInit(&GameFdb.list);
  GameFdb.pool = HeapPoolCreate(entries, sizeof(FdbEntry));
}

// A null area is taken from the top of the main heap. Setting the area only resets the byte mark;
// entries already listed are not touched.
void FdbSetMemory(void* area, uint32_t size) {
  if (area == nullptr) area = HeapAllocTop(&MainHeap, size);
  if (area == nullptr) sdk_fatal_message("file bank: no room for %u bytes", size);
  GameFdb.base = static_cast<uint8_t*>(area);
  GameFdb.capacity = size;
  GameFdb.used = 0;
}

void FdbFreeMemory(void) {
  if (GameFdb.base != nullptr) HeapFree(&MainHeap, GameFdb.base);
  GameFdb.base = nullptr;
  GameFdb.capacity = 0;
  GameFdb.used = 0;
}

void FdbTerm(void) {
  if (GameFdb.pool != nullptr) HeapFree(&MainHeap, GameFdb.pool);
  GameFdb.pool = nullptr;
  GameFdb.count = 0;
  GameFdb.max = 0;
  ListInit(&GameFdb.list);
}

FdbEntry* FdbAdd(const char* path, const void* image, uint32_t size, uint32_t tag) {
  if (GameFdb.pool == nullptr) return nullptr;
  // Rounded up to 32 in 64 bits, so 33 bytes take 64 and a size near the 32-bit limit cannot wrap
  // round to a small one.
  const uint64_t rounded = (uint64_t{size} + kFdbSizeRound - 1) / kFdbSizeRound * kFdbSizeRound;
  // Both tests are strict: with a maximum of 16 the bank takes 15 entries, and the area is never
  // filled to its last byte.
  if (GameFdb.count + 1 >= GameFdb.max || GameFdb.used + rounded >= GameFdb.capacity) {
    return nullptr;
  }
  FdbEntry* entry = static_cast<FdbEntry*>(ItemPoolGet(GameFdb.pool));
  if (entry == nullptr) return nullptr;
  // Written back and invalidated around the copy, so that memory holds it for readers that
  // do not go through the cache.
  sceKernelDcacheWritebackInvalidateAll();
  memcpy(GameFdb.base + GameFdb.used, image, size);
  sceKernelDcacheWritebackInvalidateAll();
  ListAppend(&GameFdb.list, &entry->link, entry);
  NameStore(entry->name, path, kFdbNameChars);
  entry->offset = GameFdb.used;
  // The rounded size is what FdbSize reports and FdbRead copies, so a 33-byte file reads back as
  // 64 bytes; a buffer must be sized by FdbSize, not by the file's own length.
  entry->size = static_cast<uint32_t>(rounded);
  entry->tag = tag;
  entry->reserved = 0;
  ++GameFdb.count;
  GameFdb.used += static_cast<uint32_t>(rounded);
  if (GameFdb.used > GameFdb.high_water) GameFdb.high_water = GameFdb.used;
  return entry;
}

FdbEntry* FdbAddDefault(const char* path, const void* image, uint32_t size) {
  if (GameFdb.default_tag == 0) return nullptr;
  return FdbAdd(path, image, size, GameFdb.default_tag);
}

// Paths that agree in their last kFdbNameChars characters are the same file here. Entries are
// appended at the end, so of two equal names the older one is found.
FdbEntry* FdbFind(const char* path) {
  if (GameFdb.pool == nullptr) return nullptr;
  const char* name = NameTail(path, kFdbNameChars);
  for (ListLink* l = GameFdb.list.next; l != &GameFdb.list; l = l->next) {
    if (strcmp(entry_of(l)->name, name) == 0) return entry_of(l);
  }
  return nullptr;
}

uint32_t FdbSize(const char* path) {
  const FdbEntry* entry = FdbFind(path);
  return entry != nullptr ? entry->size : 0;
}

int FdbMissing(const char* path) { return FdbFind(path) == nullptr ? 1 : 0; }

uint32_t FdbRead(const char* path, void* buffer) {
  const FdbEntry* entry = FdbFind(path);
  if (entry == nullptr) return 0;
  memcpy(buffer, GameFdb.base + entry->offset, entry->size);
  return entry->size;
}

uint32_t FdbReadAt(const char* path, void* buffer, uint32_t offset, uint32_t size) {
  const FdbEntry* entry = FdbFind(path);
  if (entry == nullptr || offset >= entry->size) return 0;
  // A read that runs past the end is cut: offset 48 in a 64-byte entry gives at most 16 bytes.
  if (size > entry->size - offset) size = entry->size - offset;
  memcpy(buffer, GameFdb.base + entry->offset + offset, size);
  return size;
}

uint32_t FdbRelease(uint32_t include, uint32_t exclude) {
  if (GameFdb.pool == nullptr) return 0;
  uint32_t released = 0;
  for (ListLink* l = GameFdb.list.next; l != &GameFdb.list;) {
    // Fetched first because a released link points to itself, which would keep the walk from ever
    // reaching the head.
    ListLink* next = l->next;
    FdbEntry* entry = entry_of(l);
    // Include 0 matches every tag, and exclude wins over include: with include 1 and exclude 2,
    // tag 1 is released and tag 3 stays.
    if ((include == 0 || (include & entry->tag) != 0) && (exclude & entry->tag) == 0) {
      release_entry(entry);
      ++released;
    }
    l = next;
  }
  return released;
}

void FdbReleaseAll(void) {
  FdbRelease(0, 0);
  if (GameFdb.count != 0) sdk_fatal_message("file bank: %d entries left", GameFdb.count);
}

// Entries move down in offset order, each at most once; memmove does in place what a
// temporary block would.
void FdbCompact(void) {
  GameFdb.used = 0;
  for (;;) {
    FdbEntry* lowest = nullptr;
    for (ListLink* l = GameFdb.list.next; l != &GameFdb.list; l = l->next) {
      FdbEntry* entry = entry_of(l);
      if ((entry->tag & kFdbCompactMark) != 0 || entry->offset >= GameFdb.capacity) continue;
      if (lowest == nullptr || entry->offset < lowest->offset) lowest = entry;
    }
    if (lowest == nullptr) break;
    lowest->tag |= kFdbCompactMark;
    if (lowest->offset != GameFdb.used) {
      memmove(GameFdb.base + GameFdb.used, GameFdb.base + lowest->offset, lowest->size);
      lowest->offset = GameFdb.used;
    }
    GameFdb.used += lowest->size;
  }
  // The marks must go, or the next compaction would pass over these entries and count their bytes
  // as free.
  for (ListLink* l = GameFdb.list.next; l != &GameFdb.list; l = l->next) {
    entry_of(l)->tag &= ~kFdbCompactMark;
  }
}

uint32_t FdbFreeBytes(void) { return GameFdb.capacity - GameFdb.used; }
uint32_t FdbCapacity(void) { return GameFdb.capacity; }
FdbState* FdbStats(void) { return &GameFdb; }

void FdbRequestInit(uint32_t entries) {
  GameFdbRequests.count = 0;
  GameFdbRequests.max = static_cast<int16_t>(entries);
  ListInit(&GameFdbRequests.list);
  GameFdbRequests.pool = HeapPoolCreate(entries, sizeof(FdbRequestEntry));
  memcpy(GameFdbService, kServiceReset, sizeof GameFdbService);
}

// Returns -1 while there is no answer. A finished request gives its result once and is then
// released, so asking again starts anew. A file already in the bank gives its size without being
// queued.
int32_t FdbRequest(const char* path, uint32_t mask) {
  FdbRequestEntry* request = find_request(path);
  if (request != nullptr) {
    if ((request->flags & (kFdbRequestFinished | kFdbRequestBusy)) != kFdbRequestFinished) {
      return -1;
    }
    const int32_t result = request->result;
    release_request(request);
    return result;
  }
  const FdbEntry* held = FdbFind(path);
  if (held != nullptr) return static_cast<int32_t>(held->size);
  if (GameFdbRequests.pool == nullptr) return -1;
  request = static_cast<FdbRequestEntry*>(ItemPoolGet(GameFdbRequests.pool));
  if (request == nullptr) return -1;  // a full queue queues nothing
  memset(request, 0, sizeof *request);
  request->flags = kFdbRequestQueued;
  request->kind = kRequestKindQueued;
  request->mask = mask;
  NameStore(request->name, path, kFdbRequestNameChars);
  ListAppend(&GameFdbRequests.list, &request->link, request);
  ++GameFdbRequests.count;
  return -1;
}

uint32_t FdbRequestCountPending(void) { return FdbRequestCountMask(0); }

// Mask 0 counts every unfinished request.
uint32_t FdbRequestCountMask(uint32_t mask) {
  if (GameFdbRequests.pool == nullptr) return 0;
  uint32_t pending = 0;
  for (ListLink* l = GameFdbRequests.list.next; l != &GameFdbRequests.list; l = l->next) {
    const FdbRequestEntry* request = static_cast<const FdbRequestEntry*>(l->owner);
    if ((request->flags & kFdbRequestFinished) != 0) continue;
    if (mask == 0 || (request->mask & mask & kRequestMaskBits) != 0) ++pending;
  }
  return pending;
}

void FdbRequestReleaseAll(void) {
  if (GameFdbRequests.pool == nullptr) return;
  // Each release unlinks the first node, so the head's next moves on until the ring is empty; busy
  // requests are dropped as well.
  while (GameFdbRequests.list.next != &GameFdbRequests.list) {
    release_request(static_cast<FdbRequestEntry*>(GameFdbRequests.list.next->owner));
  }
  if (GameFdbRequests.count != 0) {
    sdk_fatal_message("file bank: %d requests left", GameFdbRequests.count);
  }
}

// Nothing marks a request finished: a queued request stays pending until it is dropped.
void FdbServiceFrame(void) {}

}  // extern "C"
