// The resource slots: opening an image into a slot (its chunks located and counted within the
// image's size), the body, banks, users and closing.
#include "sound/zqv/zqvres.h"

#include "sdk/fatal.h"
#include "sdk/format.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sound/zqv/zqvpsp.h"

namespace {

// Keeps the table of opened sound resources. zqvResOpen takes a slot from the free list, records
// where the image's chunks lie and puts the slot on the open list; zqvResClose stops its sounds,
// waits for the reference count to reach zero and gives it back. Images and memory bodies are used
// in place, not copied, so they must stay valid until the close. Calls that take an id get their
// slot from zqvResLookup, which returns null unless it is open. Holders bracket their use with
// zqvResUseBegin and zqvResUseEnd.
constexpr char kSource[] = "zqvres.cpp";
constexpr char kMagic[4] = {'Z', 'Q', 'V', 'D'};
// A user that never lets go: rounds of 1 ms that free nothing before the game stops.
constexpr int kSyncRounds = 1000;

// open and free are the heads of circular lists and not slots themselves, so a walk ends on
// meeting the head again. A slot begins with its link, which is why a link pointer can be cast to
// a slot.
struct ResState {
  uint32_t initialised;
  ZqvResSlot* slots;
  int32_t count;
  ZqvSlotLink open;
  ZqvSlotLink free;
};

ResState res;

uint32_t word_at(const void* at) {
  uint32_t value;
  memcpy(&value, at, sizeof value);
  return value;
}

// A chunk's data and its entry count (word 1), the count limited to the entries that fit.
const uint8_t* chunk(const ZqvResSlot* s, const char* tag, uint32_t entry_bytes, int32_t* count,
                     uint32_t* size_out = nullptr) {
  uint32_t size = 0;
  const uint8_t* data = zqvResFindChunk(s->image, s->size, tag, &size);
  *count = 0;
  if (size_out != nullptr) *size_out = size;
  if (data == nullptr || size < 8 || (reinterpret_cast<uintptr_t>(data) & 3) != 0) return nullptr;
  const int32_t stated = static_cast<int32_t>(word_at(data + 4));
  // With 40 bytes and 8-byte entries, fit is 4, so a stated count of 10 becomes 4 and a negative
  // one 0. An entry size of 0 always yields a count of 0, and the caller gets just the pointer.
  const uint32_t fit = entry_bytes != 0 ? (size - 8) / entry_bytes : 0;
  *count = stated <= 0 ? 0 : static_cast<uint32_t>(stated) < fit ? stated : static_cast<int32_t>(fit);
  return data;
}

void locate_chunks(ZqvResSlot* s) {
  s->rgnd = chunk(s, "RGND", 8, &s->rgnd_count);
  s->wave = chunk(s, "WAVE", sizeof(ZqvWaveRecord), &s->wave_count);
  s->wmrk = chunk(s, "WMRK", 8, &s->wmrk_count);
  int32_t unused;
  s->wsur = chunk(s, "WSUR", 0, &unused);
  s->seqd = chunk(s, "SEQD", 4, &s->seqd_count);
  uint32_t name_size = 0;
  s->names = chunk(s, "NAME", sizeof(ZqvNameEntry), &s->name_count, &name_size);
  if (s->names != nullptr) {
    const uint32_t flags = word_at(s->names);
    s->names_own_attrs = flags & 1;
    s->names_end = s->names + name_size;
    // The shared block, present when bit 1 of the flags is set, starts right after the entry table
    // and must begin inside the chunk.
    const uint32_t shared = 8 + static_cast<uint32_t>(s->name_count) * sizeof(ZqvNameEntry);
    s->names_shared = (flags & 2) != 0 && shared < name_size ? s->names + shared : nullptr;
  }
  s->adsr = chunk(s, "ADSR", 4, &s->adsr_count);
  s->buss = chunk(s, "BUSS", 0, &s->buss_count);
  s->busp = chunk(s, "BUSP", 0, &s->busp_count);
  s->conf = chunk(s, "CONF", 8, &s->conf_count);
  s->tune = chunk(s, "TUNE", sizeof(ZqvTuneTable), &s->tune_count);
}

void fill_slot(ZqvResSlot* s, const uint8_t* image, uint32_t size) {
  const ZqvSlotLink link = s->link;
  memset(s, 0, sizeof *s);
  s->link = link;
  s->link.state = 1;
  s->image = image;
  s->size = size;
  // Needs image and size set above, as does locate_chunks(). The name is null when its offset is
  // zero or its text has no end within the image.
  s->name = zqvResTextAt(s, word_at(image + 4), image + size);
  locate_chunks(s);
  // Each bank starts out as the slot's own id, so a resource refers to itself until zqvResSetBank
  // changes it.
  for (int16_t& bank : s->banks) bank = static_cast<int16_t>(s->link.index);
  s->category = -1;
}

}  // namespace

extern "C" {

int zqvResInit(const char* text) {
  if (res.initialised != 0) return 1;
  res = {};
  zqvConfGetInt(text, "zqv-res-nslot", &res.count, 64);
  // A table of no slots is allowed: opening then fails for want of one, and the null array is not
  // an error.
  if (res.count < 0) res.count = 0;
  zqvSlotListMake(&res.open);
  zqvSlotListMake(&res.free);
  res.slots = static_cast<ZqvResSlot*>(zqvMemAllocArray(static_cast<uint32_t>(res.count), sizeof(ZqvResSlot), 1));
  if (res.slots == nullptr && res.count > 0) {
    ZQV_ERROR(kSource, "failed to allocate resource slot\n");
    res = {};
    return 0;
  }
  zqvSlotListInit(&res.free, res.slots, res.count, sizeof(ZqvResSlot));
  zqvResTuneReset();
  res.initialised = 1;
  return 1;
}

void zqvResTerm(void) {
  if (res.initialised == 0) return;
  zqvMemFree(res.slots);
  res = {};
  zqvResTuneReset();
}

ZqvResSlot* zqvResLookup(int id, const char* operation) {
  // Bit 0 of state is set from fill_slot() until the close, so the id of a closed slot is refused.
  // A null operation asks without a warning.
  if (res.slots != nullptr && id >= 0 && id < res.count && (res.slots[id].link.state & 1) != 0)
    return &res.slots[id];
  if (operation != nullptr) ZQV_WARNING(kSource, "zqvRes%s unknown ID (%d)\n", operation, id);
  return nullptr;
}

const void* zqvResCheckImage(const void* image) {
  return image != nullptr && memcmp(image, kMagic, sizeof kMagic) == 0 ? image : nullptr;
}

const uint8_t* zqvResFindChunk(const void* image, uint32_t length, const char* tag,
                               uint32_t* size_out) {
  if (size_out != nullptr) *size_out = 0;
  if (image == nullptr || length < kZqvResHeaderBytes) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(image);
  const uint32_t header = word_at(bytes + 8);
  const uint64_t end = header < length ? header : length;
  // 64-bit sums: a size near 2^32 ends the walk instead of wrapping back onto itself.
  for (uint64_t offset = kZqvResHeaderBytes; offset + 8 <= end;) {
    const uint32_t size = word_at(bytes + offset + 4);
    // Tag and size take 8 bytes: a chunk at 32 of size 24 has its data at 40 and the next chunk at
    // 64. One that overruns the end stops the search, even if its tag matches.
    const uint64_t next = offset + 8 + size;
    if (next > end) return nullptr;
    if (memcmp(bytes + offset, tag, 4) == 0) {
      if (size_out != nullptr) *size_out = size;
      return bytes + offset + 8;
    }
    offset = next;
  }
  return nullptr;
}

// out must have room for every open slot, up to zqvResGetSlotCount() entries.
int zqvResListOpen(ZqvResSlot** out) {
  int count = 0;
  for (ZqvSlotLink* link = res.open.next; link != &res.open; link = link->next)
    out[count++] = reinterpret_cast<ZqvResSlot*>(link);
  return count;
}

// after must still be open: a closed slot's link belongs to the free list, and the walk would go
// on there.
ZqvResSlot* zqvResNextOpen(const ZqvResSlot* after) {
  const ZqvSlotLink* link = after != nullptr ? after->link.next : res.open.next;
  return link != &res.open ? reinterpret_cast<ZqvResSlot*>(const_cast<ZqvSlotLink*>(link)) : nullptr;
}

const uint8_t* zqvResRecordAt(const ZqvResSlot* slot, uint32_t offset, uint32_t length) {
  if (offset == 0 || (offset & 3) != 0) return nullptr;
  // The 64-bit sum matters near the top: 0xFFFFFFFC + 8 would wrap to 4 in 32 bits and pass.
  if (static_cast<uint64_t>(offset) + length > slot->size) return nullptr;
  return slot->image + offset;
}

const char* zqvResTextAt(const ZqvResSlot* slot, uint32_t offset, const uint8_t* limit) {
  const uint8_t* end = slot->image + slot->size;
  if (limit == nullptr || limit > end) limit = end;
  if (offset == 0 || offset >= static_cast<uint32_t>(limit - slot->image)) return nullptr;
  const char* text = reinterpret_cast<const char*>(slot->image + offset);
  const size_t room = static_cast<size_t>(limit - slot->image) - offset;
  // The terminator must lie before the limit, so strnlen reaching room means text that runs on,
  // and it is refused.
  return strnlen(text, room) < room ? text : nullptr;
}

int zqvResOpen(const void* image, uint32_t size) {
  if ((reinterpret_cast<uintptr_t>(image) & 15) != 0) {
    ZQV_ERROR(kSource, "resource alignment error (%X)\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(image)));
    return -1;
  }
  if (size < kZqvResHeaderBytes || zqvResCheckImage(image) == nullptr) {
    ZQV_ERROR(kSource, "invalid resource data (%X)\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(image)));
    return -1;
  }
  ZqvSlotLink* link = zqvSlotTakeFirst(&res.free);
  if (link == nullptr) {
    ZQV_WARNING(kSource, "empty resource slot\n");
    return -1;
  }
  auto* s = reinterpret_cast<ZqvResSlot*>(link);
  // Filled before it joins the open list, so a walk of that list doesn't meet a half-made slot.
  fill_slot(s, static_cast<const uint8_t*>(image), size);
  zqvPspLock();
  zqvSlotAppend(&res.open, &s->link);
  zqvResTuneOpened(s);
  zqvPspUnlock();
  const uint32_t header = word_at(s->image + 8);
  // The top bit of word 3 marks a body stored right behind the header; without it the caller
  // attaches one later.
  if ((word_at(s->image + 12) & 0x80000000u) != 0 && header <= size)
    zqvResAttachBody(s->link.index, s->image + header);
  if (s->tune != nullptr && ZqvLayers.sound_retune != nullptr) ZqvLayers.sound_retune();
  return s->link.index;
}

int zqvResAttachBody(int id, const void* memory) {
  ZqvResSlot* s = zqvResLookup(id, "AttachBody");
  if (s == nullptr) return 0;
  s->body.source.kind = kZqvSourceMemory;
  s->body.source.file_offset = 0;
  s->body.source.base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(memory));
  // The sound hardware reads memory, not the CPU's cache, so samples just written by the CPU have
  // to be flushed out.
  sceKernelDcacheWritebackInvalidateAll();
  return 1;
}

int zqvResAttachBodyFile(int id, const char* path, int32_t file_offset) {
  ZqvResSlot* s = zqvResLookup(id, "AttachBodyFile");
  if (s == nullptr) return 0;
  s->body.source.kind = kZqvSourceFile;
  s->body.source.file_offset = file_offset;
  zqvStrCopy(s->body.path, path != nullptr ? path : "", kZqvResPathChars);
  // Points to the slot's own copy, so the caller's string may go away; at3_start() turns the word
  // back into a path.
  s->body.source.base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s->body.path));
  return 1;
}

void zqvResClose(int id) {
  ZqvResSlot* s = zqvResLookup(id, "Close");
  if (s == nullptr) return;
  // Must come first: from here zqvResUseBegin refuses new holders, so the wait below can finish.
  // The lock is taken after the wait, because zqvResUseEnd needs it to lower the count.
  s->closing = 1;
  if (ZqvLayers.sound_stop_resource != nullptr) ZqvLayers.sound_stop_resource(id);
  zqvResSyncUse(id, 1);
  zqvPspLock();
  s->link.state = 0;
  zqvSlotUnlink(&s->link);
  zqvSlotAppend(&res.free, &s->link);
  zqvResTuneClosed(s);
  zqvPspUnlock();
  if (s->tune != nullptr && ZqvLayers.sound_retune != nullptr) ZqvLayers.sound_retune();
}

void zqvResCloseAll(void) {
  while (res.open.next != &res.open) zqvResClose(res.open.next->index);
}

const void* zqvResGetHeader(int id) {
  const ZqvResSlot* s = zqvResLookup(id, "GetHeader");
  return s != nullptr ? s->image : nullptr;
}

const void* zqvResGetBody(int id, int* is_file) {
  if (is_file != nullptr) *is_file = 0;
  const ZqvResSlot* s = zqvResLookup(id, "GetBody");
  if (s == nullptr) return nullptr;
  if (is_file != nullptr) *is_file = s->body.source.kind == kZqvSourceFile ? 1 : 0;
  // For a file body the pointer returned is the path, which is_file tells apart; kind 0 means that
  // no body is attached yet.
  return s->body.source.kind == 0 ? nullptr : reinterpret_cast<const void*>(static_cast<uintptr_t>(s->body.source.base));
}

const char* zqvResGetResName(int id) {
  const ZqvResSlot* s = zqvResLookup(id, "GetResName");
  return s != nullptr ? s->name : "";
}

int zqvResSetBank(int id, int bank, int value) {
  ZqvResSlot* s = zqvResLookup(id, "SetBank");
  if (s == nullptr) return 0;
  if (bank < 0 || bank > 3) {
    ZQV_ERROR(kSource, "out of bank index (%d)\n", bank);
    return 0;
  }
  s->banks[bank] = static_cast<int16_t>(value);
  return 1;
}

int zqvResGetBank(int id, int bank) {
  const ZqvResSlot* s = zqvResLookup(id, "GetBank");
  if (s == nullptr) return -1;
  if (bank < 0 || bank > 3) {
    ZQV_ERROR(kSource, "out of bank index (%d)\n", bank);
    return -1;
  }
  return s->banks[bank];
}

int16_t* zqvResGetBankPtr(int id) {
  ZqvResSlot* s = zqvResLookup(id, "GetBankPtr");
  return s != nullptr ? s->banks : nullptr;
}

uint32_t zqvResSetUserData(int id, uint32_t word) {
  ZqvResSlot* s = zqvResLookup(id, "SetUserData");
  if (s == nullptr) return 0;
  s->user_data = word;
  return word;
}

uint32_t zqvResGetUserData(int id) {
  const ZqvResSlot* s = zqvResLookup(id, "GetUserData");
  return s != nullptr ? s->user_data : 0;
}

// The first match in list order wins when names repeat; no match returns 0.
int zqvResFindName(const char* name) {
  if (name == nullptr) return 0;
  for (ZqvSlotLink* link = res.open.next; link != &res.open; link = link->next) {
    const auto* s = reinterpret_cast<const ZqvResSlot*>(link);
    if (s->name != nullptr && strcmp(s->name, name) == 0) return s->link.index;
  }
  return 0;
}

int zqvResFindNameFormat(const char* format, ...) {
  char name[256];
  va_list args;
  va_start(args, format);
  // Longer results are cut to 255 characters and then matched as cut.
  vsnprintf(name, sizeof name, format, args);
  va_end(args);
  return zqvResFindName(name);
}

const void* zqvResOfsToData(int id, uint32_t offset) {
  const ZqvResSlot* s = zqvResLookup(id, "OfsToData");
  // Tests the first byte only, so a reader must bound the length itself; zqvResRecordAt checks
  // both.
  if (s == nullptr || offset == 0 || offset >= s->size) return nullptr;
  return s->image + offset;
}

// Each call that returns 1 needs one zqvResUseEnd, or a later close waits in vain and stops the
// game.
int zqvResUseBegin(int id) {
  zqvPspLock();
  ZqvResSlot* s = zqvResLookup(id, nullptr);
  const int held = s != nullptr && s->closing == 0 ? 1 : 0;
  if (held != 0) ++s->references;
  zqvPspUnlock();
  return held;
}

void zqvResUseEnd(int id) {
  zqvPspLock();
  ZqvResSlot* s = zqvResLookup(id, nullptr);
  if (s != nullptr && s->references > 0) --s->references;
  zqvPspUnlock();
}

int zqvResSyncUse(int id, int wait) {
  const ZqvResSlot* s = zqvResLookup(id, "SyncUse");
  if (s == nullptr) return 0;
  if (wait != 0) {
    // Each update lets the layers drop what they hold; a round that frees nothing lets the
    // clock move on before the next.
    for (int idle = 0; s->references > 0;) {
      const int32_t before = s->references;
      zqvSysUpdate(0.0f);
      if (s->references < before) continue;
      // idle is not reset by progress, so it counts all the rounds that freed nothing: 1000 of
      // them, about a second of sleeping, end the wait.
      if (++idle >= kSyncRounds) sdk_fatal_message("sound resource %d is never released", id);
      sceKernelDelayThread(1000);
    }
  }
  return s->references > 0 ? 1 : 0;
}

int zqvResGetRefCount(int id) {
  const ZqvResSlot* s = zqvResLookup(id, "GetRefCount");
  return s != nullptr ? s->references : 0;
}

int zqvResIsClosing(int id) {
  const ZqvResSlot* s = zqvResLookup(id, "IsClosing");
  return s != nullptr ? s->closing : 0;
}

int zqvResSetCategory(int id, int category) {
  ZqvResSlot* s = zqvResLookup(id, "SetCategory");
  if (s == nullptr) return 0;
  if (category < -1 || category > 31) {
    ZQV_ERROR(kSource, "out of range category (%d)\n", category);
    return 0;
  }
  s->category = static_cast<int16_t>(category);
  return 1;
}

int zqvResGetCategory(int id) {
  const ZqvResSlot* s = zqvResLookup(id, "GetCategory");
  return s != nullptr ? s->category : -1;
}

int zqvResGetHeaderSize(const void* image) {
  return zqvResCheckImage(image) != nullptr ? static_cast<int>(word_at(static_cast<const uint8_t*>(image) + 8)) : -1;
}

int zqvResGetBodySize(const void* image) {
  if (zqvResCheckImage(image) == nullptr) return -1;
  // The top bit is the inline-body mark, not part of the size: 0x80001000 gives 4096.
  return static_cast<int>(word_at(static_cast<const uint8_t*>(image) + 12) & 0x7fffffffu);
}

const void* zqvResGetInlineBody(const void* image) {
  if (zqvResCheckImage(image) == nullptr) return nullptr;
  const auto* bytes = static_cast<const uint8_t*>(image);
  return (word_at(bytes + 12) & 0x80000000u) != 0 ? bytes + word_at(bytes + 8) : nullptr;
}

int zqvResGetSlotCount(void) { return res.count; }

int zqvResGetFreeSlotCount(void) { return zqvSlotListIds(&res.free, nullptr); }

int zqvResGetUsedIds(int32_t* out) { return zqvSlotListIds(&res.open, out); }

}  // extern "C"
