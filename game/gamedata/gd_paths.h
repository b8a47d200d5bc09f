// Resource and pack paths from a category, an id, a variant and a number (with a sub number
// and a suffix). The host intercepts build_resource_path by its fixed address and may rewrite
// its variant before the path is built, so its arguments and their order are fixed.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The longest path written to `out`, without its terminator.
enum { kGdPathMax = 255 };

// The path of a resource inside the packs (the name find_resource takes).
void build_resource_path(char* out, int32_t category, int32_t id, int32_t variant, int32_t number,
                         int32_t sub, const char* suffix);
// build_resource_path called from the fixed place whose return address marks a fighter
// model's path (the character packages' path of the scripts' path builder).
void GdModelPathCall(char* out, int32_t category, int32_t id, int32_t variant, int32_t number,
                     int32_t sub, const char* suffix);
// The path of the pack holding such resources, or its compact name while the installed copy
// is in use.
void GdBuildPackPath(char* out, int32_t category, int32_t id, int32_t variant, int32_t number,
                     int32_t sub, const char* suffix);
// The installed copy's compact name of a pack.
void GdBuildCompactPath(char* out, int32_t category, int32_t id, int32_t variant, int32_t number,
                        int32_t sub, const char* suffix);

SDK_EXTERN_C_END
