/*
 * Keeps loaded resources in a list of named entries and hands them out by name and type bits.
 * find_resource builds the path, looks it up and, on a miss, lets load() choose a loader by the
 * type; the result gets its entry from res_new_entry. The release functions end in ResRelease,
 * where free_data chooses the way to free by the same bits, so an entry's flags must go on
 * matching its data. The state is in GameResources, which ResInit must set up first.
 */
#include "files/res_cache.h"

#include "core/base/pin.h"
#include "core/platform/platform.h"
#include "effects/commands/eft_commands.h"
#include "files/file_access.h"
#include "files/res_model.h"
#include "files/res_particles.h"
#include "files/tex_dict.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/motion/motion_file.h"
#include "sdk/fatal.h"
#include "sdk/string.h"

GAME_PIN(RES_CACHE) ResCache GameResources;

namespace {

constexpr uint32_t kNameChars = 31;
constexpr uint32_t kPathBytes = 256;
// What ResParChunk reads: a 16-byte header that begins with the chunk count, then for each chunk a
// 16-byte head, with the data size at byte 4 and an 8-byte name at byte 8, and the data behind it.
constexpr uint32_t kParHeaderBytes = 16;
constexpr uint32_t kParChunkHeadBytes = 16;
constexpr uint32_t kParNameBytes = 8;

struct Extension {
  uint32_t bit;
  const char* text;
};

// The order in which a request's first type bit picks the path's extension. An effect data set
// is looked up by its ".par" file, the name its entry is kept under, so that a second request
// finds the loaded set.
constexpr Extension kExtensions[] = {
    {kResModel, ".gmo"},   {kResMotion, ".mot"}, {kResScript, ".seq"}, {kResCollision, ".col"},
    {kResFan, ".fan"},     {kResBpo, ".bpo"},    {kResAmo, ".amo"},    {kResTexDict, ".ttd"},
    {kResTuv, ".tuv"},     {kResBam, ".bam"},    {kResMil, ".mil"},    {kResPbd, ".pbd"},
    {kResPhd, ".phd"},     {kResPef, ".pef"},    {kResParticles, ".par"}};

// The type a plain name's extension gives.
constexpr Extension kNameTypes[] = {{kResModel, "gmo"}, {kResMotion, "mot"}, {kResParticles, "ptl"},
                                    {kResScript, "seq"}, {kResFan, "fan"},  {kResBpo, "bpo"},
                                    {kResAmo, "amo"},   {kResPbd, "pbd"},   {kResPhd, "phd"},
                                    {kResPhd, "pef"}};

// The order in which the loaders are tried.
constexpr uint32_t kLoadOrder[] = {kResModel, kResFindOnly, kResBam,  kResTexDict, kResMotion,
                                   kResParticles, kResScript, kResTuv, kResMil, kResCollision,
                                   kResFan, kResBpo, kResAmo, kResPbd, kResPhd, kResPef};

// The types whose readers bound themselves by the entry's size (the face's animations, poses
// and mouth sequences among them: without it they count as empty).
constexpr uint32_t kSizedTypes = kResPbd | kResPhd | kResPef | kResCollision | kResScript | kResFan | kResBpo | kResAmo;
constexpr uint32_t kFileImageTypes = 0xF7800 | kResBam | kResScript | kResTuv;
constexpr uint32_t kFreesNothing = kResFindOnly | 0x100 | 0x400;
constexpr uint32_t kByDataTypes = kResBam | kResModel | kResMotion | kResParticles | kResScript |
                                  kResTexDict | kResTuv | 0xF7800;

ResEntry* entry_of(ListLink* link) { return static_cast<ResEntry*>(link->owner); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `text` is folded, so the prefix must be in lower case. A text that ends early fails at its
// null.
bool starts_without_case(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (lower(*text) != *prefix) return false;
  }
  return true;
}

// Writes the path to look up and load into `path` (kPathBytes, cut when longer).
void build_path(char* path, const char* name, uint32_t flags) {
  path[0] = '\0';
  if ((flags & kResTypeBits) == 0) {
    strncpy(path, name, kPathBytes - 1);
    path[kPathBytes - 1] = '\0';
    return;
  }
  for (const Extension& e : kExtensions) {
    if ((flags & e.bit) == 0) continue;
    // The stem ends at the first dot, so "cmn/a.psp.gmo" asked for as kResModel becomes
    // "cmn/a.gmo".
    const char* dot = strchr(name, '.');
    const size_t stem = dot != nullptr ? static_cast<size_t>(dot - name) : strlen(name);
    // Leaves room for a four-character extension and the null: 251 + 5 = 256.
    const size_t kept = stem < kPathBytes - 5 ? stem : kPathBytes - 5;
    memcpy(path, name, kept);
    strcpy(path + kept, e.text);
    return;
  }
}

// "a.psp.GMO" skips "psp." and gives kResModel. Only the start of the extension is compared, and a
// name without a dot or with an unknown extension gives 0.
uint32_t type_from_name(const char* name) {
  const char* at = strchr(name, '.');
  if (at == nullptr) return 0;
  ++at;
  if (starts_without_case(at, "ps2.")) at += 4;
  if (starts_without_case(at, "psp.")) at += 4;
  for (const Extension& t : kNameTypes) {
    if (starts_without_case(at, t.text)) return t.bit;
  }
  return 0;
}

ResEntry* find_entry(const char* path) {
  // An override answers the next lookup whatever the path, and is used up by it.
  if (GameResources.next_override != nullptr) {
    ResEntry* entry = GameResources.next_override;
    GameResources.next_override = nullptr;
    return entry;
  }
  if (GameResources.pool == nullptr) return nullptr;
  // The limit must be the one res_new_entry stores names with, or a long path would not be found
  // again.
  const char* name = NameTail(path, kNameChars);
  for (ListLink* l = GameResources.list.next; l != &GameResources.list; l = l->next) {
    if (strcmp(entry_of(l)->name, name) == 0) return entry_of(l);
  }
  return nullptr;
}

}  // namespace

// Appends an entry without data, which the caller fills in. The group is the one last set by
// ResSetGroup. A full pool, or none at all, is fatal, so callers do not test for null.
ResEntry* res_new_entry(const char* path, uint32_t flags) {
  ResEntry* entry = GameResources.pool != nullptr
                        ? static_cast<ResEntry*>(ItemPoolGet(GameResources.pool))
                        : nullptr;
  if (entry == nullptr) sdk_fatal_message("resource cache full (%d entries)", GameResources.max);
  ListAppend(&GameResources.list, &entry->link, entry);
  NameStore(entry->name, path, kNameChars);
  entry->flags = flags;
  entry->group = GameResources.group;
  entry->data = nullptr;
  entry->size = 0;
  entry->file = nullptr;
  ++GameResources.count;
  return entry;
}

namespace {

// Returns the table's item, not the bits that matched: in free_data any bit of 0xF7800 comes back
// as the whole mask.
uint32_t first_type(uint32_t flags, const uint32_t* order, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if ((flags & order[i]) != 0) return order[i];
  }
  return 0;
}

ResEntry* load_dictionary(const char* path, uint32_t flags) {
  TexDict* dict = TexDictLoadFile(path, flags);
  if (dict == nullptr) return nullptr;
  ResEntry* entry = res_new_entry(path, flags);
  entry->data = dict;
  return entry;
}

// Whether the loaded data of a motion bank or keyframe file may be used: a bank converted now,
// a keyframe file whose every array lies inside it. Other types are used as they are.
bool usable(uint32_t type, void* data, uint32_t size) {
  switch (type) {
    case kResMotion: return MotConvert(static_cast<MotionFile*>(data), size) == 0;
    case kResBam: return KeyframeFileFits(data, size, kKeyframeBam) != 0;
    case kResTuv:
    case kResMil: return KeyframeFileFits(data, size, kKeyframeComponents) != 0;
    default: return true;
  }
}

// An effect data set loads two files from the request's name: its dictionary and its ".par".
ResEntry* load(const char* name, const char* path, uint32_t flags) {
  // With several type bits the earliest in kLoadOrder wins: kResModel with kResMotion loads a
  // model.
  const uint32_t type = first_type(flags, kLoadOrder, sizeof kLoadOrder / sizeof kLoadOrder[0]);
  if (type == kResModel) return res_load_model(path, flags);
  if (type == kResTexDict) return load_dictionary(path, flags);
  if (type == kResParticles) return res_load_particles(name, flags);
  // A request with kResFindOnly or no type is served from the cache alone, so a miss ends here.
  if (type == 0 || type == kResFindOnly) return nullptr;
  void* data = ResLoadFile(path, flags & kResPassOn);
  if (data == nullptr) return nullptr;
  if (!usable(type, data, FileLastSize())) {
    res_free_file(flags, data);
    return nullptr;
  }
  // Entered only once the data has passed its check, so a failed load leaves no entry behind.
  ResEntry* entry = res_new_entry(path, flags);
  entry->data = data;
  if ((type & kSizedTypes) != 0) entry->size = FileLastSize();
  return entry;
}

// The first match in kReleaseOrder decides how the data goes. 0x100 and 0x400 stand before the
// wide mask 0xF7800, so an entry that has one of them, a bit of that mask and no earlier type
// keeps its data.
void free_data(uint32_t flags, void* data, void* file) {
  constexpr uint32_t kReleaseOrder[] = {kResModel, kResFindOnly, kResBam, kResTexDict,
                                        kResMotion, kResParticles, kResScript, 0x100,
                                        kResTuv, 0x400, 0xF7800};
  const uint32_t type =
      first_type(flags, kReleaseOrder, sizeof kReleaseOrder / sizeof kReleaseOrder[0]);
  if (type == kResModel) {
    // The file the model was built from goes with it (a copy's entry has none).
    GmoRelease(static_cast<GmoModel*>(data));
    if (file != nullptr) res_free_file(flags, file);
    return;
  }
  if (type == 0 || (type & kFreesNothing) != 0 || data == nullptr) return;
  if (type == kResTexDict) {
    TexDictFree(static_cast<TexDict*>(data), 0);
    return;
  }
  if (type == kResParticles) {
    res_free_particles(flags, static_cast<EftDataSet*>(data));
    return;
  }
  if ((type & (kFileImageTypes | kResMotion)) == 0) return;
  res_free_file(flags, data);
}

// A negative group matches any group and a mask of 0 any type, while a single bit of `exclude` is
// enough to spare the entry.
bool matches(const ResEntry* entry, uint32_t mask, uint32_t exclude, int32_t group) {
  return (group < 0 || entry->group == group) && (mask == 0 || (mask & entry->flags) != 0) &&
         (exclude & entry->flags) == 0;
}

}  // namespace

extern "C" {

// With 0 entries there is no pool: the releases by type, name and data return 0, and a load that
// needs an entry is fatal. max has 16 bits, so `entries` must not exceed 32767.
void ResInit(uint32_t entries) {
  GameResources.default_flags = 0;
  GameResources.group = -1;
  GameResources.count = 0;
  GameResources.max = static_cast<int16_t>(entries);
  GameResources.next_override = nullptr;
  ListInit(&GameResources.list);
  GameResources.pool = entries != 0 ? HeapPoolCreate(entries, sizeof(ResEntry)) : nullptr;
}

// A hit that is not a model is the cached entry itself, shared by whoever asks. kResNoLookup
// passes the list over, so a second entry of the same name can arise; a pending override then
// stays pending.
ResEntry* find_resource(const char* name, uint32_t flags) {
  flags |= GameResources.default_flags;
  char path[kPathBytes];
  build_path(path, name, flags);
  if ((flags & kResNoLookup) == 0) {
    ResEntry* hit = find_entry(path);
    // A cached model is never handed out itself: each request gets its own copy.
    if (hit != nullptr) return ((flags | hit->flags) & kResModel) != 0 ? res_copy_model(hit, path, flags) : hit;
  }
  // An extension that kNameTypes does not hold, such as ".ttd", adds no type, so those files need
  // their type bit in the request.
  if ((flags & kResTypeBits) == 0) flags |= type_from_name(name);
  return load(name, path, flags);
}

// The old flags are returned so that a caller can put them back later.
uint32_t ResSetDefaultFlags(uint32_t flags) {
  const uint32_t old = GameResources.default_flags;
  GameResources.default_flags = flags & kResDefaultMask;
  return old;
}

void ResSetGroup(int32_t group) { GameResources.group = group; }

// A nonzero `keep` only reads the pending override; 0 replaces it, and a null entry then cancels
// it.
ResEntry* ResSetNext(ResEntry* entry, int keep) {
  if (keep == 0) GameResources.next_override = entry;
  return GameResources.next_override;
}

// Holders are not counted: the first release ends the entry for all who share it. Flags of 0 mark
// an entry as released, so a second call does nothing until the pool gives the entry out again.
void ResRelease(ResEntry* entry) {
  if (entry == nullptr || entry->flags == 0) return;
  const uint32_t flags = entry->flags;
  --GameResources.count;
  entry->flags = 0;
  entry->group = -1;
  entry->name[0] = '\0';
  free_data(flags, entry->data, entry->file);
  entry->data = nullptr;
  entry->file = nullptr;
  // The link lies inside the entry, so it must leave the list before the pool can reuse it.
  ListUnlink(&entry->link);
  ItemPoolPut(GameResources.pool, entry);
}

uint32_t ResReleaseByType(uint32_t mask, uint32_t exclude, int32_t group) {
  return ResReleaseByName(nullptr, mask, exclude, group);
}

// A null name releases by type alone.
uint32_t ResReleaseByName(const char* name, uint32_t mask, uint32_t exclude, int32_t group) {
  if (GameResources.pool == nullptr) return 0;
  // A mask with no bit inside kResClassMask becomes 0 here, and 0 matches any type.
  mask &= kResClassMask;
  const char* tail = name != nullptr ? NameTail(name, kNameChars) : nullptr;
  uint32_t released = 0;
  for (ListLink* l = GameResources.list.next; l != &GameResources.list;) {
    ListLink* next = l->next;
    ResEntry* entry = entry_of(l);
    if (matches(entry, mask, exclude, group) && (tail == nullptr || strcmp(entry->name, tail) == 0)) {
      ResRelease(entry);
      ++released;
    }
    l = next;
  }
  return released;
}

// Goes by the pointer. `flags` only has to hold one of kByDataTypes; it is not compared with the
// entry's own flags. The walk goes on after a hit.
uint32_t ResReleaseByData(const void* data, uint32_t flags, int32_t group) {
  if (GameResources.pool == nullptr || (flags & kByDataTypes) == 0) return 0;
  uint32_t released = 0;
  for (ListLink* l = GameResources.list.next; l != &GameResources.list;) {
    ListLink* next = l->next;
    ResEntry* entry = entry_of(l);
    if ((group < 0 || entry->group == group) && entry->data == data) {
      ResRelease(entry);
      ++released;
    }
    l = next;
  }
  return released;
}

uint32_t ResCount(void) { return static_cast<uint32_t>(GameResources.count); }

// Counts from the oldest entry, as new ones are appended. `n` is checked against the pool's size
// only; past the last entry the walk meets the list head and gives null.
ResEntry* ResNth(uint32_t n) {
  if (GameResources.pool == nullptr || n >= static_cast<uint32_t>(GameResources.max)) return nullptr;
  ListLink* l = GameResources.list.next;
  for (uint32_t i = 0; i < n && l != &GameResources.list; ++i) l = l->next;
  return l != &GameResources.list ? entry_of(l) : nullptr;
}

void ResWalk(void) {}

// kResVram wins over kResHeapTop, and only a load into the ordinary heap reaches EftLoadHook.
void* ResLoadFile(const char* path, uint32_t flags) {
  if ((flags & kResVram) != 0) return FileLoadVram(path);
  if ((flags & kResHeapTop) != 0) return FileLoad(path, kFileLoadTop, 0);
  void* data = FileLoad(path, kFileLoadHeap, 0);
  if (data != nullptr) EftLoadHook(path);
  return data;
}

// Returns a pointer into `par`, not a copy, so it lasts only as long as the image. The first chunk
// whose name contains `wanted` is taken, in the same case: "ptl" finds "fireptl". A chunk that
// runs past `size` ends the search with null, and so does a count larger than the chunks present.
void* ResParChunk(const void* par, uint32_t size, const char* wanted) {
  if (par == nullptr || size < kParHeaderBytes) return nullptr;
  const uint8_t* bytes = static_cast<const uint8_t*>(par);
  const uint32_t count = *static_cast<const uint32_t*>(par);
  const size_t wanted_length = strlen(wanted);
  // In 64 bits the sums below cannot wrap, even with a chunk size near 4 GiB.
  uint64_t at = kParHeaderBytes;
  for (uint32_t i = 0; i < count; ++i) {
    if (at + kParChunkHeadBytes > size) return nullptr;
    const uint8_t* chunk = bytes + at;
    const uint32_t chunk_size = reinterpret_cast<const uint32_t*>(chunk)[1];
    const char* name = reinterpret_cast<const char*>(chunk + 8);
    if (at + kParChunkHeadBytes + chunk_size > size) return nullptr;
    for (size_t start = 0; wanted_length != 0 && start + wanted_length <= kParNameBytes; ++start) {
      // A name of 8 characters has no null. Where there is one, the name ends, and bytes behind it
      // must not count as a match.
      if (memchr(name, 0, start + wanted_length) != nullptr) break;
      if (memcmp(name + start, wanted, wanted_length) == 0) {
        return const_cast<uint8_t*>(chunk + kParChunkHeadBytes);
      }
    }
    // Data is padded to 16 bytes: a chunk at 16 with 20 bytes of data is followed by one at 16 +
    // 16 + 32 = 64. The padding behind the last chunk need not be in the image.
    at += kParChunkHeadBytes + ((uint64_t{chunk_size} + 15) & ~uint64_t{15});
  }
  return nullptr;
}

}  // extern "C"
