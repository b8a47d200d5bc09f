/*
 * Moves data between the live options and rankings, GameSave and the loaded image. Gathering
 * copies the live data into the record, and applying copies it back from the same offsets. A save
 * goes through SavePrepare, which also renews the tick and random number that SaveScramble puts
 * into the image as its stamp. A load decodes the image, compares version and size, checks the
 * record's fields and then updates the live data.
 */
#include "network/save_progress.h"

#include "battle/unlock_flags.h"
#include "core/spine/game_records.h"
#include "gamedata/gd_records.h"
#include "network/save_image.h"
#include "network/save_items.h"
#include "network/save_loaded_checks.h"
#include "network/save_record.h"
#include "network/save_setups.h"
#include "sdk/string.h"
#include "talvok_guest_addresses.h"

const char kSaveVersionText[kSaveVersionChars + 1] = "TALVOK7 0.0";

namespace {

constexpr uint32_t kByCharacterBytes = sizeof GdRankByCharacter;
constexpr uint32_t kOverallBytes = sizeof GdRankOverall;
constexpr uint32_t kBestWordBytes = sizeof GdBestValues[0];

// The record keeps the ranking tables as the executable lays them out: one run from the
// per-character table through the overall table to the best values' word 0.
static_assert(kByCharacterBytes + kOverallBytes + kBestWordBytes == kSaveRankingBytes);
// The three tables must also stay back to back in memory, or the record's run would no longer
// match their layout.
static_assert(TALVOK_GUEST_RANKINGS_BY_CHARACTER + kByCharacterBytes == TALVOK_GUEST_RANKINGS_OVERALL);
static_assert(TALVOK_GUEST_RANKINGS_OVERALL + kOverallBytes == TALVOK_GUEST_BEST_VALUES);
static_assert(sizeof(OptionsRecord) == kSaveOptionsBytes);

void gather(bool with_version) {
  SaveRecord& record = GameSave;
  // Runs before the copy, so that whatever it writes into GameOptions reaches the record.
  OptionsSaveParts(&GameOptions);
  memcpy(record.options, &GameOptions, kSaveOptionsBytes);
  uint8_t* rankings = record.rankings;
  memcpy(rankings, GdRankByCharacter, kByCharacterBytes);
  memcpy(rankings + kByCharacterBytes, GdRankOverall, kOverallBytes);
  memcpy(rankings + kByCharacterBytes + kOverallBytes, &GdBestValues[0], kBestWordBytes);
  record.options_gathered = 1;
  if (!with_version) return;
  memcpy(record.version, kSaveVersionText, kSaveVersionChars);
  record.size = kSaveRecordBytes;
}

}  // namespace

extern "C" {

void SaveInit(void) {
  SaveRecord& record = GameSave;
  // Comes first because SaveResetItems does not touch the flags of ids 464-478 and needs them to
  // be zero already.
  memset(&record, 0, sizeof record);
  memcpy(record.version, kSaveVersionText, kSaveVersionChars);
  record.size = kSaveRecordBytes;
  UnlockReset();
  memset(record.new_record_fill, 0xFF, sizeof record.new_record_fill);
  SaveResetSetups();
  SaveResetItems();
  SaveGatherOptions();
}

void SaveGatherOptions(void) { gather(true); }

SaveRecord* SavePrepare(void) {
  gather(false);
  SaveStampNow();
  return &GameSave;
}

void SaveApplyOptions(void) {
  const uint8_t* rankings = GameSave.rankings;
  memcpy(&GameOptions, GameSave.options, kSaveOptionsBytes);
  memcpy(GdRankByCharacter, rankings, kByCharacterBytes);
  memcpy(GdRankOverall, rankings + kByCharacterBytes, kOverallBytes);
  memcpy(&GdBestValues[0], rankings + kByCharacterBytes + kOverallBytes, kBestWordBytes);
  GameApplyOptions(&GameOptions, 1);
}

// The result is 1 in every case, so it does not tell whether the save was taken. Without a buffer
// or with a wrong sum, the record and its header stay untouched.
int32_t SaveApplyImage(void) {
  SaveRecord& record = GameSave;
  const SaveRecord* loaded = SaveDecodeLoaded();
  if (loaded == nullptr) return 1;
  const bool same_version = memcmp(loaded->version, kSaveVersionText, kSaveVersionChars) == 0 &&
                            loaded->size == kSaveRecordBytes;
  if (same_version) {
    // The header is left out because the scratch record's header is only zeros.
    memcpy(reinterpret_cast<uint8_t*>(&record) + kSaveHeaderBytes,
           reinterpret_cast<const uint8_t*>(loaded) + kSaveHeaderBytes, kSaveBodyBytes);
    SaveResetUntrusted();
    SaveApplyOptions();
  }
  // After a good load this is the loaded save's stamp; after one of another version it is the
  // stamp the record already had.
  record.tick[0] = record.stamp.tick[0];
  record.tick[1] = record.stamp.tick[1];
  record.random = record.stamp.random;
  return 1;
}

}  // extern "C"
