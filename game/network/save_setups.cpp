/*
 * Stores, resets and applies the player setups of the save record. Every access to a setup goes
 * through SaveGetEntry56, and a null entry leaves the state untouched. Applying follows the slot's
 * loadout_index to an entry and copies its names to the side's pair and one variant's values to
 * the player's battle entry; unapplying deselects it and drops the flag.
 */
#include "network/save_setups.h"

#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "gamedata/id_list.h"
#include "network/save_record.h"
#include "sdk/string.h"

namespace {

constexpr SaveSetupEntry kResetSetup = {
    {61, 62, 0xFF20, 51, 48, 67, 48, kIdListEnd, kIdListEnd, kIdListEnd, kIdListEnd, kIdListEnd},
    {0, 0},
    {0, 0},
    {0x3F, 0x3F, 0, 0},
    {311, 311},
    {0x20008142, 0x20008142},
    0};

bool valid_player(int32_t player) { return player >= 0 && player < kPlayerEntries; }

}  // namespace

extern "C" {

int32_t SaveStoreSetup(int32_t index, int32_t character0, int32_t character1, int32_t colour0, int32_t colour1,
                       int32_t c0, int32_t c1, uint32_t d0, uint32_t d1, const IdList* names) {
  SaveSetupEntry* entry = SaveGetEntry56(index);
  if (entry == nullptr) return 0;
  entry->character[0] = static_cast<int16_t>(character0);
  entry->character[1] = static_cast<int16_t>(character1);
  entry->colour[0] = static_cast<int16_t>(colour0);
  entry->colour[1] = static_cast<int16_t>(colour1);
  entry->value_c[0] = static_cast<uint16_t>(c0);
  entry->value_c[1] = static_cast<uint16_t>(c1);
  // The bit is set whatever the caller passes: 0x142 is stored as 0x20000142.
  entry->value_d[0] = d0 | kSaveSetupValueD;
  entry->value_d[1] = d1 | kSaveSetupValueD;
  // names must point to a list. The entry's extra values are left as they were, for
  // SaveSetSetupExtra to fill.
  memcpy(entry->names, names->codes, sizeof entry->names);
  entry->used = 1;
  return 1;
}

int32_t SaveSetSetupExtra(int32_t index, int32_t e0, int32_t e1, int32_t e2, int32_t e3) {
  SaveSetupEntry* entry = SaveGetEntry56(index);
  if (entry == nullptr) return 0;
  const int32_t values[4] = {e0, e1, e2, e3};
  // Values are cut to 16 bits: 0x12345 is stored as 0x2345.
  for (int i = 0; i < 4; ++i) entry->extra[i] = static_cast<uint16_t>(values[i]);
  return 1;
}

void SaveResetSetup(int32_t index) {
  if (SaveSetupEntry* entry = SaveGetEntry56(index)) *entry = kResetSetup;
}

void SaveResetSetups(void) {
  for (int32_t index = 0; index < kSaveSetupCount; ++index) SaveResetSetup(index);
}

int32_t SaveApplySetup(int32_t player) {
  if (!valid_player(player)) return 0;
  PlayerSlot& slot = GameBattle.player_slots[player];
  const SaveSetupEntry* entry = SaveGetEntry56(slot.loadout_index);
  if (entry == nullptr) return 0;
  // The pair belongs to the side: players 0 and 2 both write pair 0, so the names of the later one
  // stand.
  memcpy(GameBattle.pair_names[player % 2].codes, entry->names, sizeof entry->names);
  const int variant = player >= 2 ? 1 : 0;
  PlayerEntry& battle_entry = GamePlayerEntries.entries[player];
  battle_entry.character = entry->character[variant];
  battle_entry.form = entry->colour[variant];
  battle_entry.player_flags = entry->value_d[variant];
  battle_entry.next_loadout = static_cast<int16_t>(entry->value_c[variant]);
  slot.flags = static_cast<uint16_t>(slot.flags | kSaveSetupApplied);
  return 1;
}

int32_t SaveUnapplySetup(int32_t player) {
  if (!valid_player(player)) return 0;
  IdListClearPair(player % 2);
  PlayerSlot& slot = GameBattle.player_slots[player];
  // -1 selects no entry, so SaveApplySetup returns 0 until another index is set.
  slot.loadout_index = -1;
  slot.flags = static_cast<uint16_t>(slot.flags & ~kSaveSetupApplied);
  return 1;
}

}  // extern "C"
