/*
 * Holds the attachment value table and material records, filled from package data and then read
 * through range-checked lookups. The two load functions must have succeeded before the lookups
 * give package values. A material's level becomes a value in two steps: AttachLevelIndex turns it
 * into a column, and AttachLevelValue reads that column in the channel's row.
 */
#include "battle/attach/attach_tables.h"

#include "core/base/pin.h"
#include "sdk/string.h"

// The loader reads package bytes directly as these records, so a changed size or offset would
// shift every field after it.
static_assert(sizeof(AttachMaterial) == 76);
static_assert(__builtin_offsetof(AttachMaterial, effect_flags) == 20);
static_assert(__builtin_offsetof(AttachMaterial, condition_flags) == 56);
static_assert(__builtin_offsetof(AttachMaterial, chance) == 66);
static_assert(__builtin_offsetof(AttachMaterial, target_flags) == 72);

GAME_PIN(ATTACH_VALUES) int16_t AttachValueTable[kAttachChannels][kAttachLevels];
GAME_PIN(ATTACH_MATERIALS) AttachMaterial AttachMaterials[kAttachMaterials];

namespace {

// Field by field: the two bytes at +70 keep what they held.
void copy_material(AttachMaterial& out, const AttachMaterial& in) {
  memcpy(out.levels, in.levels, sizeof out.levels);
  out.byte_19 = in.byte_19;
  out.effect_flags = in.effect_flags;
  memcpy(out.conditions, in.conditions, sizeof out.conditions);
  out.condition_flags = in.condition_flags;
  out.first_delay = in.first_delay;
  out.active_frames = in.active_frames;
  out.rearm_delay = in.rearm_delay;
  out.chance = in.chance;
  out.use_limit = in.use_limit;
  out.rank_points = in.rank_points;
  out.byte_69 = in.byte_69;
  out.target_flags = in.target_flags;
}

}  // namespace

extern "C" {

int32_t AttachLoadValueTable(const void* source, uint32_t size) {
  // The size is in bytes: 19 channels * 12 levels * 2 = 456 at least; a longer source is accepted
  // and its rest ignored.
  if (source == nullptr || size < sizeof AttachValueTable) return 0;
  memcpy(AttachValueTable, source, sizeof AttachValueTable);
  return 1;
}

int32_t AttachLoadMaterials(const void* source, uint32_t size) {
  // The check covers 449 * 76 = 34124 bytes and comes before the first copy, so a refused source
  // leaves the old records whole.
  if (source == nullptr || size < sizeof AttachMaterials) return 0;
  const auto* in = static_cast<const AttachMaterial*>(source);
  for (int32_t i = 0; i < kAttachMaterials; ++i) copy_material(AttachMaterials[i], in[i]);
  return 1;
}

const AttachMaterial* AttachGetMaterial(int32_t id) {
  return id >= 0 && id <= kAttachMaterialMax ? &AttachMaterials[id] : nullptr;
}

int32_t AttachLevelIndex(int32_t level) {
  if (level >= 1 && level <= 6) return 6 - level;
  if (level <= -1 && level >= -6) return 5 - level;
  // Level 0 ends here too, and AttachLevelValue answers 0 for index -1, so the two calls chain
  // without a test between them.
  return -1;
}

int32_t AttachLevelValue(int32_t channel, int32_t index) {
  if (channel < 0 || channel >= kAttachChannels || index < 0 || index >= kAttachLevels) return 0;
  return AttachValueTable[channel][index];
}

}  // extern "C"
