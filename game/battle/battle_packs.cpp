#include "battle/battle_packs.h"

#include "battle/player_entries.h"
#include "files/file_bank.h"
#include "files/pack_reader.h"
#include "gamedata/gd_paths.h"
#include "gamedata/gd_tables.h"
#include "sdk/thread.h"

namespace {

constexpr int32_t kPathChars = 128;
constexpr uint32_t kCharacterBank = 0x20000000;
constexpr uint32_t kSceneBank = 0x08000000;
constexpr uint32_t kCommonBank = 0x04000000;
constexpr uint32_t kNoBank = 0;
constexpr int32_t kCharacterCategory = 1;
constexpr int32_t kCharacterPacks = 34;
constexpr uint32_t kPollMicroseconds = 20000;
// The pack's file: the sector list and the file data bank know packs by their file names.
constexpr char kPackSuffix[] = ".fpk";

// The file data bank's tag of a pack category; 0 for a category the battle does not load.
uint32_t bank_tag(int32_t category) {
  switch (category) {
    case 1: case 6:
      return kCharacterBank;
    case 2: case 4: case 7: case 9: case 10: case 20: case 21: case 23: case 24: case 29: case 33:
    case 34: case 35: case 36:
      return kSceneBank;
    case 5: case 8: case 15: case 17:
      return kCommonBank;
    default:
      return kNoBank;
  }
}

// Character packs take a costume the character has: always for category 1, on request for 34.
void pack_path(char* out, int32_t category, int32_t id, int32_t variant, int32_t adjust) {
  if (category == kCharacterCategory || (category == kCharacterPacks && adjust != 0)) {
    variant = GdClampCostume(id, variant);
  }
  GdBuildPackPath(out, category, id, variant, 0, 0, kPackSuffix);
}

bool every_player(int32_t category, int32_t id) { return category == kCharacterPacks && id == 0; }

}  // namespace

extern "C" {

void BtlPreloadPack(int32_t category, int32_t id, int32_t variant, int32_t adjust) {
  const uint32_t tag = bank_tag(category);
  if (tag == kNoBank) return;
  char path[kPathChars];
  if (!every_player(category, id)) {
    pack_path(path, category, id, variant, adjust);
    FdbRequest(path, tag);
    return;
  }
  for (const PlayerEntry& entry : GamePlayerEntries.entries) {
    if (entry.character == 0) continue;
    pack_path(path, category, entry.character, entry.form, adjust);
    FdbRequest(path, tag);
  }
}

int32_t BtlLoadPackWait(int32_t category, int32_t id, int32_t variant, int32_t adjust) {
  if (every_player(category, id)) return 0;
  const uint32_t tag = bank_tag(category);
  if (tag != kNoBank) {
    char path[kPathChars];
    pack_path(path, category, id, variant, adjust);
    FpackReadStart(path, 0);
    while (FpackReadPoll() == 0) sceKernelDelayThread(kPollMicroseconds);
  }
  return FpackReadFinish(tag);
}

}  // extern "C"
