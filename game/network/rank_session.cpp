/*
 * Interprets the session's current result after an operation has finished: as a bare code, a board
 * list or a server time. The result pointer is untyped, so each function must be called while its
 * own operation's result is current. RankReadBoards stores the board names and flags that
 * RankBoardState later combines with the saved entries in the options record.
 */
#include "network/rank_session.h"

#include "battle/unlock_flags.h"
#include "network/rank_result_code.h"
#include "network/rank_results.h"
#include "network/rank_saved.h"
#include "sdk/string.h"

RankSession GameRankSession;

namespace {

// The event unlocks of a board with results: `first` (and `extra` when set) always, `once`
// and `with` while `once` is not yet set.
struct BoardUnlock {
  // A board matches by either index; boards 8 and 9 have no partner and repeat their own.
  int8_t board, t_board;
  int16_t first, extra, once, with;
};

const BoardUnlock kUnlocks[] = {
    {0, 4, 650, -1, 656, 662}, {1, 5, 651, -1, 657, 663}, {2, 6, 652, -1, 658, 664},
    {3, 7, 655, 2, 661, 667},  {8, 8, 653, -1, 659, 665}, {9, 9, 654, -1, 660, 666},
};

constexpr int32_t kFirstEventUnlock = 650, kLastClearedUnlock = 655;

void unlock_for(int32_t board) {
  for (const BoardUnlock& u : kUnlocks) {
    if (board != u.board && board != u.t_board) continue;
    ProgSetUnlock(u.first);
    if (u.extra >= 0) ProgSetUnlock(u.extra);
    // This unlock is the latch for the pair: board 4 sets 656 and 662 the first time, and later
    // lists leave both alone as long as 656 stays set.
    if (ProgTestUnlock(u.once) == 0) {
      ProgSetUnlock(u.once);
      ProgSetUnlock(u.with);
    }
  }
}

// Copies a server board name into its 20-byte slot.
void put_name(char* slot, const char* name) { memcpy(slot, name, strlen(name) + 1); }

void read_board(RankSession& s, const RankBoard& board) {
  // Refusing a name with no terminator within the slot size is what lets put_name copy strlen + 1
  // bytes without a bound of its own.
  if (board.name == nullptr || strnlen(board.name, kRankBoardNameBytes) >= kRankBoardNameBytes) return;
  const int32_t index = RankBoardIndex(board.name);
  if (index < 0 || index >= kRankBoards) return;
  const bool registration = board.groups[2].value == 1, results = board.groups[3].value != 0;
  if (index < kRankModes) {
    if (registration) put_name(s.registration_names[index], board.name);
    // The listing name needs exactly 1, while the results flag accepts any non-zero value: with 2
    // the unlocks are granted but the listing name stays empty.
    if (board.groups[3].value == 1) put_name(s.listing_names[index], board.name);
  } else {
    put_name(s.board_names[index], board.name);
  }
  s.board_flags[index][kRankBoardOpen] = board.groups[1].value == 1;
  s.board_flags[index][kRankBoardRegistration] = registration;
  s.board_flags[index][kRankBoardResults] = results;
  if (results) unlock_for(index);
}

}  // namespace

extern "C" {

int32_t RankResultCode(int32_t* number) {
  const RankSession& s = GameRankSession;
  if (s.result == nullptr) return 0;
  // The operations' result records begin with their code, so it can be read without knowing which
  // record this is.
  const uint32_t code = *static_cast<const uint32_t*>(s.result);
  *number = RankResultNumber(s.last_kind, code);
  return RankResultCategory(code);
}

int32_t RankReadBoards(void) {
  RankSession& s = GameRankSession;
  if (s.result == nullptr) return -1;
  // Names in board_names stay from earlier lists; RankBoardState tests the cleared flags first, so
  // an old name alone does not open a board.
  memset(s.registration_names, 0, sizeof s.registration_names);
  memset(s.listing_names, 0, sizeof s.listing_names);
  memset(s.board_flags, 0, sizeof s.board_flags);
  // Cleared before the list sets them again, so a board that no longer has results loses its
  // unlock. The extra unlock 2 and those from 656 up lie outside this range and stay.
  for (int32_t id = kFirstEventUnlock; id <= kLastClearedUnlock; ++id) ProgClearUnlock(id);
  const RankBoardList& list = *static_cast<const RankBoardList*>(s.result);
  for (int32_t i = 0; i < list.count; ++i) read_board(s, list.boards[i]);
  return 0;
}

int32_t RankBoardState(int32_t board) {
  const RankSession& s = GameRankSession;
  if (board < 0 || board >= kRankBoards || s.board_flags[board][kRankBoardRegistration] == 0) return -1;
  const char* name = board < kRankModes ? s.registration_names[board] : s.board_names[board];
  if (name[0] == '\0') return -1;
  const int32_t family = RankFamilyOf(board);
  // Boards 8 and 9 have no family and so no saved entry to consult.
  if (family < 0) return 0;
  if (RankSavedName(family)[0] == '\0') return 1;
  return *RankSavedDone(family) != 0 ? 2 : 0;
}

void RankMarkDone(int32_t board) {
  // The position is the family and the value its board: 18 marks kRankChar, while a board such as
  // 0 or 12 marks nothing.
  static const int8_t kDoneBoards[kRankFamilies] = {4, 5, 6, 7, 18, 44};
  for (int32_t family = 0; family < kRankFamilies; ++family) {
    if (kDoneBoards[family] == board) *RankSavedDone(family) = 1;
  }
}

void RankCheckRegistered(void) {
  const RankSession& s = GameRankSession;
  if (s.mode < 0 || s.mode >= kRankModes) return;
  const char* saved = RankSavedName(s.mode);
  // Only the saved name's own length is compared, so a saved "AB" matches the entry "ABC".
  if (strncmp(s.entry_name, saved, strnlen(saved, kRankEntryNameBytes)) == 0 &&
      RankSavedScore(s.mode) == s.request_values[0]) {
    *RankSavedDone(s.mode) = 1;
  }
}

void RankRememberMonth(void) {
  const RankSession& s = GameRankSession;
  if (s.result == nullptr) return;
  // The time starts with the two-byte year and month, so one four-byte copy takes both and leaves
  // out the day. RankSameMonth compares the same bytes: 1 and 31 March of one year match, March of
  // the next year does not.
  memcpy(RankSavedMonth(), &static_cast<const RankServerTime*>(s.result)->time, sizeof(uint32_t));
}

int32_t RankSameMonth(void) {
  const RankSession& s = GameRankSession;
  if (s.result == nullptr) return 0;
  return memcmp(RankSavedMonth(), &static_cast<const RankServerTime*>(s.result)->time, sizeof(uint32_t)) == 0;
}

}  // extern "C"
