/*
 * Holds the player entries and the character classes, writes the entries' start-up values and
 * answers questions about them. PlayerEntriesInit wipes the whole table before it writes the
 * defaults, while PlayerEntriesClearCounters leaves characters, sides and the stage alone. The
 * lead-class query gives meaningful answers only once CharClassTable is filled.
 */
#include "battle/player_entries.h"

#include "core/base/pin.h"
#include "sdk/string.h"

GAME_PIN(PLAYER_ENTRIES) PlayerEntryTable GamePlayerEntries;
GAME_PIN(CHAR_CLASS_TABLE) int32_t CharClassTable[kCharacterCount];

namespace {

// Defaults of each entry that start-up writes; the other words are 0.
struct EntryDefaults {
  int32_t word_4, character, side, cpu_strength;
};
constexpr EntryDefaults kDefaults[kPlayerEntries] = {
    {0, 1, 0, 0}, {1, 13, 1, 255}, {1, 2, 2, 255}, {0, 39, 3, 255}};
constexpr int32_t kDefaultStage = 54;
constexpr int32_t kDefaultWord316 = 100;
constexpr int32_t kDefaultWord356 = 128;
// The extra words, +104 .. +123 of an entry, inside its equipment block at +24.
constexpr int kExtraFirst = 104 - 24, kExtraWords = 5;

// A character id outside the table has class 0.
int32_t character_class(int32_t character) {
  return character >= 0 && character < kCharacterCount ? CharClassTable[character] : 0;
}

}  // namespace

extern "C" {

void PlayerEntriesInit(void) {
  // Fields that get no default below keep the 0 from this fill.
  memset(&GamePlayerEntries, 0, sizeof GamePlayerEntries);
  for (int i = 0; i < kPlayerEntries; ++i) {
    PlayerEntry& entry = GamePlayerEntries.entries[i];
    entry.word_4 = kDefaults[i].word_4;
    entry.character = kDefaults[i].character;
    entry.word_316 = kDefaultWord316;
    entry.side = kDefaults[i].side;
    entry.cpu_strength = kDefaults[i].cpu_strength;
    entry.word_356 = kDefaultWord356;
  }
  GamePlayerEntries.stage = kDefaultStage;
  for (int32_t& word : GamePlayerEntries.words_24) word = -1;
}

void PlayerEntriesClearCounters(void) {
  for (PlayerEntry& entry : GamePlayerEntries.entries) {
    entry.flags = 0;
    entry.word_4 = 0;
    for (int32_t& word : entry.team_presets) word = 0;
    entry.partner = 0;
    for (int32_t& id : entry.alt_characters) id = 0;
  }
}

// With classes 1, 0, 1, 1 entries 0 and 2 are marked. With 1, 2, 0, 2 only one entry has class 1,
// so its mark is dropped and entry 1 alone counts.
int PlayerEntryIsLeadClass(int32_t n) {
  if (n < 0 || n >= kPlayerEntries) return 0;
  bool marked[kPlayerEntries] = {};
  int count = 0;
  // Stops at the second match, so a third entry of class 1 is not marked.
  for (int i = 0; i < kPlayerEntries && count < 2; ++i) {
    if (character_class(GamePlayerEntries.entries[i].character) != 1) continue;
    marked[i] = true;
    ++count;
  }
  if (count < 2) {
    for (int i = 0; i < kPlayerEntries; ++i) marked[i] = false;
    for (int i = 0; i < kPlayerEntries; ++i) {
      if (character_class(GamePlayerEntries.entries[i].character) != 2) continue;
      marked[i] = true;
      break;
    }
  }
  return marked[n] ? 1 : 0;
}

int PlayerEntriesHaveExtra(void) {
  for (const PlayerEntry& entry : GamePlayerEntries.entries) {
    for (int n = 0; n < kExtraWords; ++n) {
      uint32_t word;
      // The offsets within the block run from 80 to 96 in steps of 4; memcpy reads each word
      // without needing it aligned.
      memcpy(&word, entry.equipment + kExtraFirst + 4 * n, sizeof word);
      if (word != 0) return 1;
    }
  }
  return 0;
}

}
