/*
 * Keeps the table of open packs and answers member lookups from it, and holds the sector list that
 * maps paths to disc positions. A pack comes from the reader's buffer or from a file load, has its
 * layout checked, is turned from offsets into addresses and takes a slot. Lookups walk the slots
 * in order and the member reads expand what they find. FpackTableInit must run before a pack is
 * opened, and closing undoes an open according to the owner bits in the slot's flags.
 */
#include "files/fpack.h"

#include "core/base/heap.h"
#include "files/entry_list.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/fpack_expand.h"
#include "files/pack_reader.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

FpackTable GameFpacks;
SectorList GameSectorList;

namespace {

constexpr uint32_t kMemberRound = 32;
constexpr uint32_t kChecksumLimit = 0x10000;
constexpr uint32_t kPathChars = 255;

// Rounds up to a multiple of 32: 33 gives 64, while 32 and 0 stay as they are.
uint32_t round_member(uint32_t size) { return (size + kMemberRound - 1) / kMemberRound * kMemberRound; }

FpackEntry* directory(FpackHeader* pack) { return reinterpret_cast<FpackEntry*>(pack->directory); }

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// A file's directory word is a small offset, below the address the image is loaded at; once
// relocated it is an address above the header. The comparison tells the two states apart without a
// separate flag.
bool is_open(const FpackHeader* pack) { return pack->directory >= address_of(pack); }

// The directory right after the header and every member inside the image, with the pack's
// words as a file has them (offsets) or as an open pack has them (addresses).
bool layout_fits(const FpackHeader* pack, uint32_t size) {
  if (pack->count > kFpackMaxEntries || pack->total_size != size) return false;
  // The sums are done in 64 bits so that a huge offset or stored size cannot wrap round and pass
  // the size tests.
  const uint64_t base = is_open(pack) ? address_of(pack) : 0;
  const uint64_t dir = uint64_t{pack->directory} - base;
  const uint64_t dir_end = dir + uint64_t{pack->count} * kFpackEntryBytes;
  if (dir != kFpackHeaderBytes || dir_end > size) return false;
  const FpackEntry* entries =
      reinterpret_cast<const FpackEntry*>(reinterpret_cast<const uint8_t*>(pack) + dir);
  for (uint32_t i = 0; i < pack->count; ++i) {
    if (entries[i].data == 0) continue;  // never found
    const uint64_t at = uint64_t{entries[i].data} - base;
    if (entries[i].data < base || at + entries[i].stored_size > size) return false;
  }
  return true;
}

// Turns the directory word and the entries' data words from offsets into addresses, or back.
void relocate(FpackHeader* pack, bool to_addresses) {
  const uint32_t base = address_of(pack);
  // The directory's offset is worked out before any word changes, as the entries are reached
  // through it in both directions. With the pack at 0x08900000, an offset of 0x40 becomes
  // 0x08900040; adding 0u - base takes it back by wrapping modulo 2^32.
  const uint32_t dir = to_addresses ? pack->directory : pack->directory - base;
  FpackEntry* entries = reinterpret_cast<FpackEntry*>(reinterpret_cast<uint8_t*>(pack) + dir);
  for (uint32_t i = 0; i < pack->count; ++i) entries[i].data += to_addresses ? base : 0u - base;
  pack->directory = to_addresses ? dir + base : dir;
}

void clear_slot(FpackSlot& slot) {
  // Returning early for a free slot also keeps open_count from being lowered twice.
  if (slot.pack == nullptr) return;
  switch (slot.flags & kFpackOwnerMask) {
    case kFpackOwnerHeap:
    case kFpackOwnerReader:
    case kFpackOwnerReader1:
      HeapFree(&MainHeap, slot.pack);
      break;
    case kFpackOwnerOutside:
      if (is_open(slot.pack)) relocate(slot.pack, false);
      break;
    default:
      break;
  }
  slot.flags = 0;
  slot.pack = nullptr;
  slot.path[0] = '\0';
  --GameFpacks.open_count;
}

// Above the highest used slot; the lowest free one when that is the last.
uint32_t slot_to_fill() {
  uint32_t above = 0;
  for (uint32_t i = 0; i < GameFpacks.capacity; ++i) {
    if (GameFpacks.slots[i].pack != nullptr) above = i + 1;
  }
  // Filling upwards keeps slot order equal to opening order while there is room, and lookups take
  // the first match. With slots 0 and 2 of 4 in use this gives 3; with 0 and 3 in use it falls
  // through to the lowest gap, 1.
  if (above < GameFpacks.capacity) return above;
  for (uint32_t i = 0; i < GameFpacks.capacity; ++i) {
    if (GameFpacks.slots[i].pack == nullptr) return i;
  }
  sdk_fatal_message("pack table full (%u packs)", GameFpacks.capacity);
}

// The name with everything from its last '.' replaced by ".fpk" (appended when it has none).
void pack_file_name(char* out, const char* name) {
  // Four characters are held back so that the name, ".fpk" and the terminator fit the caller's 256
  // bytes.
  const size_t length = strnlen(name, kPathChars - 4);
  memcpy(out, name, length);
  out[length] = '\0';
  char* dot = strrchr(out, '.');
  // A dot inside a directory part is not an extension: "a.b/c" becomes "a.b/c.fpk", and "a/c.bin"
  // becomes "a/c.fpk".
  strcpy(dot != nullptr && strchr(dot, '/') == nullptr ? dot : out + length, ".fpk");
}

}  // namespace

extern "C" {

void FpackTableInit(uint32_t capacity) {
  GameFpacks.slots = static_cast<FpackSlot*>(HeapAlloc(&MainHeap, capacity * sizeof(FpackSlot)));
  if (GameFpacks.slots == nullptr) sdk_fatal_message("pack table: no room");
  memset(GameFpacks.slots, 0, capacity * sizeof(FpackSlot));
  GameFpacks.capacity = capacity;
  GameFpacks.open_count = 0;
  GameFpacks.current = 0;
}

void SectorListLoad(const void* image, uint32_t size) {
  if (size < kSectorListHeaderBytes) sdk_fatal_message("sector.lst: %u bytes", size);
  // The division drops an incomplete entry at the end: 300 bytes leave 288 after the header, which
  // is 2 entries with 16 bytes ignored.
  const uint32_t count = (size - kSectorListHeaderBytes) / kSectorListEntryBytes;
  SectorListEntry* entries =
      static_cast<SectorListEntry*>(HeapAlloc(&MainHeap, count * kSectorListEntryBytes + 16));
  if (entries == nullptr) sdk_fatal_message("sector.lst: no room for %u entries", count);
  memcpy(entries, static_cast<const uint8_t*>(image) + kSectorListHeaderBytes,
         count * kSectorListEntryBytes);
  for (uint32_t i = 0; i < count; ++i) {
    if (memchr(entries[i].path, 0, kSectorListPathBytes) == nullptr) {
      sdk_fatal_message("sector.lst: entry %u has no terminated path", i);
    }
  }
  GameSectorList.entries = entries;
  GameSectorList.count = count;
}

void SectorListClear(void) {
  if (GameSectorList.entries != nullptr) HeapFree(&MainHeap, GameSectorList.entries);
  GameSectorList.entries = nullptr;
  GameSectorList.count = 0;
}

int SectorListFind(const char* path, int64_t* position, int32_t* size) {
  for (uint32_t i = 0; i < GameSectorList.count; ++i) {
    const SectorListEntry& entry = GameSectorList.entries[i];
    if (strncmp(entry.path, path, kSectorListPathBytes) == 0) {
      *position = entry.sector;
      *size = static_cast<int32_t>(entry.size);
      return 1;
    }
  }
  *position = -1;
  *size = -1;
  return 0;
}

int32_t FpackChecksum(const FpackHeader* pack, uint32_t size) {
  if (pack == nullptr || pack->checksum >= kChecksumLimit || !layout_fits(pack, size)) return -1;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pack);
  uint32_t sum = 0;
  // Only the bytes after the directory are summed, so relocation does not alter the result. The
  // header's own checksum word is merely range-checked above; comparing it is left to the caller.
  for (uint32_t i = kFpackHeaderBytes + pack->count * kFpackEntryBytes; i < size; ++i) sum += bytes[i];
  return static_cast<int32_t>(sum & 0xFFFF);
}

// Returns the slot number plus one, 0 when there is no pack or its layout does not fit, and -1
// when the bank lacks the file. The slot is chosen first, so a full table stops the module before
// anything is loaded.
int FpackOpen(const char* name, uint32_t mode) {
  const uint32_t slot_index = slot_to_fill();
  FpackHeader* pack = nullptr;
  uint32_t flags = mode;
  const uint32_t owner = mode & kFpackOwnerMask;
  if (owner == kFpackOwnerReader || owner == kFpackOwnerReader1) {
    pack = static_cast<FpackHeader*>(GameFpackRead.buffer);
  } else {
    char bank_name[kPathChars + 1];
    pack_file_name(bank_name, name);
    if (FdbMissing(bank_name) != 0) return -1;
    pack = static_cast<FpackHeader*>(FileLoad(name, 0, 0));
    // The caller's mode is replaced, because the loaded block belongs to this slot and must be
    // freed at close.
    flags = kFpackOwnerHeap;
  }
  if (pack == nullptr) return 0;
  if (!layout_fits(pack, pack->total_size)) {
    HeapFree(&MainHeap, pack);  // the open's block or the reader's buffer
    return 0;
  }
  // An image that already holds addresses is left alone; adding the base twice would send its
  // pointers outside the pack.
  if (!is_open(pack)) relocate(pack, true);
  FpackSlot& slot = GameFpacks.slots[slot_index];
  slot.flags = flags;
  slot.pack = pack;
  NameStore(slot.path, name, kFpackSlotPathChars);
  ++GameFpacks.open_count;
  return static_cast<int>(slot_index + 1);
}

int FpackOpenPath(const char* name, uint32_t mode) { return FpackOpen(name, mode); }

// Closing a free slot changes nothing.
int FpackClose(int index) {
  if (index < 0) {
    for (uint32_t i = 0; i < GameFpacks.capacity; ++i) clear_slot(GameFpacks.slots[i]);
    GameFpacks.open_count = 0;
  } else if (index > 0) {
    if (static_cast<uint32_t>(index) > GameFpacks.capacity) {
      sdk_fatal_message("pack close: no slot %d", index);
    }
    clear_slot(GameFpacks.slots[index - 1]);
  }
  return 0;
}

const FpackEntry* FpackFindMember(const char* path) {
  const char* name = NameTail(path, kFpackCompareChars);
  for (uint32_t i = 0; i < GameFpacks.capacity; ++i) {
    FpackHeader* pack = GameFpacks.slots[i].pack;
    if (pack == nullptr) continue;
    // FpackReadMember relies on this to name the right pack in its error message.
    GameFpacks.current = i;
    const FpackEntry* entries = directory(pack);
    for (uint32_t e = 0; e < pack->count; ++e) {
      if (entries[e].data != 0 && strncmp(entries[e].name, name, kFpackNameBytes) == 0) {
        return &entries[e];
      }
    }
  }
  return nullptr;
}

uint32_t FpackMemberSize(const char* path) {
  const FpackEntry* entry = FpackFindMember(path);
  return entry != nullptr ? round_member(entry->unpacked_size) : 0;
}

// The bytes of a resident pack never change: a member that does not expand stops the module.
uint32_t FpackReadMember(const char* path, void* buffer) {
  const FpackEntry* entry = FpackFindMember(path);
  // An empty member has to leave here, since a 0 from the expander is treated below as a broken
  // stream.
  if (entry == nullptr || entry->unpacked_size == 0) return 0;
  const uint32_t done =
      FpackDecompress(static_cast<uint8_t*>(buffer), reinterpret_cast<const uint8_t*>(entry->data),
                      entry->stored_size, entry->unpacked_size);
  if (done == 0) {
    sdk_fatal_message("pack %s: member %s does not expand",
                      GameFpacks.slots[GameFpacks.current].path, entry->name);
  }
  // The count returned is rounded but the expander writes only the unpacked bytes: a 100-byte
  // member returns 128 and leaves the last 28 bytes of the buffer untouched.
  return round_member(done);
}

uint32_t FpackTotalSize(void) {
  uint32_t total = 0;
  for (uint32_t i = 0; i < GameFpacks.capacity; ++i) {
    if (GameFpacks.slots[i].pack != nullptr) total += GameFpacks.slots[i].pack->total_size;
  }
  return total;
}

uint32_t FpackOpenCount(void) { return GameFpacks.open_count; }
uint32_t FpackCapacity(void) { return GameFpacks.capacity; }

// A non-null buffer needs 7 bytes, terminator included; the pointer returned is the static string,
// not the buffer.
const char* FpackPrefix(char* buffer) {
  static const char kPrefix[] = "fpack/";
  if (buffer != nullptr) strcpy(buffer, kPrefix);
  return kPrefix;
}

}  // extern "C"
