/*
 * Looks up rows of a fixed table by character id and hands out single words of them. The accessors
 * all go through one bounds-checked row lookup, so a bad id gives a default instead of a read
 * outside the table.
 */
#include "battle/char_info.h"

#include "core/base/pin.h"

GAME_PIN(CHAR_INFO_TABLE) CharInfo CharInfoTable[kCharInfoRows];

namespace {

constexpr int32_t kFirstAction = 7;
constexpr int32_t kAngleWord = 19;
constexpr float kMissingAngle = 48.9988f;

int32_t word(int32_t c, int32_t w) {
  const CharInfo* const info = ProgGetCharInfo(c);
  return info == nullptr ? 0 : info->words[w];
}

}  // namespace

extern "C" {

const CharInfo* ProgGetCharInfo(int32_t c) { return c >= 0 && c < kCharInfoRows ? &CharInfoTable[c] : nullptr; }

int32_t ProgCharClassMask(int32_t c) { return word(c, 0); }
// The cast sign-extends the low byte, so 0xFF reads as -1.
int32_t ProgCharVariantCount(int32_t c) { return static_cast<int8_t>(word(c, 1) & 0xFF); }
int32_t ProgCharAltId(int32_t c, int32_t which) { return word(c, which == 1 ? 3 : 2); }
int32_t ProgCharInfoWord4(int32_t c) { return word(c, 4); }
int32_t ProgCharHasFlag(int32_t c, int32_t mask) { return mask & word(c, 6); }

int32_t ProgCharActionList(int32_t c, int32_t l, int32_t n) {
  const CharInfo* const info = ProgGetCharInfo(c);
  if (info == nullptr || l < 0 || l >= kCharActionLists || n < 0 || n >= kCharActions) return -1;
  // The two lists lie back to back in words 7 to 18: list 1, action 2 is word 7 + 6 + 2 = 15.
  return info->words[kFirstAction + kCharActions * l + n];
}

float ProgCharFloat(int32_t c) {
  const CharInfo* const info = ProgGetCharInfo(c);
  if (info == nullptr) return kMissingAngle;
  float value;
  // The word holds a float's bit pattern, so it is copied bitwise; an integer conversion would
  // change the value.
  __builtin_memcpy(&value, &info->words[kAngleWord], sizeof value);
  return value;
}

}
