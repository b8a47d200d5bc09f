// The resource cache's effect data sets (type 0x20): a texture dictionary and a ".par"
// definition file loaded together into one set record. Each request loads a new set, so
// that every set is relocated exactly once.
#pragma once

#include <stdint.h>

#include "files/res_cache.h"

struct EftDataSet;

// A new entry named after the ".par" path holding the set of `name` (its extension, when it
// has one, replaced by "_psp.ttd" and ".par"); null, with nothing kept, when either file is
// missing, "ptl" or "txg" is absent, or the sections' contents do not fit them.
ResEntry* res_load_particles(const char* name, uint32_t flags);
// The set's dictionary, file and record.
void res_free_particles(uint32_t flags, EftDataSet* set);
