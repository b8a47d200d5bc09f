// The game side's ranking session built both ways (recompiled and under qemu-mipsel): the
// result code of the current result, the boards and event unlocks a board list gives, the
// boards' registration states, done marks and the remembered server month.
#include "battle/unlock_flags.h"
#include "core/spine/game_records.h"
#include "guest_test.h"
#include "network/rank_getters.h"
#include "network/rank_results.h"
#include "network/rank_saved.h"
#include "network/rank_session.h"
#include "sdk/string.h"

namespace {

// Room for a list of six boards, as the response reader allocates it.
alignas(8) uint8_t list_area[offsetof(RankBoardList, boards) + 6 * sizeof(RankBoard)];

void put_text(const char* text) {
  const uint32_t length = strlen(text);
  result_put(length);
  for (uint32_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (uint32_t b = 0; b < 4 && i + b < length; ++b) word |= static_cast<uint32_t>(static_cast<uint8_t>(text[i + b])) << (8 * b);
    result_put(word);
  }
}

void put_unlocks(void) {
  uint32_t bits = 0;
  for (int32_t id = 650; id <= 667; ++id) bits |= static_cast<uint32_t>(ProgTestUnlock(id) != 0) << (id - 650);
  result_put(bits);
}

void put_flags(int32_t board) {
  const uint8_t* f = GameRankSession.board_flags[board];
  result_put(f[0] | f[1] << 8 | f[2] << 16);
}

void result_codes(void) {
  RankSession& s = GameRankSession;
  int32_t number = 12345;
  s.result = nullptr;
  result_put(static_cast<uint32_t>(RankResultCode(&number)));
  result_put(static_cast<uint32_t>(number));
  static RankRegScoreResult reg = {static_cast<int32_t>(0x90000102), 0, 0};
  s.result = &reg;
  s.last_kind = kRankKindRegistration;
  result_put(static_cast<uint32_t>(RankResultCode(&number)));
  result_put(static_cast<uint32_t>(number));
  reg.code = static_cast<int32_t>(0x90000501);
  result_put(static_cast<uint32_t>(RankResultCode(&number)));
  result_put(static_cast<uint32_t>(number));
}

// A board list: survival with results (656 already set), a time attack "r" "t" board, an
// endurance board without results, a name too long for its slot, "char" with results and a
// board without a name.
void fill_list(RankBoardList& list) {
  RankBoard* boards = list.boards;
  list.count = 6;
  boards[0].name = "survival_1";
  boards[0].groups[1].value = 1;
  boards[0].groups[2].value = 1;
  boards[0].groups[3].value = 1;
  boards[1].name = "timeattackr_t";
  boards[1].groups[2].value = 1;
  boards[1].groups[3].value = 2;
  boards[2].name = "endurance_1";
  boards[2].groups[1].value = 1;
  boards[3].name = "ruzi_121_and_far_too_long";
  boards[3].groups[3].value = 1;
  boards[4].name = "char";
  boards[4].groups[2].value = 1;
  boards[4].groups[3].value = 1;
  boards[5].name = nullptr;
  boards[5].groups[3].value = 1;
}

void boards(void) {
  RankSession& s = GameRankSession;
  s.result = nullptr;
  result_put(static_cast<uint32_t>(RankReadBoards()));
  fill_list(*reinterpret_cast<RankBoardList*>(list_area));
  ProgSetUnlock(651);
  ProgSetUnlock(656);
  ProgSetUnlock(660);
  s.result = list_area;
  result_put(static_cast<uint32_t>(RankReadBoards()));
  put_unlocks();
  put_text(s.registration_names[0]);
  put_text(s.listing_names[0]);
  put_text(s.board_names[6]);
  put_text(s.board_names[8]);
  put_text(s.registration_names[3]);
  const int32_t flagged[] = {0, 3, 6, 8, 31};
  for (const int32_t board : flagged) put_flags(board);
  // Saved entries for the states: survival saved, then done; time attack "r" none.
  result_put(static_cast<uint32_t>(RankBoardState(0)));
  strcpy(RankSavedName(kRankSurvival), "survival_abc");
  result_put(static_cast<uint32_t>(RankBoardState(0)));
  *RankSavedDone(kRankSurvival) = 1;
  const int32_t states[] = {0, 3, 6, 8, 31, -1, 45};
  for (const int32_t board : states) result_put(static_cast<uint32_t>(RankBoardState(board)));
  // A list without results clears 650-655 and leaves the others.
  static RankBoardList quiet;
  quiet.count = 1;
  quiet.boards[0].name = "survival_2";
  quiet.boards[0].groups[2].value = 1;
  s.result = &quiet;
  result_put(static_cast<uint32_t>(RankReadBoards()));
  put_unlocks();
}

void done_marks(void) {
  RankSession& s = GameRankSession;
  for (int32_t family = 0; family < kRankFamilies; ++family) *RankSavedDone(family) = 0;
  const int32_t marked[] = {5, 18, 3, 44};
  for (const int32_t board : marked) RankMarkDone(board);
  for (int32_t family = 0; family < kRankFamilies; ++family) result_put(*RankSavedDone(family));
  strcpy(RankSavedName(kRankTimeN), "timeattackn_xyz");
  strcpy(RankSavedName(kRankTimeR), "timeattackr_q");
  *RankSavedDone(kRankTimeN) = 0;
  // Time attack "n" registered with "_t" after its name and the saved score; time attack
  // "r" with another score.
  const uint32_t kTimeNScore = 608, kTimeRScore = 612;
  const int32_t score_n = 777, score_r = 5;
  memcpy(reinterpret_cast<uint8_t*>(&GameOptions) + kTimeNScore, &score_n, 4);
  memcpy(reinterpret_cast<uint8_t*>(&GameOptions) + kTimeRScore, &score_r, 4);
  s.mode = 1;
  strcpy(s.entry_name, "timeattackn_xyz_t");
  s.request_values[0] = 777;
  RankCheckRegistered();
  s.mode = 2;
  strcpy(s.entry_name, "timeattackr_q");
  s.request_values[0] = 6;
  RankCheckRegistered();
  for (int32_t family = 0; family < kRankFamilies; ++family) result_put(*RankSavedDone(family));
}

void months(void) {
  RankSession& s = GameRankSession;
  static RankServerTime time = {0, {2026, 12, 30, 5, 59, 7}};
  s.result = nullptr;
  result_put(static_cast<uint32_t>(RankSameMonth()));
  s.result = &time;
  result_put(static_cast<uint32_t>(RankSameMonth()));
  RankRememberMonth();
  result_put(static_cast<uint32_t>(RankSameMonth()));
  result_put(*RankSavedMonth());
}

uint32_t entry_value(const RankScoreEntry* entry) { return entry != nullptr ? static_cast<uint32_t>(entry->value) : 0xDEADu; }

uint32_t text_word(const char* text) { return text != nullptr ? static_cast<uint8_t>(text[0]) : 0xDEADu; }

// The getters without a result, on a score list (and on one read as another kind), on news,
// on a licence text and on the request values.
void getters(void) {
  RankSession& s = GameRankSession;
  s.result = nullptr;
  const uint32_t missing[] = {
      static_cast<uint32_t>(RankGetWord2(1)), static_cast<uint32_t>(RankGetWord2(0)),
      static_cast<uint32_t>(RankGetWord3(1)), entry_value(RankGetScoreEntry(0)), entry_value(RankGetOwnEntry()),
      text_word(RankGetNewsText(0, 0)), static_cast<uint32_t>(RankGetNewsLines(0, 0)), text_word(RankGetEulaText()),
      static_cast<uint32_t>(RankGetEulaMeasure(0))};
  for (const uint32_t word : missing) result_put(word);
  alignas(8) static uint8_t scores[offsetof(RankScoreList, entries) + 2 * sizeof(RankScoreEntry)];
  RankScoreList& list = *reinterpret_cast<RankScoreList*>(scores);
  list.count = 2;
  list.value = 7;
  list.own_flag = 1;
  list.own.value = 500;
  list.entries[0].value = 10;
  list.entries[1].value = 20;
  s.result = &list;
  s.last_kind = kRankKindScoreList;
  const uint32_t listed[] = {static_cast<uint32_t>(RankGetWord2(1)), static_cast<uint32_t>(RankGetWord3(1)),
                             entry_value(RankGetScoreEntry(1)), entry_value(RankGetScoreEntry(2)),
                             entry_value(RankGetScoreEntry(-1)), entry_value(RankGetOwnEntry())};
  for (const uint32_t word : listed) result_put(word);
  s.last_kind = kRankKindBoardList;
  result_put(entry_value(RankGetScoreEntry(0)));
  static RankInfoList news = {0, 1, {{"a\nb", "x"}}};
  s.result = &news;
  s.last_kind = kRankKindInfo;
  result_put(text_word(RankGetNewsText(0, 1)));
  result_put(static_cast<uint32_t>(RankGetNewsLines(0, 0)));
  result_put(text_word(RankGetNewsText(1, 0)));
  result_put(text_word(RankGetNewsText(0, 2)));
  static RankEulaResult eula = {0, -1, 0, 0, "l\xE3\x81\x82\r\nz"};
  s.result = &eula;
  s.last_kind = kRankKindEula;
  result_put(static_cast<uint32_t>(RankGetEulaMeasure(0)));
  result_put(static_cast<uint32_t>(RankGetEulaMeasure(1)));
  s.mode = 2;
  const int32_t values[] = {9, 8, 7, 6, 5};
  memcpy(s.request_values, values, sizeof values);
  const int32_t asked[] = {0, 1, 5, 6, -1};
  for (const int32_t i : asked) result_put(static_cast<uint32_t>(RankGetReqValue(i)));
}

}  // namespace

extern "C" void test_main(void) {
  result_codes();
  boards();
  done_marks();
  months();
  getters();
}
