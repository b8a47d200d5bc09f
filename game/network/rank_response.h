// The current online ranking response as the menu widgets read it: a page of entries and the
// player's own entry. Texts arrive from the network and need not end inside their fields.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRankNameBytes = 20,
  kRankIdTextBytes = 8,   // a decimal character or item id
  kRankDateBytes = 12,    // hexadecimal BCD digits of year, month and day
  kRankPageEntries = 10,
};

struct RankEntry {
  int32_t rank;
  char name[kRankNameBytes];
  int32_t score;  // points, or frames on time boards
  int32_t board_id;  // the board's character or item id
  char characters[2][kRankIdTextBytes];
  char items[2][kRankIdTextBytes];
  char date[kRankDateBytes];
};

struct RankResponse {
  int32_t received;    // non-zero once a response is in
  int32_t count;       // entries on the page
  int32_t own_status;  // 1 when `own` holds the player's entry
  RankEntry own;
  RankEntry entries[kRankPageEntries];
};

extern RankResponse GameRankResponse;

struct RankScoreList;

// Fills the page from a score list result: rank (0x4270), name (0x0020), score (value 0),
// the board's id (value 1), the two characters and items (value texts 0-3) and the date
// (value text 4), each cut to its field; the page holds at most ten entries. Null empties it.
void RankFillResponse(const RankScoreList* list);

// Entry n of the page; null without a response or for n outside the page's count (and its
// room).
const RankEntry* RankGetEntry(int32_t n);
// The player's own entry; null unless its status is 1.
const RankEntry* RankGetResponse(void);

SDK_EXTERN_C_END
