/*
 * Turns source records into the table of 464 sets and answers questions about a set by field
 * number. AttachBuildLoadouts has to run before the table gives useful answers. The small getters
 * all go through AttachGetLoadoutField, so its id check and its answers for ids without a record
 * hold for them too.
 */
#include "battle/attach/attach_loadouts.h"

#include "battle/attach/attach_names.h"
#include "core/base/pin.h"
#include "sdk/string.h"

static_assert(sizeof(AttachLoadoutSource) == 28);
static_assert(sizeof(AttachLoadout) == 68);
static_assert(__builtin_offsetof(AttachLoadout, flags) == 64);

GAME_PIN(ATTACH_LOADOUTS) AttachLoadout AttachLoadouts[kAttachLoadouts];
GAME_PIN(ATTACH_NAME_SCRATCH) IdList AttachNameScratch;

namespace {

constexpr int32_t kNameEmpty = 0xFFFE;
constexpr int32_t kNameBlank = 0xFF20;

// The set's name code n through the scratch list; -1 for none.
int32_t name_char(int32_t id, int32_t n) {
  // The list is shared by all calls, so it is refilled with the empty code first; otherwise codes
  // of a longer, earlier name could remain.
  for (auto& code : AttachNameScratch.codes) code = 0xFFFE;
  AttachGetItemName(&AttachNameScratch, id, 0);
  if (n < 0 || n >= kIdListEntries) return -1;
  const int32_t code = AttachNameScratch.codes[n];
  return code == kNameEmpty || code == kNameBlank ? -1 : code;
}

// Counts from slot n to the end: with slots 0, 1 and 4 filled, n = 1 gives 2. A bad n gives -1, a
// set without a record 0.
int32_t count_materials(const AttachLoadout* set, int32_t n) {
  if (n < 0 || n >= kAttachSlots) return -1;
  int32_t count = 0;
  if (set != nullptr)
    for (int32_t i = n; i < kAttachSlots; ++i) count += set->materials[i] != 0 ? 1 : 0;
  return count;
}

}  // namespace

extern "C" {

int32_t AttachBuildLoadouts(const AttachLoadoutSource* source, uint32_t size) {
  // 464 records of 28 bytes need 12992 bytes; a larger source is accepted and the rest ignored.
  if (source == nullptr || size < sizeof(AttachLoadoutSource) * kAttachLoadouts) return 0;
  for (int32_t i = 0; i < kAttachLoadouts; ++i) {
    AttachLoadout& out = AttachLoadouts[i];
    // The built record is 40 bytes longer than its source, and those bytes have no source value,
    // so they stay 0.
    memset(&out, 0, sizeof out);
    memcpy(out.materials, source[i].materials, sizeof out.materials);
    out.value = source[i].value;
    out.kind = source[i].kind;
    out.flags = source[i].flags;
  }
  return 1;
}

int32_t AttachGetLoadoutField(int32_t id, int32_t field, int32_t n) {
  if (id < 0 || id >= kAttachLoadoutIds) return 0;
  // Ids 464-478 pass the check above but have no record. Their name is still looked up, since
  // field 1 needs only the id.
  const AttachLoadout* set = id < kAttachLoadouts ? &AttachLoadouts[id] : nullptr;
  switch (field) {
    case 0: return set != nullptr && n >= 0 && n < kAttachSlots ? set->materials[n] : 0;
    case 1: return name_char(id, n);
    case 2: return set != nullptr ? set->kind : 0;
    case 3: return set != nullptr ? static_cast<int32_t>(set->flags) : 0;
    case 4: return count_materials(set, n);
    // This is 65535 in the 32-bit result and equals -1 only when read as signed 16-bit.
    case 5: return 0xFFFF;
    default: return 0;
  }
}

int32_t AttachGetLoadoutMaterial(int32_t id, int32_t n) { return AttachGetLoadoutField(id, 0, n); }
int32_t AttachGetLoadoutNameChar(int32_t id, int32_t n) { return AttachGetLoadoutField(id, 1, n); }
int32_t AttachGetLoadoutKind(int32_t id) { return AttachGetLoadoutField(id, 2, 0); }
// The flag word passes through a signed result, and the cast back restores all 32 bits.
uint32_t AttachGetLoadoutFlags(int32_t id) { return static_cast<uint32_t>(AttachGetLoadoutField(id, 3, 0)); }
int32_t AttachCountLoadoutMaterials(int32_t id, int32_t n) { return AttachGetLoadoutField(id, 4, n); }

}
