// The game's ranking boards by index: 0 survival, 1 and 2 the time attacks "n" and "r",
// 3 endurance, 4-7 their "t" boards, 8 and 9 "char" and "ruzi" without a part, 10-18 the
// "char" parts 1, 11, ..., 81 and 19-44 the "ruzi" parts 1, 11, ..., 251.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRankBoards = 45,
  kRankEntryNameBytes = 256,
  kRankBoardNameBytes = 20,  // a server board name's slot, terminator included
};

// The board index of a server board name; -1 for a name of no board.
int32_t RankBoardIndex(const char* name);
// A fresh entry name for play kind 6-9 ("timeattackn", "timeattackr", "survival",
// "endurance"; empty for other kinds), "_" and 24 to 62 letters and digits drawn from the
// game's random generator, written into `name` (256 bytes), which is returned.
char* RankMakeBoardName(int32_t kind, char* name);

SDK_EXTERN_C_END
