/*
 * Reads and changes the flags kept in the global save record: two 16-bit words, three bit sets and
 * one 16-bit value. The word helpers each pass a fixed operation to SaveFlagWord1Op or
 * SaveFlagWord2Op, and the bit set functions go through the size-checked bit array helpers.
 * Changes are made in memory only; nothing here writes the save.
 */
#include "network/save_flags.h"

#include "core/base/math_curves.h"
#include "network/save_record.h"

namespace {

enum WordOperation : int32_t { kAssign = 0, kOr = 1 };
// The two words number their operations differently: 2 keeps the masked bits in word 1 but clears
// them in word 2, and 3 clears in word 1 but tests in word 2.
enum Word1Operation : int32_t { kWord1And = 2, kWord1AndNot = 3, kWord1Test = 4 };
enum Word2Operation : int32_t { kWord2AndNot = 2, kWord2Test = 3 };

// A negative bit is far outside as unsigned, so the bit helpers refuse it.
int32_t test(const uint8_t* set, int32_t bit) {
  return BitArrayTest(set, kSaveFlag56Bytes, static_cast<uint32_t>(bit));
}
void set(uint8_t* set, int32_t bit) { BitArraySet(set, kSaveFlag56Bytes, static_cast<uint32_t>(bit)); }
void clear(uint8_t* set, int32_t bit) { BitArrayClear(set, kSaveFlag56Bytes, static_cast<uint32_t>(bit)); }

}  // namespace

extern "C" {

int32_t SaveFlagWord1Op(uint32_t mask, int32_t operation) {
  uint16_t& word = GameSave.flag_word_1;
  const uint16_t bits = static_cast<uint16_t>(mask);
  switch (operation) {
    case kAssign:
      word = bits;
      // Gives back the mask as passed, including upper bits that the 16-bit word did not keep.
      return static_cast<int32_t>(mask);
    case kOr:
      word = static_cast<uint16_t>(word | bits);
      break;
    case kWord1And:
      word = static_cast<uint16_t>(word & bits);
      break;
    case kWord1AndNot:
      word = static_cast<uint16_t>(word & ~bits);
      break;
    case kWord1Test:
      // Answers 1 or 0, unlike word 2's test: with 6 in the word and a mask of 4, this gives 1 and
      // the other gives 4.
      return (word & bits) != 0 ? 1 : 0;
    default:
      return 0;
  }
  // The new word comes back sign-extended: setting 0x8000 in 0x7FFF returns -1, where word 2 would
  // return 65535.
  return static_cast<int16_t>(word);
}

// Takes operation and mask in the opposite order to SaveFlagWord1Op, and the compiler accepts them
// swapped without an error.
uint32_t SaveFlagWord2Op(int32_t operation, uint32_t mask) {
  uint16_t& word = GameSave.flag_word_2;
  const uint16_t bits = static_cast<uint16_t>(mask);
  switch (operation) {
    case kAssign:
      word = bits;
      return mask;
    case kOr:
      word = static_cast<uint16_t>(word | bits);
      return word;
    case kWord2AndNot:
      word = static_cast<uint16_t>(word & ~bits);
      return word;
    case kWord2Test:
      return static_cast<uint16_t>(word & bits);
    default:
      return 0;
  }
}

int32_t SaveFlagWord1Test(uint32_t mask) { return SaveFlagWord1Op(mask, kWord1Test); }
int32_t SaveFlagWord1Clear(uint32_t mask) { return SaveFlagWord1Op(mask, kWord1AndNot); }
int32_t SaveFlagWord1And(uint32_t mask) { return SaveFlagWord1Op(mask, kWord1And); }
int32_t SaveFlagWord1Set(uint32_t mask) { return SaveFlagWord1Op(mask, kOr); }
int32_t SaveFlagWord1Assign(uint32_t mask) { return SaveFlagWord1Op(mask, kAssign); }
uint32_t SaveFlagWord2Test(uint32_t mask) { return SaveFlagWord2Op(kWord2Test, mask); }
uint32_t SaveFlagWord2Clear(uint32_t mask) { return SaveFlagWord2Op(kWord2AndNot, mask); }
uint32_t SaveFlagWord2Set(uint32_t mask) { return SaveFlagWord2Op(kOr, mask); }

int32_t SaveGetValue16(void) { return GameSave.value16; }
// Narrowed to a signed 16-bit number, so 40000 becomes -25536.
void SaveSetValue16(int32_t value) { GameSave.value16 = static_cast<int16_t>(value); }

// The three sets share one size, and a bit outside it is refused by the helpers rather than
// reaching a neighbouring field.
int32_t SaveTestFlag56a(int32_t bit) { return test(GameSave.flags56_a, bit); }
void SaveClearFlag56a(int32_t bit) { clear(GameSave.flags56_a, bit); }
void SaveSetFlag56a(int32_t bit) { set(GameSave.flags56_a, bit); }
int32_t SaveTestFlag56b(int32_t bit) { return test(GameSave.flags56_b, bit); }
void SaveClearFlag56b(int32_t bit) { clear(GameSave.flags56_b, bit); }
void SaveSetFlag56b(int32_t bit) { set(GameSave.flags56_b, bit); }
int32_t SaveTestFlag56c(int32_t bit) { return test(GameSave.flags56_c, bit); }
void SaveClearFlag56c(int32_t bit) { clear(GameSave.flags56_c, bit); }
void SaveSetFlag56c(int32_t bit) { set(GameSave.flags56_c, bit); }

}  // extern "C"
