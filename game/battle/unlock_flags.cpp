/*
 * Keeps one bit per id in GameSave.unlock_flags, in byte id / 8 at bit id % 8, so id 340 is bit 4
 * of byte 42. Tests and changes pass their id through checked() before they touch the array.
 * UnlockDefaults only sets bits and so keeps what was already earned; UnlockReset clears the array
 * first.
 */
#include "battle/unlock_flags.h"

#include "network/save_record.h"
#include "sdk/string.h"

namespace {

// The 27 characters that start locked, as flag ids, ended by -1; 425 (character 85) lies
// beyond the defaults' loop and changes nothing.
constexpr int32_t kLockedCharacters[] = {
    340, 348, 349, 350, 352, 355, 358, 367, 372, 373, 375, 381, 382, 390, 399, 400,
    402, 412, 414, 415, 416, 417, 418, 419, 421, 422, 423, 425, -1};
constexpr int32_t kSkippedExtras[] = {0, 30, -1};

bool listed(const int32_t* list, int32_t value) {
  for (; *list != -1; ++list) {
    if (*list == value) return true;
  }
  return false;
}

// The cast drops the high half before the range test: 65544 counts as 8, while 40000 turns
// negative and gives -1.
int32_t checked(int32_t id) {
  const int32_t value = static_cast<int16_t>(id);
  return value >= 0 && value < kUnlockFlags ? value : -1;
}

void set_range(int32_t first, int32_t last) {
  for (int32_t id = first; id <= last; ++id) ProgSetUnlock(id);
}

}  // namespace

extern "C" {

int32_t ProgTestUnlock(int32_t id) {
  const int32_t n = checked(id);
  return n >= 0 && (GameSave.unlock_flags[n >> 3] >> (n & 7) & 1) != 0 ? 1 : 0;
}

void ProgSetUnlock(int32_t id) {
  const int32_t n = checked(id);
  if (n >= 0) GameSave.unlock_flags[n >> 3] = static_cast<uint8_t>(GameSave.unlock_flags[n >> 3] | (1u << (n & 7)));
}

void ProgClearUnlock(int32_t id) {
  const int32_t n = checked(id);
  if (n >= 0) GameSave.unlock_flags[n >> 3] = static_cast<uint8_t>(GameSave.unlock_flags[n >> 3] & ~(1u << (n & 7)));
}

void UnlockReset(void) {
  memset(GameSave.unlock_flags, 0, sizeof GameSave.unlock_flags);
  GameSave.unlock_spare = 0;
  UnlockDefaults();
}

void UnlockDefaults(void) {
  ProgSetUnlock(8);
  ProgSetUnlock(60);
  ProgSetUnlock(164);
  set_range(582, 628);
  set_range(754, 760);
  ProgSetUnlock(769);
  // Covers flags 340-424: 58 of the 85 are set, and the 27 listed ones are left as they were.
  for (int32_t c = 0; c <= 84; ++c) {
    if (!listed(kLockedCharacters, kUnlockCharacterBase + c)) ProgSetUnlock(kUnlockCharacterBase + c);
  }
  // Sets 512-547 except 512 and 542.
  for (int32_t j = 0; j <= 35; ++j) {
    if (!listed(kSkippedExtras, j)) ProgSetUnlock(512 + j);
  }
  set_range(543, 546);
}

}
