// The tuning tables: each resource's own table (owner name = the resource's name) and the
// global table (empty owner name), resolved over every open resource; the level trim of a name.
#include "sdk/string.h"
#include "sound/zqv/zqvres.h"

namespace {

struct TuneState {
  ZqvTuneIndex global;
  int32_t tune_resources;
  int32_t own_tables;
};

TuneState tune;

// The kind-0 table `n` of a resource resolved into an index, or false when any of its arrays
// lies outside the image.
bool resolve_table(const ZqvResSlot* s, int n, ZqvTuneIndex* out, const char** owner) {
  const auto* table = reinterpret_cast<const ZqvTuneTable*>(s->tune + 8 + n * sizeof(ZqvTuneTable));
  if (table->kind != 0) return false;
  const char* name = table->owner == 0 ? "" : zqvResTextAt(s, table->owner, nullptr);
  if (name == nullptr) return false;
  const int32_t count = table->count > 0 ? table->count : 0;
  const uint8_t* names = zqvResRecordAt(s, table->names, static_cast<uint32_t>(count) * 4);
  const uint8_t* values = s->image + table->values;
  if (count > 0 && (names == nullptr || table->values == 0 ||
                    static_cast<uint64_t>(table->values) + static_cast<uint32_t>(count) > s->size))
    return false;
  *out = {s->image, table->fallback, count, reinterpret_cast<const uint32_t*>(names), values, s->size};
  *owner = name;
  return true;
}

// The last kind-0 table met (open order, then table order) whose owner name equals `owner`.
bool find_table(const char* owner, ZqvTuneIndex* out) {
  bool found = false;
  for (const ZqvResSlot* s = zqvResNextOpen(nullptr); s != nullptr; s = zqvResNextOpen(s)) {
    for (int n = 0; s->tune != nullptr && n < s->tune_count; ++n) {
      ZqvTuneIndex index;
      const char* name;
      if (!resolve_table(s, n, &index, &name) || strcmp(name, owner) != 0) continue;
      *out = index;
      found = true;
    }
  }
  return found;
}

void resolve_own(ZqvResSlot* s) {
  if (s->own_tune.base != nullptr) --tune.own_tables;
  s->own_tune = {};
  if (s->name == nullptr || s->name[0] == 0 || !find_table(s->name, &s->own_tune)) return;
  ++tune.own_tables;
}

void rebuild() {
  tune.global = {};
  find_table("", &tune.global);
  for (ZqvResSlot* s = zqvResNextOpen(nullptr); s != nullptr; s = zqvResNextOpen(s)) resolve_own(s);
}

void report_mode() {
  if (ZqvLayers.sound_tune_mode != nullptr)
    ZqvLayers.sound_tune_mode(tune.own_tables > 0 || tune.global.count > 0 ? 1 : 0);
}

// The table's value for the name (binary search by byte order), or -1 when it has none.
int search(const ZqvTuneIndex* index, const char* name) {
  int low = 0;
  int high = index->count - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const uint32_t offset = index->names[middle];
    const char* entry = offset != 0 && offset < index->size ? reinterpret_cast<const char*>(index->base + offset) : "";
    const size_t room = index->size - (offset < index->size ? offset : index->size);
    const int order = strnlen(entry, room) < room ? strcmp(name, entry) : -1;
    if (order == 0) return index->values[middle];
    if (order < 0) high = middle - 1;
    else low = middle + 1;
  }
  return -1;
}

// Searches one table: a hit returns its value; a miss keeps the first non-negative default.
bool lookup(const ZqvTuneIndex* index, const char* name, int* fallback, int* value) {
  *value = search(index, name);
  if (*value >= 0) return true;
  if (index->fallback >= 0 && *fallback < 0) *fallback = index->fallback;
  return false;
}

}  // namespace

extern "C" {

void zqvResTuneReset(void) { tune = {}; }

void zqvResTuneOpened(ZqvResSlot* slot) {
  if (slot->tune != nullptr) {
    ++tune.tune_resources;
    rebuild();
  } else if (tune.tune_resources > 0) {
    resolve_own(slot);
  }
  report_mode();
}

void zqvResTuneClosed(ZqvResSlot* slot) {
  if (slot->own_tune.base != nullptr) --tune.own_tables;
  slot->own_tune = {};
  if (slot->tune != nullptr) {
    --tune.tune_resources;
    rebuild();
  }
  report_mode();
}

int zqvResGetTune(int id, const char* name) {
  int fallback = -1;
  int value;
  if (name == nullptr) return 128;
  const ZqvResSlot* s = zqvResLookup(id, nullptr);
  if (tune.own_tables > 0 && s != nullptr && s->own_tune.base != nullptr &&
      lookup(&s->own_tune, name, &fallback, &value))
    return value;
  if (tune.global.count > 0 && lookup(&tune.global, name, &fallback, &value)) return value;
  return fallback >= 0 ? fallback : 128;
}

}  // extern "C"
