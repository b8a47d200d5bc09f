// The game side's ranking operations, one at a time on behalf of the script: each clears the
// status, starts its operation with the session as user data and, when the start fails,
// takes the failing code as the status (and returns it). The status turns 1 when the answer
// is in (its record the current result) or negative when the operation failed.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum RankRequestNumber {
  kRankRequestTicket = 0,
  kRankRequestServerInfo = 1,
  kRankRequestEula = 2,
  kRankRequestLogin = 3,
  kRankRequestInfo = 4,
  kRankRequestBoardList = 5,
  kRankRequestScoreList = 6,
  kRankRequestRegSaved = 7,
  kRankRequestServerTime = 8,
  kRankRequestRegScore = 10,
};

int32_t RankStartTicket(void);
int32_t RankStartSsInfo(void);
int32_t RankStartEula(void);
int32_t RankStartLogin(void);
int32_t RankStartInfo(void);
int32_t RankStartBoardList(int32_t first, int32_t count);
int32_t RankStartScoreList(int32_t board, int32_t first, int32_t count);
int32_t RankStartServerTime(void);
// The current result of the current mode (+ 4 with `variant`) on its board.
int32_t RankStartRegScore(int32_t variant);
// A saved record on its board; boards 8 and 9 have none and send nothing (-105).
int32_t RankStartRegSaved(int32_t board);
// By the script's request number with its operands; 9 and numbers above 10 are refused (-1).
int32_t RankStartRequest(int32_t number, int32_t a, int32_t b, int32_t c);

// The completions: an operation's and the sign-in ticket's.
void RankOnResult(int32_t result, int32_t detail, void* record, void* user);
int RankOnTicket(int request, int result, void* argument);

// The mode by play kind (9 endurance, 8 survival, 7 time attack "r", 6 time attack "n") and
// the request values from the battle state and the player entries.
void RankSetMode(int32_t kind);
// A fresh saved entry for mode index 0-7 (its "t" board too) with `values` (score, values
// 1-4), its done flag cleared.
void RankNewEntry(int32_t index, const int32_t* values);

SDK_EXTERN_C_END
