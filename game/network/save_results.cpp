/*
 * Turns a platform result word into one of the game's small codes. Both entry points try the
 * shared ranges first; only SaveMapResult then searches the table, and a word found nowhere gives
 * 47.
 */
#include "network/save_results.h"

namespace {

struct ResultRow {
  uint32_t word;
  int32_t code;
};

// The words a savedata dialog reports, with the game's code for each.
constexpr ResultRow kResultRows[] = {
    {0x80110300, 36}, {0x80110301, 37}, {0x80110341, 37}, {0x80110381, 37}, {0x801103C1, 37},
    {0x80110302, 38}, {0x80110342, 38}, {0x80110382, 38}, {0x801103C2, 38}, {0x80110383, 39},
    {0x80110344, 40}, {0x80110384, 40}, {0x80110305, 41}, {0x80110345, 41}, {0x80110385, 41},
    {0x801103C5, 41}, {0x80110306, 42}, {0x80110307, 43}, {0x80110347, 43}, {0x801103C7, 43},
    {0x80110308, 44}, {0x80110348, 44}, {0x80110388, 44}, {0x801103C8, 44}, {0x80110309, 48},
};

// 0-2 as they stand, 0x80110001-0x80110006 as 16-21; -1 for the other words.
int32_t common_code(uint32_t word) {
  if (word <= 2) return static_cast<int32_t>(word);
  // 0x80110003 gives 2 + 16 = 18.
  if (word >= 0x80110001 && word <= 0x80110006) return static_cast<int32_t>(word - 0x80110001 + 16);
  return -1;
}

}  // namespace

extern "C" {

int32_t SaveMapResult(uint32_t word) {
  const int32_t common = common_code(word);
  // 0 is a real code, so only -1 means not found.
  if (common >= 0) return common;
  for (const ResultRow& row : kResultRows) {
    if (row.word == word) return row.code;
  }
  return kSaveResultOther;
}

int32_t SaveMapMessageResult(uint32_t word) {
  const int32_t common = common_code(word);
  // A savedata word such as 0x80110307 gives 47 here, not 43.
  return common >= 0 ? common : kSaveResultOther;
}

}  // extern "C"
