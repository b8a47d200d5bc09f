/*
 * Answers questions about characters from the recorded alternative ids, the build-time tables and
 * the unlock flags. A recorded id of 0 is read as no form.
 */
#include "gamedata/gd_chars.h"

#include "battle/char_info.h"
#include "battle/unlock_flags.h"
#include "gamedata/gd_data.h"

namespace {

constexpr int32_t kNoRoster = 0x200;

struct FixedBase {
  int32_t id, base;
};
constexpr FixedBase kFixedBases[] = {{79, 32}, {74, 2}, {71, 40}, {61, 7}, {69, 44}, {23, 66}, {84, 66}};

// Both are forms of one person: their groups (the table script holds them to the persons
// with several forms) have one head.
bool one_person(int32_t a, int32_t b) {
  const auto in_table = [](int32_t id) { return id > 0 && id < kGdCharacters; };
  return in_table(a) && in_table(b) && kGdCharGroups[a][0] == kGdCharGroups[b][0];
}

}  // namespace

extern "C" {

int32_t GdCharFirstForm(int32_t id) {
  const int32_t first = ProgCharAltId(id, 0);
  return first != 0 ? first : id;
}

// The fixed list is searched first and so overrides a recorded form: 79 gives 32 whatever its
// record holds.
int32_t GdBaseCharId(int32_t id) {
  if (id == 0) return 0;
  for (const FixedBase& f : kFixedBases) {
    if (f.id == id) return f.base;
  }
  return GdCharFirstForm(id);
}

int32_t GdCharSame(int32_t a, int32_t b, int32_t loose) {
  if (a == b) return 1;
  if (loose == 0) return 0;
  // Without the test for 0, character 0 would match any character that lacks a recorded form. Only
  // a's record is consulted, so swapping a and b can change this test, but not the group test
  // below.
  if (b != 0 && (b == ProgCharAltId(a, 0) || b == ProgCharAltId(a, 1))) return 1;
  return one_person(a, b) ? 1 : 0;
}

int32_t GdCharAltId(int32_t id) { return ProgCharAltId(id, 1); }

int32_t GdCharFlags(int32_t id) {
  const CharInfo* const info = ProgGetCharInfo(id);
  return info == nullptr ? 0 : info->words[1];
}

int32_t GdCharSelectable(int32_t id) {
  // The range test comes first, so ids outside the roster never reach the flag lookups.
  if (id < 1 || id > kGdCharacters - 1 || ProgCharHasFlag(id, kNoRoster) != 0) return 0;
  return ProgTestUnlock(kUnlockCharacterBase + id) != 0 ? 1 : 0;
}

int32_t GdCharLoadout(int32_t id) { return id >= 0 && id < kGdCharacters ? kGdCharLoadouts[id] : 0; }

}
