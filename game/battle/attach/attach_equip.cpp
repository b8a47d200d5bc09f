/*
 * Fills the equipment inside each player entry from a set id. AttachEquipPlayers picks the players
 * and hands each one's next set to AttachEquipLoadout, which finds the materials and writes them
 * slot by slot through AttachSetSlot and AttachSlotInit. Ids below 464 read the loadout table,
 * while 474, 475, 476 and 478 read the custom records.
 */
#include "battle/attach/attach_equip.h"

#include "battle/attach/attach_custom.h"
#include "battle/attach/attach_tables.h"
#include "battle/player_entries.h"
#include "battle/battle_state.h"
#include "battle/unlock_flags.h"
#include "core/spine/game_records.h"
#include "sdk/string.h"

static_assert(sizeof(AttachSlot) == 28);
static_assert(sizeof(AttachEquipment) == 292);
// The set id and padding take 4 bytes and the ten slots 280, which puts active_frames at 284.
static_assert(__builtin_offsetof(AttachEquipment, active_frames) == 308 - 24);

namespace {

constexpr uint32_t kHeldMaterial = 0x20;  // material +72
constexpr int32_t kNoStatsMode = 7;

// Null means the id has no materials, which AttachEquipLoadout turns into ten empty slots. Set 478
// is cleared before it is read, so it also equips as empty.
const uint16_t* set_materials(int32_t set) {
  if (set >= 0 && set < kAttachLoadouts) return AttachLoadouts[set].materials;
  switch (set) {
    case 478: AttachCustomResetEmpty(); [[fallthrough]];
    case 474: case 475: case 476: return AttachCustomGet(set)->materials;
    default: return nullptr;
  }
}

uint32_t largest_record_word() {
  uint32_t top = 0;
  for (uint32_t w : GameOptions.record_words) top = w > top ? w : top;
  return top;
}

}  // namespace

extern "C" {

// The result points into the player entry itself, so writes through it change the entry directly.
AttachEquipment* AttachPlayerEquipment(int32_t player) {
  if (player < 0 || player >= kPlayerEntries) return nullptr;
  return reinterpret_cast<AttachEquipment*>(GamePlayerEntries.entries[player].equipment);
}

int32_t AttachSlotInit(AttachSlot* slot, int32_t material) {
  const AttachMaterial* m = AttachGetMaterial(material);
  if (slot == nullptr || m == nullptr) return 0;
  slot->material = static_cast<uint16_t>(material);
  slot->timer = m->first_delay;
  slot->uses = 0;
  slot->state = 0;
  // An empty slot keeps state 0. A filled one starts as 0x2, or 0x42 when its material has the
  // held bit.
  if (material != 0) slot->state = kAttachArmed | ((m->target_flags & kHeldMaterial) != 0 ? kAttachHeld : 0);
  memset(slot->extra, 0, sizeof slot->extra);
  slot->word_24 = 0;
  return 1;
}

int32_t AttachSlotMaterial(const AttachEquipment* equipment, int32_t n) {
  return equipment != nullptr && n >= 0 && n < kAttachSlots ? equipment->slots[n].material : 0;
}

int32_t AttachSetSlot(AttachEquipment* equipment, int32_t material, int32_t n, int32_t keep) {
  if (equipment == nullptr) return 0;
  if (n == -1)
    for (n = 0; n < kAttachSlots && equipment->slots[n].material != 0; ++n) {}
  // Also catches a search that found no empty slot, which leaves n at 10.
  if (n < 0 || n >= kAttachSlots) return 0;
  AttachSlot& slot = equipment->slots[n];
  if (keep != 0 && slot.material != 0) material = slot.material;
  AttachSlotInit(&slot, material);
  return 1;
}

int32_t AttachEquipLoadout(AttachEquipment* equipment, int32_t set) {
  if (equipment == nullptr) return 0;
  // Stored before set_materials runs, because its 478 case reads player 1's set_in_use.
  equipment->set_in_use = static_cast<uint16_t>(set);
  const uint16_t* materials = set_materials(set);
  // Writes all ten slots even without materials, so nothing of the previous set stays behind.
  for (int32_t i = 0; i < kAttachSlots; ++i) AttachSetSlot(equipment, materials != nullptr ? materials[i] : 0, i, 0);
  equipment->active_frames = 0;
  equipment->set_flags = AttachGetLoadoutFlags(set);
  return 1;
}

int32_t AttachEquipPlayers(int32_t mode) {
  // Has to come before the loop, which copies the materials of 474 and 475 into the slots.
  if (mode != -10) AttachCustomClearPair();
  AttachFillScaleInputs();
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    if ((mode == 0 && (p & 1) != 0) || (mode == 1 && (p & 1) == 0)) continue;
    PlayerEntry& entry = GamePlayerEntries.entries[p];
    AttachEquipment* equipment = AttachPlayerEquipment(p);
    equipment->set_in_use = static_cast<uint16_t>(entry.next_loadout);
    AttachEquipLoadout(equipment, equipment->set_in_use);
  }
  return 1;
}

// Bits 29 and 30 come from the player and the rest from the set; bits 12-15 survive only with the
// player's bit 29 set and bit 30 clear. For set flags 0xF001, player flags 0x20000000 give
// 0x2000F001, and 0x40000000 give 0x40000001.
uint32_t AttachMergeLoadoutFlags(uint32_t player_flags, int32_t set) {
  uint32_t l = AttachGetLoadoutFlags(set) & 0x9FFFFFFFu;
  if ((player_flags & 0x20000000u) == 0) l &= ~0x0000F000u;
  if ((player_flags & 0x40000000u) != 0) l = (l & 0xBFFF0FFFu) | 0x40000000u;
  return (player_flags & 0x60000000u) | l;
}

void AttachResetPlayerSlots(int32_t player) {
  if (player != 0 && player != 1) return;
  AttachEquipment* equipment = AttachPlayerEquipment(player);
  for (int32_t i = 0; i < kAttachSlots; ++i) AttachSlotInit(&equipment->slots[i], 0);
}

void AttachFillScaleInputs(void) {
  if (GameBattle.game_mode == kNoStatsMode) return;
  int32_t unlocked = 0;
  // Counts over 52 ids, so the input lies between 0 and 52, the same for each player.
  for (int32_t id = 112; id <= 163; ++id) unlocked += ProgTestUnlock(id) != 0 ? 1 : 0;
  for (PlayerEntry& entry : GamePlayerEntries.entries) {
    entry.scale_inputs[0] = static_cast<int32_t>(GameOptions.word_c8);
    entry.scale_inputs[1] = static_cast<int32_t>(GameGetNetCount());
    entry.scale_inputs[2] = static_cast<int32_t>(largest_record_word());
    entry.scale_inputs[3] = static_cast<int32_t>(GameOptions.play_total);
    entry.scale_inputs[4] = unlocked;
  }
}

}  // extern "C"
