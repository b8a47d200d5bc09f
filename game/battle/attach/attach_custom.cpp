/*
 * Keeps four attachment set records in fixed places, found by set id through AttachCustomGet.
 * Setting a material or the style word ends in AttachCustomRank, which works the rank out again
 * from the points of both, while setting the name or clearing a record leaves out that step. Ids
 * without a record give null or do nothing.
 */
#include "battle/attach/attach_custom.h"

#include "battle/attach/attach_equip.h"
#include "battle/attach/attach_tables.h"
#include "core/base/debug_console.h"
#include "core/base/pin.h"
#include "sdk/string.h"

// 20 bytes of materials, 24 of name, the rank with 3 bytes of padding and the 4-byte style word
// make 52.
static_assert(sizeof(AttachCustomSet) == 52);
static_assert(__builtin_offsetof(AttachCustomSet, style) == 48);

GAME_PIN(ATTACH_CUSTOM) AttachCustomSet AttachCustomSets[kAttachCustomSets];

namespace {

// The bonus materials of the style word's four groups, by bit within the group.
constexpr int16_t kStyleMaterials[4][4] = {
    {432, 433, 434, 435}, {436, 437, 438, 439}, {440, 441, 442, 443}, {444, 445, 447, 446}};
// Must stay in falling order: AttachCustomRank stops at the first threshold the points reach.
constexpr int32_t kRankPoints[] = {24, 19, 14, 10, 5};

// Needs an id that has a material record, as the result is read without a null test. The style
// table and the range check in AttachCustomSetMaterial supply the ids.
int32_t points_of(int32_t material) { return AttachGetMaterial(material)->rank_points; }

// Only the lowest set bit of each group counts, because of the break. Style 0x23 has bits 0 and 1
// in group 0 and bit 1 in group 1, so it adds the points of 432 and 437 but not of 433.
int32_t style_points(uint32_t style) {
  int32_t points = 0;
  for (int32_t g = 0; g < 4; ++g)
    for (int32_t b = 0; b < 4; ++b)
      if ((style >> (4 * g + b) & 1) != 0) {
        points += points_of(kStyleMaterials[g][b]);
        break;
      }
  return points;
}

}  // namespace

extern "C" {

AttachCustomSet* AttachCustomGet(int32_t id) {
  switch (id) {
    case 474: return &AttachCustomSets[0];
    case 475: return &AttachCustomSets[1];
    case 476: return &AttachCustomSets[2];
    case 478: return &AttachCustomSets[3];
    default: return nullptr;
  }
}

AttachCustomSet* AttachCustomSetName(int32_t id, const IdList* name) {
  AttachCustomSet* set = AttachCustomGet(id);
  if (set != nullptr && name != nullptr) set->name = *name;
  return set;
}

AttachCustomSet* AttachCustomSetStyle(int32_t id, uint32_t style) {
  AttachCustomSet* set = AttachCustomGet(id);
  if (set == nullptr) return nullptr;
  set->style = style;
  return AttachCustomRank(id);
}

AttachCustomSet* AttachCustomSetMaterial(int32_t id, int32_t material, int32_t n) {
  AttachCustomSet* set = AttachCustomGet(id);
  // Narrowing comes before the range check, so 65535 turns into -1 and is refused.
  const int32_t m = static_cast<int16_t>(material);
  if (set == nullptr || m < 0 || m > kAttachMaterialMax) return set;
  if (n < 0 || n >= kAttachSlots)
    for (n = 0; n < kAttachSlots && set->materials[n] != 0; ++n) {}
  // Reached with n at 10 when the search found no empty slot; a full set stays as it was.
  if (n >= kAttachSlots) return set;
  set->materials[n] = static_cast<uint16_t>(m);
  return AttachCustomRank(id);
}

AttachCustomSet* AttachCustomRank(int32_t id) {
  AttachCustomSet* set = AttachCustomGet(id);
  if (set == nullptr) return nullptr;
  int32_t points = style_points(set->style);
  for (uint16_t m : set->materials) points += points_of(m);
  // 16 points are below 24 and 19 but not below 14, so the loop stops at rank 2.
  uint8_t rank = 0;
  while (rank < 5 && points < kRankPoints[rank]) ++rank;
  set->rank = rank;
  return set;
}

void AttachCustomClear(int32_t id) {
  AttachCustomSet* set = AttachCustomGet(id);
  if (set != nullptr) memset(set, 0, sizeof *set);
}

void AttachCustomClearPair(void) {
  AttachCustomClear(474);
  AttachCustomClear(475);
}

void AttachCustomResetEmpty(void) {
  AttachCustomClear(478);
  // The slots are copies of the set's materials, so clearing the record alone would leave player 1
  // with the old ones.
  if (AttachPlayerEquipment(1)->set_in_use == 478) AttachResetPlayerSlots(1);
}

void AttachCustomDump(const AttachCustomSet* record, int32_t on) {
  if (record == nullptr || on == 0) return;
  DbgPrintf("Mat ");
  for (uint16_t m : record->materials) DbgPrintf(" %d", m);
  DbgPrintf("\n");
  DbgPrintf("Name ");
  for (uint16_t c : record->name.codes) DbgPrintf(" %d", c);
  DbgPrintf("\n");
  DbgPrintf("Rank %d Ism 0x%x\n", record->rank, static_cast<unsigned>(record->style));
}

}  // extern "C"
