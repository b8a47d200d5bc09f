/*
 * Copies a score list result, texts included, into one global page, so its readers need no pointer
 * into the response body. The getters hand out pointers into that page, and the next fill
 * overwrites what they point to.
 */
#include "network/rank_response.h"

#include "network/rank_results.h"
#include "sdk/string.h"

RankResponse GameRankResponse;

namespace {

// The text cut to its field, always terminated; a missing text leaves it empty.
void put_text(char* field, uint32_t size, const char* text) {
  // Clearing the field first supplies the terminator, since at most size - 1 bytes follow: a
  // 25-character name in a 20-byte field keeps 19.
  memset(field, 0, size);
  if (text != nullptr) memcpy(field, text, strnlen(text, size - 1));
}

void fill_entry(RankEntry& e, const RankScoreEntry& s) {
  e.rank = s.value;
  put_text(e.name, sizeof e.name, s.texts[0]);
  e.score = static_cast<int32_t>(s.values[0]);
  e.board_id = static_cast<int32_t>(s.values[1]);
  for (int i = 0; i < 2; ++i) {
    put_text(e.characters[i], sizeof e.characters[i], s.value_texts[i]);
    put_text(e.items[i], sizeof e.items[i], s.value_texts[2 + i]);
  }
  put_text(e.date, sizeof e.date, s.value_texts[4]);
}

}  // namespace

extern "C" {

void RankFillResponse(const RankScoreList* list) {
  RankResponse& r = GameRankResponse;
  memset(&r, 0, sizeof r);
  if (list == nullptr) return;
  // A count of 14 becomes 10. A negative count is kept, and then the loop copies nothing and
  // RankGetEntry refuses every n.
  r.count = list->count < kRankPageEntries ? list->count : kRankPageEntries;
  for (int32_t i = 0; i < r.count; ++i) fill_entry(r.entries[i], list->entries[i]);
  r.own_status = list->own_flag;
  if (list->own_flag == 1) fill_entry(r.own, list->own);
  // Reached only with a list; after a null one the cleared flag makes both getters return null.
  r.received = 1;
}

const RankEntry* RankGetEntry(int32_t n) {
  const RankResponse& r = GameRankResponse;
  if (r.received == 0 || n < 0 || n >= r.count || n >= kRankPageEntries) return nullptr;
  return &r.entries[n];
}

const RankEntry* RankGetResponse(void) {
  const RankResponse& r = GameRankResponse;
  return r.received != 0 && r.own_status == 1 ? &r.own : nullptr;
}

}  // extern "C"
