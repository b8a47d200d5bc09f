/*
 * Keeps item state in GameSave as two bit sets indexed by item id and six slots that hold ids. The
 * flag functions for both sets share one range check, so they treat a bad id alike. The reset
 * fills the slots, marks the ordinary ids new and then hands out the default items.
 */
#include "network/save_items.h"

#include "core/base/math_curves.h"
#include "network/save_record.h"

namespace {

// Ids 0-463 start new; 464-478 start neither obtained nor new.
constexpr int32_t kNewItemIds = 464;
// The default items, obtained from the start; the list closes with item 0.
constexpr int32_t kDefaultItems[] = {1, 3, 2, 4, 5, 0};

// The id is cut to 16 bits first: 0x10005 counts as item 5, and 0xFFFF as -1, which is refused.
bool valid(int32_t item) {
  const int32_t id = static_cast<int16_t>(item);
  return id >= 0 && id < kSaveItemIds;
}

int32_t test(const uint8_t* set, int32_t item) {
  return valid(item) ? BitArrayTest(set, kSaveItemFlagBytes, static_cast<uint16_t>(item)) : 0;
}

void change(uint8_t* set, int32_t item, bool on) {
  if (!valid(item)) return;
  const uint32_t id = static_cast<uint16_t>(item);
  if (on) {
    BitArraySet(set, kSaveItemFlagBytes, id);
  } else {
    BitArrayClear(set, kSaveItemFlagBytes, id);
  }
}

// Obtained and seen.
void obtain(int32_t item) {
  SaveSetItemFlagA(item);
  SaveClearItemFlagB(item);
}

}  // namespace

extern "C" {

int32_t SaveTestItemFlagA(int32_t item) { return test(GameSave.item_flags_a, item); }
void SaveSetItemFlagA(int32_t item) { change(GameSave.item_flags_a, item, true); }
void SaveClearItemFlagA(int32_t item) { change(GameSave.item_flags_a, item, false); }
int32_t SaveTestItemFlagB(int32_t item) { return test(GameSave.item_flags_b, item); }
void SaveSetItemFlagB(int32_t item) { change(GameSave.item_flags_b, item, true); }
void SaveClearItemFlagB(int32_t item) { change(GameSave.item_flags_b, item, false); }

int32_t SaveGetItemSlot(int32_t, int32_t slot) {
  return slot >= 0 && slot < kSaveItemSlots ? GameSave.item_slots[slot] : 0;
}

// The id is not cut to 16 bits here, so 0x10005 is refused. The empty mark 253 lies inside the id
// range and can be stored.
int32_t SaveSetItemSlot(int32_t, int32_t slot, int32_t item) {
  if (slot < 0 || slot >= kSaveItemSlots || item < 0 || item >= kSaveItemIds) return 0;
  GameSave.item_slots[slot] = static_cast<int16_t>(item);
  return item;
}

// Slot 0 gives 1, slot 4 gives 5 and slot 5 gives the empty mark.
int16_t SaveDefaultItemSlot(int32_t slot) {
  return static_cast<int16_t>(slot >= 0 && slot < kSaveItemSlots - 1 ? slot + 1 : kSaveItemSlotEmpty);
}

// Flags of ids 464-478 are left as they are, so the record must be zeroed beforehand, as SaveInit
// does.
void SaveResetItems(void) {
  for (int32_t slot = 0; slot < kSaveItemSlots; ++slot) GameSave.item_slots[slot] = SaveDefaultItemSlot(slot);
  for (int32_t item = 0; item < kNewItemIds; ++item) {
    SaveClearItemFlagA(item);
    SaveSetItemFlagB(item);
  }
  // Must follow the loop, which clears A and sets B for these ids too.
  obtain(0);
  for (const int32_t item : kDefaultItems) obtain(item);
  GameSave.flag_word_1 = 0;
}

}  // extern "C"
