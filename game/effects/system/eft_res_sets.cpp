/*
 * Shares texture dictionaries between users of the same id, in GameEffects.res_sets. Only the
 * acquire that takes a free set returns it, to be filled with EftResSetLoad; later ones just
 * count. Each acquire that found or took a set needs its own EftResSetRelease before the entries
 * are let go.
 */
#include "effects/system/eft_res_sets.h"

#include "effects/system/effect_system.h"
#include "sdk/string.h"

namespace {

EftResourceSet* sets() { return GameEffects.res_sets; }

EftResourceSet* used_set(int32_t id) {
  for (int i = 0; i < kEftResourceSets; ++i) {
    // The in_use test matters because a cleared set has id 0 and would otherwise match a request
    // for id 0.
    if (sets()[i].in_use != 0 && sets()[i].id == id) return &sets()[i];
  }
  return nullptr;
}

TexDict* dict_of(int32_t id, uint32_t n) {
  const EftResourceSet* set = used_set(id);
  return set != nullptr && n < kEftSetDicts ? set->dicts[n] : nullptr;
}

}  // namespace

extern "C" {

EftResourceSet* EftResSetAcquire(int32_t id) {
  if (EftResourceSet* used = used_set(id)) {
    ++used->refs;
    return nullptr;
  }
  for (int i = 0; i < kEftResourceSets; ++i) {
    EftResourceSet& set = sets()[i];
    if (set.in_use != 0) continue;
    // Leaves dictionaries not yet loaded null, which the release skips.
    memset(&set, 0, sizeof set);
    set.in_use = 1;
    set.id = id;
    set.refs = 1;
    return &set;
  }
  return nullptr;
}

void EftResSetLoad(EftResourceSet* set, uint32_t n, const char* name) {
  if (set == nullptr || n >= kEftSetDicts) return;
  ResEntry* entry = find_resource(name, kResTexDict | kResPassOn);
  set->entries[n] = entry;
  set->dicts[n] = entry != nullptr ? static_cast<TexDict*>(entry->data) : nullptr;
}

void EftResSetRelease(int32_t id) {
  EftResourceSet* set = used_set(id);
  // After two acquires refs is 2: the first release stops at 1, the second reaches 0 and goes on.
  if (set == nullptr || --set->refs > 0) return;
  for (ResEntry* entry : set->entries) {
    if (entry != nullptr) ResRelease(entry);
  }
  memset(set, 0, sizeof *set);
}

TexDict* EftResDict(int32_t id, uint32_t n) { return dict_of(id, n); }

TexDictItem* EftResTexEntry(int32_t id, uint32_t n, int32_t k) { return TexDictEntry(dict_of(id, n), k); }

TexDictItem* EftResTexFind(int32_t id, uint32_t n, const char* name) { return TexDictFind(name, dict_of(id, n)); }

void EftResSetsClear(void) { memset(sets(), 0, sizeof GameEffects.res_sets); }

}  // extern "C"
