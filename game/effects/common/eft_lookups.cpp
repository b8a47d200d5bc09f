/*
 * Turns the battle's stage id into a tint colour through a fixed table, and gives a character's
 * size factor from a table filled at compile time. Both look-ups check the index before they read,
 * so an id out of range falls back to entry 0 or to 1.0.
 */
#include "effects/common/eft_lookups.h"

#include "battle/battle_state.h"

namespace {

constexpr uint32_t kStageColours[] = {0xffffffff, 0xffffd2a0, 0xffcdbe73, 0xfffff0be, 0xffffba97,
                                      0xffa1c3bc, 0xffebebff, 0xffcdbacd, 0xff858cc8, 0xff858cc8,
                                      0xff91c8fa, 0xffbecaf7, 0xff4669c8};
constexpr int32_t kStageCount = sizeof kStageColours / sizeof kStageColours[0];
constexpr int32_t kAliasFirst = 51, kAliasLast = 55, kAliasBase = 50;

constexpr int32_t kCharacters = 92;

struct CharScales {
  float values[kCharacters];
};

constexpr CharScales make_scales() {
  CharScales table{};
  for (float& v : table.values) v = 1.0f;
  return table;
}

constexpr CharScales kCharScales = make_scales();

// The stage object's first two words: its stage id and the word that selects stage 0.
struct StageHead {
  int32_t id;
  int32_t plain;
};

int32_t stage_id() {
  if (GameBattle.stage_object == 0) return 1;
  const StageHead* stage = reinterpret_cast<const StageHead*>(static_cast<uintptr_t>(GameBattle.stage_object));
  return stage->plain > 0 ? 0 : stage->id;
}

}  // namespace

extern "C" {

uint32_t EftStageColour(int32_t) {
  int32_t id = stage_id();
  // The fold has to come before the range check: id 53 becomes 3 and reads 0xfffff0be, while
  // unfolded it would lie past the 13 entries and fall back to entry 0.
  if (id >= kAliasFirst && id <= kAliasLast) id -= kAliasBase;
  return kStageColours[id >= 0 && id < kStageCount ? id : 0];
}

float EftCharScale(int32_t character) {
  return character >= 0 && character < kCharacters ? kCharScales.values[character] : 1.0f;
}

}  // extern "C"
