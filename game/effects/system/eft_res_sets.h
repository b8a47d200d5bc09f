// Eight reference-counted sets of up to eight texture dictionaries that effect scripts load
// through the resource cache by their own ids.
#pragma once

#include <stdint.h>

#include "files/res_cache.h"
#include "files/tex_dict.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kEftResourceSets = 8, kEftSetDicts = 8 };

struct EftResourceSet {
  uint8_t in_use;
  int32_t id;
  int32_t refs;
  TexDict* dicts[kEftSetDicts];
  ResEntry* entries[kEftSetDicts];
};
static_assert(sizeof(EftResourceSet) == 76);

// A used set of the id gains a reference and the answer is null (nothing to load); else the
// first free set is taken for the id, or null when all are used.
EftResourceSet* EftResSetAcquire(int32_t id);
// Dictionary n (0-7) of the set, found or loaded; nothing for a null set.
void EftResSetLoad(EftResourceSet* set, uint32_t n, const char* name);
// One reference less; at none left every entry is released and the set freed.
void EftResSetRelease(int32_t id);
TexDict* EftResDict(int32_t id, uint32_t n);
TexDictItem* EftResTexEntry(int32_t id, uint32_t n, int32_t k);
TexDictItem* EftResTexFind(int32_t id, uint32_t n, const char* name);
// Every set cleared without releasing anything.
void EftResSetsClear(void);

SDK_EXTERN_C_END
