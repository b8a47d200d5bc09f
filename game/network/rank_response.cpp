#include "network/rank_response.h"

RankResponse GameRankResponse;

extern "C" {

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
