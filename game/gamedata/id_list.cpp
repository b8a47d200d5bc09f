/*
 * Builds, copies and selects names held as fixed-size lists of glyph codes. IdListSelect is the
 * way in for readers: it returns the stored name of a slot or pair, or builds an item, material or
 * fixed name in the one shared scratch list. Such a scratch result lasts only until the next call
 * that uses the scratch, so it must be copied to be kept. Pair names are built once from two
 * characters' name parts and stay until IdListClearPair empties them.
 */
#include "gamedata/id_list.h"

#include "battle/attach/attach_names.h"
#include "battle/battle_state.h"
#include "core/base/pin.h"
#include "gamedata/gd_data.h"
#include "network/save_record.h"
#include "sdk/fatal.h"
#include "sdk/rand.h"

GAME_PIN(ID_LIST_SCRATCH) IdList IdListScratch;

namespace {

// This bit is tested in battle_flags, the next two in a slot's entry_flags, and kSlotPairNamed in
// the slot's separate flags field.
constexpr uint32_t kTeamBattle = 0x80000000u;
constexpr uint32_t kSecondSlot = 0x20000000u;
constexpr uint32_t kWithPartner = 0x40000000u;
constexpr uint16_t kSlotPairNamed = 0x100;
constexpr int32_t kTeamVariant = 6;
constexpr int32_t kFullVariant = 0;
constexpr int32_t kItemsWithVariants = 51;
constexpr uint16_t kNoCharacterName[4] = {0x333, 0x334, 0x335, 0x336};

IdList* checked(IdList* list) {
  if (list == nullptr) sdk_fatal_message("id list: null list");
  return list;
}

bool slot_exists(int32_t p) { return p >= 0 && p < kBattlePlayers; }
bool side_exists(int32_t side) { return side == 0 || side == 1; }

PlayerSlot& slot(int32_t p) {
  if (!slot_exists(p)) sdk_fatal_message("id list: player slot %d", static_cast<int>(p));
  return GameBattle.player_slots[p];
}

IdList& pair_name(int32_t side) {
  if (!side_exists(side)) sdk_fatal_message("id list: pair name of side %d", static_cast<int>(side));
  return GameBattle.pair_names[side];
}

// Kind 1 answers with the pair name of side s when slot s carries the pair mark.
bool names_pair(int32_t s) {
  const PlayerSlot& own = slot(s);
  return (own.entry_flags & kSecondSlot) != 0 && (own.flags & kSlotPairNamed) != 0;
}

// Clearing here matters because the builders may write only part of the list or nothing at all;
// without it, codes of the previous name would show through.
IdList* scratch() {
  IdListClear(&IdListScratch);
  return &IdListScratch;
}

void set_flag(uint8_t* flag, uint8_t value) {
  if (flag != nullptr) *flag = value;
}

// Items whose own name the slot's name gives way to outside team battles.
bool named_item(uint32_t item) {
  // The spans leave out 0xFD and 0x130-0x1CF, so a slot with such an item keeps its own name.
  return (item >= 6 && item <= 0xFC) || (item >= 0xFE && item <= 0x12F) || (item >= 0x1D0 && item <= 0x1DE);
}

const IdList* item_name(int32_t item, int32_t field) {
  IdList* list = scratch();
  AttachGetItemName(list, item, field);
  return list;
}

const IdList* material_name(int32_t material, int32_t field) {
  IdList* list = scratch();
  AttachGetMatName(list, material, field);
  return list;
}

const GdFixedName* find_fixed_name(int32_t p) {
  for (const GdFixedName& name : kGdFixedNames) {
    if (name.p == p) return &name;
  }
  return nullptr;
}

const IdList* fixed_name(int32_t p) {
  if (const GdFixedName* name = find_fixed_name(p)) {
    IdList* list = scratch();
    IdListCopy(list, &name->name);
    return list;
  }
  sdk_fatal_message("id list: no fixed name %d", static_cast<int>(p));
}

// The lowest bit of the C library's draw, asked only when the flags leave the choice open.
bool coin(uint32_t flags, uint32_t never, uint32_t always) {
  // The never bits win when both are given. A forced choice makes no draw, so the flags also
  // decide how far the shared rand sequence advances.
  if ((flags & never) != 0) return false;
  return (flags & always) != 0 || (rand() & 1) != 0;
}

}  // namespace

extern "C" {

void IdListClear(IdList* list) {
  for (uint16_t& code : checked(list)->codes) code = kIdListEnd;
}

void IdListCopy(IdList* dst, const IdList* src) {
  checked(dst);
  checked(const_cast<IdList*>(src));
  for (int i = 0; i < kIdListEntries; ++i) dst->codes[i] = src->codes[i];
}

uint32_t IdListGet(const IdList* list, int32_t n) {
  if (list == nullptr || n < 0 || n >= kIdListEntries) return kIdListEnd;
  return list->codes[n];
}

uint32_t IdListSet(IdList* list, uint32_t value, int32_t n) {
  if (list == nullptr || n < 0 || n >= kIdListEntries) return kIdListEnd;
  list->codes[n] = static_cast<uint16_t>(value);
  // The list keeps only the low 16 bits, but the full value is returned; a refused write returns
  // kIdListEnd.
  return value;
}

void IdListConcat(IdList* dst, const IdList* a, const IdList* b) {
  // Building in a local list lets dst be the same list as a or b. With 7 and 6 codes, all 7 and
  // the first 4 are kept, which leaves the twelfth entry for the end.
  IdList out;
  int n = 0;
  const IdList* const parts[2] = {a, b};
  for (const IdList* part : parts) {
    for (int i = 0; i < kIdListEntries && part->codes[i] != kIdListEnd && n < kIdListCodesMax; ++i) {
      out.codes[n++] = part->codes[i];
    }
  }
  for (; n < kIdListEntries; ++n) out.codes[n] = kIdListEnd;
  IdListCopy(dst, &out);
}

// A negative character reads no name table: it is handled as one past the table.
void IdListDefault(IdList* dst, int32_t character, int32_t variant) {
  checked(dst);
  if (character < 0 || character >= kGdCharacters) {
    dst->codes[0] = kIdListEnd;
    return;
  }
  // Bit n of the mask says that variant n exists: a mask of 0x05 has variants 0 and 2. A missing
  // variant leaves dst as it was, so a caller with a fresh list must clear it first.
  if (variant < 0 || variant >= kIdNameVariants || (kGdCharNameVariants[character] >> variant & 1) == 0) return;
  const IdList& name = kGdCharIdNames[character][variant];
  for (int i = 0; i < kIdListEntries; ++i) {
    dst->codes[i] = name.codes[i];
    // Entries behind the end code keep their old values, so readers must stop at the end.
    if (name.codes[i] == kIdListEnd) return;
  }
}

void IdListForItem(IdList* dst, int32_t item, int32_t variant) {
  checked(dst);
  // No codes are ever added here: dst is either left as it was or made empty.
  if (item >= 0 && item < kItemsWithVariants && variant != 7 && variant != 8) return;
  dst->codes[0] = kIdListEnd;
}

void IdListFromChar(PlayerSlot* record, int32_t flag) {
  const bool team = (GameBattle.battle_flags & kTeamBattle) != 0 && flag != 1;
  // If the character lacks the chosen variant, the slot keeps the name it had.
  IdListDefault(&record->name, record->character, team ? kTeamVariant : kFullVariant);
}

void IdListBuildPair(IdList* dst, int32_t a, int32_t b, uint32_t flags) {
  // Flag 0x40 takes a's team-battle name alone and ignores b. Otherwise a gives the first part,
  // variant 2 (forced by 0x1) or 3 (by 0x2), and b the second part, variant 4 (by 0x8) or 5 (by
  // 0x10).
  if ((flags & 0x40) != 0) {
    IdListDefault(dst, a, kTeamVariant);
    return;
  }
  IdList first, second;
  IdListClear(&first);
  IdListDefault(&first, a, coin(flags, 0x1, 0x2) ? 3 : 2);
  IdListClear(&second);
  IdListDefault(&second, b, coin(flags, 0x8, 0x10) ? 5 : 4);
  IdListConcat(dst, &first, &second);
}

void IdListPairIfEmpty(int32_t side, const PlayerSlot* a, const PlayerSlot* b, uint32_t flags) {
  IdList& pair = pair_name(side);
  // A name already present is kept, so the random choice of parts is not made again until the pair
  // is cleared.
  if (pair.codes[0] != kIdListEnd) return;
  if (((a->entry_flags | b->entry_flags) & kWithPartner) != 0) return;
  if ((a->entry_flags & kSecondSlot) == 0 || (b->entry_flags & kSecondSlot) == 0) return;
  IdListBuildPair(&pair, a->character, b->character, flags);
}

void IdListClearPair(int32_t side) { IdListClear(&pair_name(side)); }

// The kind decides what p means: a side for 0 and 4, a player slot for 1, 3, 5, 24 and 25, and an
// item, material or other id elsewhere. Kinds 0-2, 5-7, 24 and 25 leave *flag untouched, so the
// caller should give it a value beforehand.
const IdList* IdListSelect(int32_t p, int32_t kind, uint8_t* flag) {
  switch (kind) {
    case 0: return &pair_name(p);
    case 1: {
      // Slots of equal parity share a side: slot 3 looks at slot 1 for the pair mark and at pair
      // name 1.
      const int32_t s = p % 2;
      if (names_pair(s)) return &pair_name(s);
      const PlayerSlot& record = slot(p);
      if ((GameBattle.battle_flags & kTeamBattle) == 0 && named_item(record.item_a)) return item_name(record.item_a, 0);
      return &record.name;
    }
    case 2: return reinterpret_cast<const IdList*>(SaveGetEntry56(p));
    case 3: set_flag(flag, 0); return &slot(p).name;
    case 4: set_flag(flag, 0); return &pair_name(p);
    case 5: return item_name(slot(p).item_a, 0);
    case 25: return item_name(slot(p).item_b, 0);
    case 6: return item_name(p, 0);
    case 8: set_flag(flag, 0); return item_name(p, 0);
    case 7: return material_name(p, 0);
    case 9: set_flag(flag, 0); return material_name(p, 0);
    case 10: case 11: case 12: case 13: case 14: case 15:
      set_flag(flag, 0);
      // Kinds 10-15 ask for fields 7-12.
      return material_name(p, kind - 3);
    case 16: case 17: case 18: case 19: case 20: case 21: {
      set_flag(flag, 0);
      IdList* list = scratch();
      IdListForItem(list, p, kind - 9);
      return list;
    }
    case 22: case 23:
      set_flag(flag, kind == 23 ? 1 : 0);
      return fixed_name(p);
    case 24: {
      PlayerSlot& record = slot(p);
      if (record.character != 0) {
        // This rewrites the stored name as well as returning it, and flag 1 picks the full name
        // even in a team battle.
        IdListFromChar(&record, 1);
        return &record.name;
      }
      IdList* list = scratch();
      for (int i = 0; i < 4; ++i) list->codes[i] = kNoCharacterName[i];
      return list;
    }
    default: return nullptr;
  }
}

// Mirrors the stops in IdListSelect, so a change to the cases there needs the same change here.
int32_t IdListAccepts(int32_t p, int32_t kind) {
  switch (kind) {
    case 0: case 4: return side_exists(p);
    // The side's slot is tested first because names_pair itself stops on a bad slot. With the pair
    // mark set, p need not be a slot: 6 is accepted through slot 0, but refused without the mark.
    case 1: return slot_exists(p % 2) && (names_pair(p % 2) || slot_exists(p));
    case 3: case 5: case 24: case 25: return slot_exists(p);
    case 22: case 23: return find_fixed_name(p) != nullptr;
    default: return 1;
  }
}

int32_t LoadoutGetIndex(int32_t p) { return slot(p).loadout_index; }

void LoadoutSetIndex(int32_t p, int32_t index) {
  if (index < 0 || index >= 10) sdk_fatal_message("loadout index %d", static_cast<int>(index));
  slot(p).loadout_index = index;
}

}
