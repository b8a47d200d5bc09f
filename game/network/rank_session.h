// The game side's ranking session: the running operation's status, its current result and
// the board names and flags that the last board list gave.
#pragma once

#include <stdint.h>

#include "network/rank_boards.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kRankModes = 4,  // survival, time attack "n", time attack "r", endurance
  kRankOnlineIdBytes = 20,
  kRankBoardOpen = 0,
  kRankBoardRegistration = 1,
  kRankBoardResults = 2,
};

// The request kinds, as RankResultCode's number gives them.
enum RankRequestKind {
  kRankKindNone = 0,
  kRankKindEula = 1,
  kRankKindLogin = 2,
  kRankKindInfo = 3,
  kRankKindBoardList = 4,
  kRankKindScoreList = 5,
  kRankKindRegistration = 6,
  kRankKindServerTime = 8,
  kRankKindServerInfo = 9,
};

struct RankSession {
  int32_t user_data;
  int32_t request_handle;
  int32_t status;  // 1 idle or done, 0 running, negative: the last operation's failure
  void* result;
  int32_t ticket_request;
  void* ticket;
  int32_t ticket_size;
  char online_id[kRankOnlineIdBytes];
  uint8_t heap_mutex[32];
  int32_t last_kind;
  int32_t mode;
  int32_t request_values[5];  // score, values 1-4
  char entry_name[kRankEntryNameBytes];
  char value_texts[4][16];
  char date_text[96];
  int16_t server_time[6];
  char board_names[kRankBoards][kRankBoardNameBytes];  // boards 4-44
  char registration_names[kRankModes][kRankBoardNameBytes];
  char listing_names[kRankModes][kRankBoardNameBytes];
  uint8_t board_flags[kRankBoards][3];
};

extern RankSession GameRankSession;

// The current result's server code as a number for the screen (written to *number) and its
// category; 0 and nothing written without a current result.
int32_t RankResultCode(int32_t* number);
// After a board list: the server's board names and flags by board index, and the event
// unlocks of the boards with results. -1 without a current result, else 0.
int32_t RankReadBoards(void);
// -1 when the board takes no registration or has no server name; else 1 when its family
// has no saved entry, 2 when the family's entry is done, 0 otherwise.
int32_t RankBoardState(int32_t board);
// Boards 4-7, 18 and 44 mark their family's saved entry done.
void RankMarkDone(int32_t board);
// After a registration: the current mode's saved entry is done when the session's entry
// name begins with it and the saved score is the one registered.
void RankCheckRegistered(void);
// The current server time result's year and month, kept in the options record / whether the
// kept month is that one.
void RankRememberMonth(void);
int32_t RankSameMonth(void);

SDK_EXTERN_C_END
