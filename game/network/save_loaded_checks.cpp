/*
 * Walks the setups and item slots in GameSave and puts bad ones back to their reset values. A
 * setup is judged as a whole: its first bad field names the fault in the log line, and the entire
 * entry is reset. A slot is judged and reset on its own.
 */
#include "network/save_loaded_checks.h"

#include "gamedata/gd_data.h"
#include "gamedata/id_list.h"
#include "network/save_items.h"
#include "network/save_record.h"
#include "network/save_setups.h"
#include "sdk/fatal.h"

namespace {

// The one id beside the items and the end that a setup's name list holds.
constexpr uint16_t kIdListSpace = 0xFF20;

bool in_range(int32_t value, int32_t count) { return value >= 0 && value < count; }

bool name_code_valid(uint16_t code) {
  return code < kSaveItemIds || code == kIdListEnd || code == kIdListSpace;
}

// Why the setup cannot be used, or null.
const char* setup_fault(const SaveSetupEntry& entry) {
  for (int variant = 0; variant < 2; ++variant) {
    if (!in_range(entry.character[variant], kGdCharacters)) return "a character";
    if (!in_range(entry.colour[variant], kGdCostumes)) return "a colour";
  }
  // The loop does not stop at an end mark, so a bad code after the end also resets the setup.
  for (const uint16_t code : entry.names) {
    if (!name_code_valid(code)) return "an id";
  }
  return nullptr;
}

}  // namespace

extern "C" void SaveResetUntrusted(void) {
  for (int32_t index = 0; index < kSaveSetupCount; ++index) {
    const char* fault = setup_fault(GameSave.setups[index]);
    if (fault == nullptr) continue;
    sdk_game_line("save: setup %d holds %s outside the tables; reset", static_cast<int>(index), fault);
    SaveResetSetup(index);
  }
  for (int32_t slot = 0; slot < kSaveItemSlots; ++slot) {
    const int32_t item = GameSave.item_slots[slot];
    // A negative value fails the lower bound and is reset just like one of 479 or more.
    if (in_range(item, kSaveItemIds) || item == kSaveItemSlotEmpty) continue;
    sdk_game_line("save: item slot %d holds %d; reset", static_cast<int>(slot), static_cast<int>(item));
    GameSave.item_slots[slot] = SaveDefaultItemSlot(slot);
  }
}
