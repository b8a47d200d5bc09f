// Registrations: the current result of the current mode, or a saved record, on the board the
// last board list named; the mode and its request values from the battle; fresh saved
// entries.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/game_rand.h"
#include "network/rank_codes.h"
#include "network/rank_operations.h"
#include "network/rank_saved.h"
#include "network/rank_session.h"
#include "network/rank_start.h"
#include "sdk/format.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

const char kProduct[] = "QXRV52804";
constexpr int32_t kVersion = 1;
constexpr uint32_t kScoreWord = 152;  // the battle state's score word
constexpr uint32_t kSoloFlag = 0x40000000, kFourPlayers = 0x80000000;
constexpr int32_t kCharFirst = 10, kRuziFirst = 19;
const char kEmpty[] = "";
const int32_t kKindOfFamily[kRankModes] = {8, 6, 7, 9};

RankSession& session() { return GameRankSession; }

// Time attack "r" and endurance keep only values 1 and 3.
bool keeps_two_values(int32_t family) { return family == kRankTimeR || family == kRankEndurance; }

// The server board a registration on board `b` goes to; null when there is none.
const char* board_name(int32_t b) {
  const RankSession& s = session();
  if (b >= 0 && b < kRankModes) return s.registration_names[b];
  if (b >= kRankModes && b < kRankBoards) return s.board_names[b];
  return nullptr;
}

// "_t" after the name, where the 256-byte field has room for it.
void append_t(char* name) {
  const uint32_t length = strnlen(name, kRankEntryNameBytes);
  if (length + 3 <= kRankEntryNameBytes) memcpy(name + length, "_t", 3);
}

void put_date(RankSession& s) {
  snprintf(s.date_text, sizeof s.date_text, "%04d%02d%02d", s.server_time[0], s.server_time[1], s.server_time[2]);
}

// The four values as texts 0-3 and the date as text 4.
void put_value_texts(RankSession& s, RankRegScoreRequest& r, const int32_t* values) {
  for (int i = 0; i < 4; ++i) {
    snprintf(s.value_texts[i], sizeof s.value_texts[i], "%d", static_cast<int>(values[i]));
    r.value_texts[i] = s.value_texts[i];
  }
  put_date(s);
  r.value_texts[4] = s.date_text;
}

RankRegScoreRequest registration(const char* board, const char* entry) {
  RankRegScoreRequest r;
  memset(&r, 0, sizeof r);
  r.product = kProduct;
  r.version = kVersion;
  r.online_id = session().online_id;
  r.board = board;
  r.entry = entry;
  r.completion = RankOnResult;
  r.user = &session().user_data;
  return r;
}

int32_t start_registration(const RankRegScoreRequest& r) {
  RankSession& s = session();
  s.status = 0;
  const int32_t result = rkgRegScore(&r, reinterpret_cast<uint32_t*>(&s.request_handle));
  if (result < 0) {
    s.status = result;
    return result;
  }
  s.last_kind = kRankKindRegistration;
  return 0;
}

// A part board's ten saved values of its family's table; 0 past the table's end.
void put_part_values(RankRegScoreRequest& r, int32_t family, int32_t part) {
  int32_t count = 0;
  const int32_t* table = RankSavedTable(family, &count);
  for (int32_t j = 0; j < kRankValues; ++j) {
    const int32_t at = part * kRankValues + j;
    r.values[j] = at < count ? table[at] : 0;
  }
  for (int32_t j = 0; j < 5; ++j) r.value_texts[j] = kEmpty;
}

}  // namespace

extern "C" {

void RankSetMode(int32_t kind) {
  RankSession& s = session();
  if (kind == 9) s.mode = kRankEndurance;
  if (kind == 8) s.mode = kRankSurvival;
  if (kind == 7) s.mode = kRankTimeR;
  if (kind == 6) s.mode = kRankTimeN;
  const PlayerEntry* entries = GamePlayerEntries.entries;
  int32_t score = 0;
  memcpy(&score, reinterpret_cast<const uint8_t*>(&GameBattle) + kScoreWord, sizeof score);
  s.request_values[0] = score;
  s.request_values[1] = entries[0].character;
  s.request_values[2] = entries[2].character;
  s.request_values[3] = entries[0].next_loadout;
  s.request_values[4] = entries[2].next_loadout;
  if ((entries[0].player_flags & kSoloFlag) != 0 || (GameBattle.battle_flags & kFourPlayers) != 0) {
    s.request_values[2] = 0;
    s.request_values[4] = 0;
  }
}

int32_t RankStartRegScore(int32_t variant) {
  RankSession& s = session();
  const int32_t b = s.mode + (variant != 0 ? kRankModes : 0);
  memset(s.value_texts, 0, sizeof s.value_texts);
  if (b > 3) append_t(s.entry_name);
  RankRegScoreRequest r = registration(board_name(b), s.entry_name);
  r.values[0] = s.request_values[0];
  put_value_texts(s, r, s.request_values + 1);
  return start_registration(r);
}

int32_t RankStartRegSaved(int32_t board) {
  RankSession& s = session();
  const int32_t family = RankFamilyOf(board);
  // Boards 8 and 9 (and boards of no family) have no saved record to send.
  if (family < 0) {
    s.status = kRankErrNoUrl;
    return kRankErrNoUrl;
  }
  char* name = RankSavedName(family);
  RankRegScoreRequest r = registration(board_name(board), name);
  if (family < kRankModes) {
    if (board >= kRankModes) append_t(name);
    r.values[0] = RankSavedScore(family);
    int32_t values[4];
    for (int32_t i = 0; i < 4; ++i) values[i] = *RankSavedValue(family, i);
    if (keeps_two_values(family)) values[1] = values[3] = 0;
    put_value_texts(s, r, values);
  } else {
    put_part_values(r, family, board - (family == kRankChar ? kCharFirst : kRuziFirst));
  }
  return start_registration(r);
}

void RankNewEntry(int32_t index, const int32_t* values) {
  MathSeedRandom(sceKernelGetSystemTimeLow());
  if (index < 0 || index >= 2 * kRankModes) return;
  const int32_t family = index % kRankModes;
  char* name = RankSavedName(family);
  RankMakeBoardName(kKindOfFamily[family], name);
  RankSetSavedScore(family, values[0]);
  for (int32_t i = 0; i < 4; ++i) {
    *RankSavedValue(family, i) = keeps_two_values(family) && (i == 1 || i == 3) ? 0 : values[i + 1];
  }
  *RankSavedDone(family) = 0;
}

}  // extern "C"
