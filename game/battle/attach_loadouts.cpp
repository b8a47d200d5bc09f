/*
 * Expands the 28-byte source loadouts into the 68-byte records that the flag lookup reads.
 */
#include "battle/attach_loadouts.h"

#include "sdk/string.h"

static_assert(sizeof(AttachLoadoutSource) == 28);
static_assert(sizeof(AttachLoadout) == 68);
static_assert(__builtin_offsetof(AttachLoadout, flags) == 64);

AttachLoadout AttachLoadouts[kAttachLoadouts];

extern "C" {

// The source must hold kAttachLoadouts records, as no size is passed to check it against.
void AttachBuildLoadouts(const AttachLoadoutSource* source) {
  for (int32_t i = 0; i < kAttachLoadouts; ++i) {
    AttachLoadout& out = AttachLoadouts[i];
    // Cleared first, so bytes the source has no field for read as 0, also after a rebuild.
    memset(&out, 0, sizeof out);
    memcpy(out.materials, source[i].materials, sizeof out.materials);
    out.value = source[i].value;
    out.kind = source[i].kind;
    out.flags = source[i].flags;
  }
}

uint32_t AttachGetLoadoutFlags(int32_t id) {
  return id >= 0 && id < kAttachLoadouts ? AttachLoadouts[id].flags : 0;
}

}
