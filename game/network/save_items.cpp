#include "network/save_items.h"

#include "network/save_record.h"

namespace {

// The item's byte and bit in a 60-byte set; false outside 0-478.
bool locate(int32_t item, uint32_t& byte, uint8_t& bit) {
  const int32_t id = static_cast<int16_t>(item);
  if (id < 0 || id >= kSaveItemIds) return false;
  byte = static_cast<uint32_t>(id) >> 3;
  bit = static_cast<uint8_t>(1u << (id & 7));
  return true;
}

int32_t test(const uint8_t* set, int32_t item) {
  uint32_t byte;
  uint8_t bit;
  return locate(item, byte, bit) && (set[byte] & bit) != 0 ? 1 : 0;
}

void change(uint8_t* set, int32_t item, bool on) {
  uint32_t byte;
  uint8_t bit;
  if (!locate(item, byte, bit)) return;
  set[byte] = on ? static_cast<uint8_t>(set[byte] | bit) : static_cast<uint8_t>(set[byte] & ~bit);
}

}  // namespace

extern "C" {

int32_t SaveTestItemFlagA(int32_t item) { return test(GameSave.item_flags_a, item); }
void SaveSetItemFlagA(int32_t item) { change(GameSave.item_flags_a, item, true); }
void SaveClearItemFlagA(int32_t item) { change(GameSave.item_flags_a, item, false); }
int32_t SaveTestItemFlagB(int32_t item) { return test(GameSave.item_flags_b, item); }
void SaveSetItemFlagB(int32_t item) { change(GameSave.item_flags_b, item, true); }
void SaveClearItemFlagB(int32_t item) { change(GameSave.item_flags_b, item, false); }

}
