// The resources' names: the sorted NAME entries mapped to requests (kind-0 entries through a
// neighbour of the same name), requests mapped back to names, and the attribute lists.
#include "sdk/string.h"
#include "sound/zqv/zqvres.h"

namespace {

constexpr char kSource[] = "zqvres.cpp";

const ZqvNameEntry* entry_at(const ZqvResSlot* s, int n) {
  return reinterpret_cast<const ZqvNameEntry*>(s->names + 8) + n;
}

// An entry's name, bounded by the end of the NAME chunk; a broken one reads as missing.
const char* entry_name(const ZqvResSlot* s, int n) {
  return zqvResTextAt(s, entry_at(s, n)->name, s->names_end);
}

bool same_name(const ZqvResSlot* s, int n, const char* name) {
  if (n < 0 || n >= s->name_count) return false;
  const char* other = entry_name(s, n);
  return other != nullptr && strcmp(other, name) == 0;
}

// The index of the entry with this name by binary search, or -1.
int search(const ZqvResSlot* s, const char* name) {
  // Needs the entries in ascending strcmp order. Among equal names it returns the one it hits
  // first, which need not be the lowest.
  int low = 0;
  int high = s->name_count - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const char* entry = entry_name(s, middle);
    const int order = strcmp(name, entry != nullptr ? entry : "");
    if (order == 0) return middle;
    if (order < 0) high = middle - 1;
    else low = middle + 1;
  }
  return -1;
}

// Request kinds of name kinds 1 to 6.
constexpr int kRequestKinds[7] = {-1, kZqvReqNote, kZqvReqSequence, kZqvReqWave, 16, 17, kZqvReqConf};

// Splits an entry's code into a request. 0x20030005 is name kind 2, so a sequence request with
// index 3 and entry 5; 0x30000007 is kind 3, so wave 7 with *entry left as it was. The outputs are
// written only on success.
bool name_to_request(const ZqvResSlot* s, const char* name, int* kind, int* index, int* entry) {
  int found = search(s, name);
  if (found < 0) return false;
  // A kind-0 entry carries no request itself. Only the direct neighbours are tried, the lower one
  // first; if the chosen one is also kind 0, the range test below rejects it.
  if ((entry_at(s, found)->code >> 28) == 0) {
    if (same_name(s, found - 1, name)) found -= 1;
    else if (same_name(s, found + 1, name)) found += 1;
    else return false;
  }
  const uint32_t code = entry_at(s, found)->code;
  const uint32_t name_kind = code >> 28;
  if (name_kind < 1 || name_kind > 6) return false;
  *kind = kRequestKinds[name_kind];
  if (name_kind == 1 || name_kind == 2) {
    *index = static_cast<int>((code >> 16) & 0xfff);
    *entry = static_cast<int>(code & 0xffff);
  } else {
    *index = static_cast<int>(code & 0xffff);
  }
  return true;
}

// Parses one attribute list from `at` up to `end` into the record.
void parse_attributes(const uint8_t* at, const uint8_t* end, ZqvNameAttr* out) {
  // A byte above 0x80 opens an attribute, its low seven bits being the code; any other byte here,
  // 0x80 included, ends the list. The bytes 0x85 0x01 0x02 give code 5 the value 1 * 128 + 2 =
  // 130, kept in values[0] with bit 1 of `present` set.
  while (at < end && *at > 0x80) {
    const int code = *at++ & 0x7f;
    if (code == 4) {
      const size_t room = static_cast<size_t>(end - at);
      const size_t length = strnlen(reinterpret_cast<const char*>(at), room);
      if (length == room) return;  // a text without its end ends the list
      out->text = reinterpret_cast<const char*>(at);
      out->present |= 1;
      at += length + 1;
      continue;
    }
    uint32_t value = 0;
    for (; at < end && *at < 0x80; ++at) value = value << 7 | *at;
    // Unknown codes are dropped only after their value bytes are consumed, so the loop stays in
    // step with the list.
    if (code < 5 || code > 9) continue;
    out->present |= 1u << (code - 4);
    out->values[code - 5] = static_cast<int32_t>(value);
  }
}

// The entry number of a name given as a pointer into the NAME chunk or as any text.
int find_entry(const ZqvResSlot* s, const char* name) {
  for (int n = 0; n < s->name_count; ++n) {
    const char* entry = entry_name(s, n);
    if (entry == nullptr) continue;
    if (entry == name || strcmp(entry, name) == 0) return n;
  }
  return -1;
}

// `out` comes without a size, so it must have room for the full count, which a call with null
// returns. Unreadable names are counted too and stored as null.
int list_names(int id, const char** out, bool conf, const char* operation) {
  const ZqvResSlot* s = zqvResLookup(id, operation);
  if (s == nullptr) return 0;
  int count = 0;
  for (int n = 0; n < s->name_count; ++n) {
    const uint32_t kind = entry_at(s, n)->code >> 28;
    if (conf ? kind != 6 : kind < 1 || kind > 3) continue;
    if (out != nullptr) out[count] = entry_name(s, n);
    ++count;
  }
  return count;
}

}  // namespace

extern "C" {

// Null means that the record or the request kind does not exist or, for a note, that no region
// names it; a wave or sequence found without a readable name gives the empty text.
const char* zqvResReqToName(int id, int kind, int index, int entry) {
  const ZqvResSlot* s = zqvResLookup(id, "ReqToName");
  if (s == nullptr) return nullptr;
  const char* name = nullptr;
  uint32_t offset = 0;
  if (kind == kZqvReqWave) {
    // Negative ids stop here because zqvResFindWave would resolve the built-in noise ids to a
    // record.
    const ZqvWaveRecord* wave = index >= 0 ? zqvResFindWave(id, index, nullptr) : nullptr;
    if (wave == nullptr) return nullptr;
    offset = wave->name;
  } else if (kind == kZqvReqNote) {
    int count = 0;
    const ZqvRgnRecord* region = zqvResFindRgn(id, index, &count);
    // For notes, `index` is the region set and `entry` the note number. The first region that
    // covers the note and has a readable name wins.
    for (int n = 0; region != nullptr && n < count; ++n, region = zqvResNextRgn(id, region)) {
      if (entry < region->low_note || entry > region->high_note || region->name == 0) continue;
      name = zqvResTextAt(s, region->name, nullptr);
      if (name != nullptr) return name;
    }
    return nullptr;
  } else if (kind == kZqvReqSequence) {
    const ZqvSeqRecord* sequence = zqvResFindSeq(id, index, entry);
    if (sequence == nullptr) return nullptr;
    offset = sequence->name;
  } else {
    ZQV_ERROR(kSource, "unknown request type (%d)\n", kind);
    return nullptr;
  }
  name = zqvResTextAt(s, offset, nullptr);
  return name != nullptr ? name : "";
}

int zqvResNameToReq(int id, const char* name, int* kind, int* index, int* entry) {
  if (name == nullptr || name[0] == 0) return 0;
  if (zqvResUseBegin(id) == 0) return 0;
  *kind = -1;
  *index = 0;
  *entry = 0;
  const ZqvResSlot* s = zqvResLookup(id, nullptr);
  const bool found = s->names != nullptr && name_to_request(s, name, kind, index, entry);
  zqvResUseEnd(id);
  return found ? 1 : 0;
}

// Resources are tried in order of opening and the first match wins. *id is written only on a
// match, but failed tries may already have reset the other outputs.
int zqvResNameToReqAll(const char* name, int* id, int* kind, int* index, int* entry) {
  for (const ZqvResSlot* s = zqvResNextOpen(nullptr); s != nullptr; s = zqvResNextOpen(s)) {
    if (zqvResNameToReq(s->link.index, name, kind, index, entry) == 0) continue;
    *id = s->link.index;
    return 1;
  }
  return 0;
}

int zqvResCanPlay(int id, int kind) {
  const ZqvResSlot* s = zqvResLookup(id, "CanPlay");
  if (s == nullptr) return 0;
  if (kind == kZqvReqWave) return s->wave_count > 0 ? 1 : 0;
  if (kind == kZqvReqNote) return s->rgnd_count > 0 ? 1 : 0;
  if (kind == kZqvReqSequence) return s->seqd_count > 0 ? 1 : 0;
  return 0;
}

int zqvResPlayName(int id, const char** out) { return list_names(id, out, false, "PlayName"); }

int zqvResConfName(int id, const char** out) { return list_names(id, out, true, "ConfName"); }

// The record is cleared before any check, so the getters below can ignore the result: a miss
// leaves `present` at 0.
int zqvResGetNameAttr(int id, const char* name, ZqvNameAttr* out) {
  *out = {};
  const ZqvResSlot* s = zqvResLookup(id, "GetNameAttr");
  if (s == nullptr || s->names == nullptr || name == nullptr) return 0;
  const int n = find_entry(s, name);
  if (n < 0) return 0;
  if (s->names_own_attrs != 0) {
    const char* own = entry_name(s, n);
    parse_attributes(reinterpret_cast<const uint8_t*>(own) + strlen(own) + 1, s->names_end, out);
  }
  // Parsed second into the same record, so a code found in both lists keeps the shared value.
  if (s->names_shared != nullptr) parse_attributes(s->names_shared, s->names_end, out);
  return 1;
}

const char* zqvResGetNameText(int id, const char* name) {
  ZqvNameAttr attr;
  zqvResGetNameAttr(id, name, &attr);
  return (attr.present & 1) != 0 ? attr.text : "";
}

int zqvResGetNameCategory(int id, const char* name) {
  ZqvNameAttr attr;
  zqvResGetNameAttr(id, name, &attr);
  // `values` starts at code 5, one after the text, so attribute n sits in values[n - 1]. The -1
  // tells a missing category from a stored 0.
  return (attr.present & (1u << kZqvAttrCategory)) != 0 ? attr.values[kZqvAttrCategory - 1] : -1;
}

int zqvResGetNameFlag(int id, const char* name) {
  ZqvNameAttr attr;
  zqvResGetNameAttr(id, name, &attr);
  return (attr.present & (1u << kZqvAttrFlag)) != 0 ? attr.values[kZqvAttrFlag - 1] : 0;
}

}  // extern "C"
