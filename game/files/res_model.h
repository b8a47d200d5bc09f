// The resource cache's models: built from their files at the heap top, and copied for every
// later request of a cached one.
#pragma once

#include <stdint.h>

#include "files/res_cache.h"

// A new pooled entry for the path, appended to the list (res_cache.cpp).
ResEntry* res_new_entry(const char* path, uint32_t flags);
// A loaded file image back to the main heap, or to video memory with kResVram.
void res_free_file(uint32_t flags, void* file);

// The model of the file at `path` in a new entry holding the model, the file and its size;
// null (no entry, nothing kept) when the file is missing or the model does not load.
ResEntry* res_load_model(const char* path, uint32_t flags);
// A new entry holding an instance copy of the cached model; null when it cannot be made.
ResEntry* res_copy_model(const ResEntry* hit, const char* path, uint32_t flags);
