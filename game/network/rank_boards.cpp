/*
 * Maps a server's board name to the game's board number and makes random entry names for score
 * registration. RankBoardIndex matches the name's opening word to a family, splits at the first
 * underscore and lets either part_index or mode_index settle the number. Names are matched
 * loosely, by prefixes and single letters, so a new family word must not begin with, or be the
 * beginning of, an existing one. The lookup keeps no state, while the name maker advances the
 * game's random generator.
 */
#include "network/rank_boards.h"

#include "core/base/game_rand.h"
#include "sdk/format.h"
#include "sdk/string.h"

namespace {

enum { kChar = 8, kRuzi = 9, kCharParts = 10, kRuziParts = 19, kModeT = 4 };

// The index is the family's board when no part is given. For time attack the value 1 also serves
// as the mark by which mode_index recognises the family.
struct Family {
  const char* word;
  int32_t index;
  int32_t last_part;  // the last part number of a multi-part family; 0 for the modes
};

// Time attack's own index is found from the name's letters (time_base).
const Family kFamilies[] = {
    {"surv", 0, 0}, {"time", 1, 0}, {"end", 3, 0}, {"char", kChar, 81}, {"ruzi", kRuzi, 251},
};

const char* first_digit(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= '0' && *text <= '9') return text;
  }
  return nullptr;
}

// The part number's board among 1, 11, ... `last`: the last listed number that the text from
// the part's first digit begins with.
int32_t part_index(const Family& family, const char* part) {
  // Later matches replace earlier ones, so the longest listed number wins: "11" first matches 1
  // (board 10), then 11 (board 11 for "char"). For "ruzi", "101" ends at 19 + 100 / 10 = 29.
  // Digits that match nothing, such as "5", give -1.
  const char* digits = first_digit(part);
  if (digits == nullptr) return family.index;
  const int32_t first = family.index == kChar ? kCharParts : kRuziParts;
  int32_t found = -1;
  for (int32_t number = 1; number <= family.last_part; number += 10) {
    char listed[8];
    const int length = snprintf(listed, sizeof listed, "%d", static_cast<int>(number));
    if (strncmp(digits, listed, length) == 0) found = first + (number - 1) / 10;
  }
  return found;
}

// The whole name is searched, part included, and "r" is tested before "n", so a name holding both
// letters gives 2.
int32_t time_base(const char* name) {
  if (strchr(name, 'r') != nullptr) return 2;
  if (strchr(name, 'n') != nullptr) return 1;
  return -1;
}

int32_t mode_index(const Family& family, const char* name, const char* part) {
  const int32_t base = family.index == 1 ? time_base(name) : family.index;
  if (base < 0) return -1;
  // With an underscore only the part's first character counts: "surv_1" is board 0 and "surv_t" is
  // 0 + 4 = 4.
  if (part != nullptr) {
    if (*part >= '0' && *part <= '9') return base;
    return *part == 't' ? base + kModeT : -1;
  }
  const char* rest = name + strlen(family.word);
  if (first_digit(rest) != nullptr) return base;
  if (family.index == 1) {
    // "timeattack" has its own t's before the k, so only a t after the k marks the "t" board:
    // "timeattacknt" gives 1 + 4 = 5.
    const char* k = strchr(rest, 'k');
    return k != nullptr && strchr(k, 't') != nullptr ? base + kModeT : -1;
  }
  return strchr(rest, 't') != nullptr ? base + kModeT : -1;
}

const char* kind_word(int32_t kind) {
  switch (kind) {
    case 6: return "timeattackn";
    case 7: return "timeattackr";
    case 8: return "survival";
    case 9: return "endurance";
    default: return "";
  }
}

// Expects a draw of 0 to 61: 0 to 25 are small letters, 26 to 51 capitals and 52 to 61 digits, so
// 27 gives "B" and 61 gives "9".
char name_char(int32_t draw) {
  if (draw < 26) return static_cast<char>('a' + draw);
  if (draw < 52) return static_cast<char>('A' + draw - 26);
  return static_cast<char>('0' + draw - 52);
}

}  // namespace

extern "C" {

int32_t RankBoardIndex(const char* name) {
  for (const Family& family : kFamilies) {
    if (strncmp(name, family.word, strlen(family.word)) != 0) continue;
    const char* underscore = strchr(name, '_');
    const char* part = underscore != nullptr ? underscore + 1 : nullptr;
    // Without an underscore digits are not looked at, so "char21" is board 8 while "char_21" is
    // board 12.
    if (family.last_part != 0) return part != nullptr ? part_index(family, part) : family.index;
    return mode_index(family, name, part);
  }
  return -1;
}

char* RankMakeBoardName(int32_t kind, char* name) {
  memset(name, 0, kRankEntryNameBytes);
  // Room for the longest draw, 62 characters, and the terminator.
  char characters[64];
  const int32_t length = game_rand_range(24, 63);
  for (int32_t i = 0; i < length; ++i) characters[i] = name_char(game_rand_range(0, 62));
  characters[length] = '\0';
  snprintf(name, kRankEntryNameBytes, "%s_%s", kind_word(kind), characters);
  return name;
}

}  // extern "C"
