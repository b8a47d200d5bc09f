/*
 * Gives the script and the widgets checked access to the session's current result, which is stored
 * untyped. Most getters go through result_of, which compares the kind of the last request before
 * the record is cast. Returned pointers lead into the current result, so they must not be used
 * after it is freed. The server time alone is copied into the session and outlives its result.
 */
#include "network/rank_getters.h"

#include "network/rank_operations.h"
#include "network/rank_session.h"
#include "network/rank_text.h"

namespace {

// The current result when the last request was of `kind`.
const void* result_of(int32_t kind) {
  const RankSession& s = GameRankSession;
  // Both tests matter: last_kind may still name a request whose result is gone, and a wrong kind
  // would be read through the wrong structure.
  return s.result != nullptr && s.last_kind == kind ? s.result : nullptr;
}

// Reads the record as 32-bit words counted from 0, without checking its kind, so each result type
// read this way must begin with at least three such words.
int32_t word_of(int32_t n, int32_t score_list_form) {
  const RankSession& s = GameRankSession;
  if (s.result == nullptr) return score_list_form != 0 ? -1 : 0;
  return static_cast<const int32_t*>(s.result)[n];
}

}  // namespace

extern "C" {

// The second word is number 1 in word_of's count from 0.
int32_t RankGetWord2(int32_t score_list_form) { return word_of(1, score_list_form); }

int32_t RankGetWord3(int32_t score_list_form) { return word_of(2, score_list_form); }

const RankScoreEntry* RankGetScoreEntry(int32_t i) {
  const auto* list = static_cast<const RankScoreList*>(result_of(kRankKindScoreList));
  return list != nullptr && i >= 0 && i < list->count ? &list->entries[i] : nullptr;
}

const RankScoreEntry* RankGetOwnEntry(void) {
  const auto* list = static_cast<const RankScoreList*>(result_of(kRankKindScoreList));
  // The own entry is offered only at flag value 1; other non-zero values count as absent.
  return list != nullptr && list->own_flag == 1 ? &list->own : nullptr;
}

const char* RankGetNewsText(int32_t i, int32_t which) {
  const auto* news = static_cast<const RankInfoList*>(result_of(kRankKindInfo));
  if (news == nullptr || i < 0 || i >= news->count) return nullptr;
  // Any selector besides 0 and 1 gives null, just like an index outside the list.
  return which == 0 ? news->items[i].text_a : which == 1 ? news->items[i].text_b : nullptr;
}

int32_t RankGetNewsLines(int32_t i, int32_t which) { return RankTextMeasure(RankGetNewsText(i, which), 1); }

const char* RankGetEulaText(void) {
  const auto* eula = static_cast<const RankEulaResult*>(result_of(kRankKindEula));
  return eula != nullptr ? eula->text : nullptr;
}

int32_t RankGetEulaMeasure(int32_t lines) { return RankTextMeasure(RankGetEulaText(), lines); }

int32_t RankGetServerStatus(void) { return rkgGetServerStatus(); }

const char* RankGetServerMessage(void) { return rkgGetMessage(0); }

void RankTakeServerTime(void) {
  const auto* time = static_cast<const RankServerTime*>(result_of(kRankKindServerTime));
  // Without a server time result the six values kept earlier stay as they are.
  if (time == nullptr) return;
  const RankDateTime& t = time->time;
  const uint16_t parts[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
  for (int i = 0; i < 6; ++i) GameRankSession.server_time[i] = static_cast<int16_t>(parts[i]);
}

int32_t RankGetServerTimePart(int32_t i) { return i >= 0 && i < 6 ? GameRankSession.server_time[i] : -1; }

int32_t RankGetReqValue(int32_t i) {
  const RankSession& s = GameRankSession;
  if (i == 0) return s.mode;
  // Index 1 reads request_values[0] and index 5 reads request_values[4], since 0 is taken by the
  // mode.
  return i >= 1 && i <= 5 ? s.request_values[i - 1] : -1;
}

}  // extern "C"
