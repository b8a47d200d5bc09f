// A ranking session against the test server on the booted kernel, run as the ranking menu
// runs it: the script polls once a frame, the game's frame end steps the connection, and each
// operation is awaited frame by frame. The input: the run (0 the whole session, 1 the
// failures, 2 a connection that drops, 3 a cancelled connection dialog, 4 the ranking menu's
// script), then the installation's host, body key, token key and root certificate, each
// ending in a zero. The words are described by the host's test; the last ones hold what the
// session printed to the debug console.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "battle/unlock_flags.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "core/spine/game_records.h"
#include "guest_input.h"
#include "guest_test.h"
#include "network/qwinet.h"
#include "network/qwinet_http.h"
#include "network/rank_boards.h"
#include "network/rank_getters.h"
#include "network/rank_lifecycle.h"
#include "network/rank_net.h"
#include "network/rank_operations.h"
#include "network/rank_response.h"
#include "network/rank_saved.h"
#include "network/rank_session.h"
#include "network/rank_settings.h"
#include "network/rank_start.h"
#include "network/save_dialog.h"
#include "script/seq_vm.h"
#include "sdk/format.h"
#include "sdk/string.h"

namespace {

alignas(64) uint8_t area[0x200000];
char settings_text[8192];
constexpr uint32_t kMaxFrames = 600;
constexpr uint32_t kMark = 0xEE;

// What the session printed to the debug console, kept before each frame's end empties it.
char console_log[16384];
uint32_t console_used;

void keep_console(void) {
  DbgConsole& c = GameConsole;
  for (uint32_t i = 0; i < c.count; ++i) {
    const uint32_t length = strnlen(c.lines[i].text, kDbgTextBytes);
    if (console_used + length + 1 > sizeof console_log) break;
    memcpy(console_log + console_used, c.lines[i].text, length);
    console_used += length;
    console_log[console_used++] = '\n';
  }
  c.count = 0;
  c.cursor = c.lines;
  c.at = {0, 0, 0, 0};
}

const char* next_text(const char*& at) {
  const char* text = at;
  at += strlen(at) + 1;
  return text;
}

void read_settings(void) {
  uint32_t length = 0;
  guest_input_read(&length, 4);
  if (length >= sizeof settings_text) length = sizeof settings_text - 1;
  guest_input_read(settings_text, length);
  const char* at = settings_text;
  RankSettings& k = GameRankSettings;
  k.host = next_text(at);
  k.body_key = reinterpret_cast<const uint8_t*>(next_text(at));
  k.body_key_length = strlen(reinterpret_cast<const char*>(k.body_key));
  k.token_key = reinterpret_cast<const uint8_t*>(next_text(at));
  k.token_key_length = strlen(reinterpret_cast<const char*>(k.token_key));
  k.root_certificate = next_text(at);
}

// Frames until the connection's status is `until` (or FINISHED); each new status is put, as
// the script's poll and the frame's end leave it.
void run_connection(int32_t until) {
  int32_t last = -1;
  const auto note_status = [&last]() {
    const int32_t status = QwInetGetStatus();
    if (status != last) result_put(static_cast<uint32_t>(status));
    last = status;
    return status;
  };
  for (uint32_t frame = 0; frame < kMaxFrames; ++frame) {
    RankNetPoll();
    keep_console();
    note_status();
    SysFrameEnd();
    const int32_t status = note_status();
    if (status == until || status == QWINET_STATUS_FINISHED) break;
  }
  result_put(kMark);
}

// Frames while the operation runs; its start's answer and the status it ends with.
void await(int32_t started) {
  result_put(static_cast<uint32_t>(started));
  for (uint32_t frame = 0; frame < kMaxFrames && started == 0 && RankGetStatus() == 0; ++frame) SysFrameEnd();
  result_put(static_cast<uint32_t>(RankGetStatus()));
}

void put_text_start(const char* text) { result_put(text != nullptr ? static_cast<uint8_t>(text[0]) : 0xFFFFFFFFu); }

// The whole session: connect, the client, each operation with what the script reads of it,
// then the stop.
void whole_session(void) {
  result_put(static_cast<uint32_t>(RankStartEula()));  // before the server information: no URL
  result_put(static_cast<uint32_t>(RankGetStatus()));
  await(RankStartTicket());
  result_put(static_cast<uint32_t>(GameRankSession.ticket_size));
  await(RankStartSsInfo());
  result_put(static_cast<uint32_t>(RankGetServerStatus()));
  put_text_start(RankGetServerMessage());
  await(RankStartLogin());
  result_put(static_cast<uint32_t>(RankGetWord2(0)));
  await(RankStartEula());
  result_put(static_cast<uint32_t>(RankGetEulaMeasure(0)));
  result_put(static_cast<uint32_t>(RankGetEulaMeasure(1)));
  await(RankStartInfo());
  result_put(static_cast<uint32_t>(RankGetWord2(0)));
  result_put(static_cast<uint32_t>(RankGetNewsLines(0, 1)));
  put_text_start(RankGetNewsText(1, 0));
  await(RankStartBoardList(0, 20));
  result_put(static_cast<uint32_t>(RankGetWord2(0)));
  result_put(static_cast<uint32_t>(RankReadBoards()));
  uint32_t unlocks = 0;
  for (int32_t id = 650; id <= 667; ++id) unlocks |= static_cast<uint32_t>(ProgTestUnlock(id) != 0) << (id - 650);
  result_put(unlocks);
  result_put(static_cast<uint32_t>(ProgTestUnlock(2)));
  const int32_t boards[] = {0, 3, 4, 8, 9};
  for (const int32_t board : boards) result_put(static_cast<uint32_t>(RankBoardState(board)));
  await(RankStartServerTime());
  RankTakeServerTime();
  for (int32_t i = 0; i < 6; ++i) result_put(static_cast<uint32_t>(RankGetServerTimePart(i)));
  RankRememberMonth();
  result_put(static_cast<uint32_t>(RankSameMonth()));
  result_put(*RankSavedMonth());
  await(RankStartScoreList(0, 0, 10));
  result_put(static_cast<uint32_t>(RankGetWord2(1)));
  result_put(static_cast<uint32_t>(RankGetWord3(1)));
  for (int32_t n = 0; n < 4; ++n) {
    const RankEntry* e = RankGetEntry(n);
    result_put(e != nullptr ? static_cast<uint32_t>(e->rank) : 0xFFFFFFFFu);
    result_put(e != nullptr ? static_cast<uint32_t>(e->score) : 0xFFFFFFFFu);
    put_text_start(e != nullptr ? e->name : nullptr);
  }
  const RankEntry* own = RankGetResponse();
  result_put(own != nullptr ? static_cast<uint32_t>(own->rank) : 0xFFFFFFFFu);
  // The current result of a survival run: the battle's score and the two players.
  const int32_t score = 4321;
  memcpy(reinterpret_cast<uint8_t*>(&GameBattle) + 152, &score, sizeof score);
  GamePlayerEntries.entries[0].character = 12;
  GamePlayerEntries.entries[2].character = 34;
  GamePlayerEntries.entries[0].next_loadout = 5;
  GamePlayerEntries.entries[2].next_loadout = 6;
  RankSetMode(8);
  const int32_t values[5] = {4321, 12, 34, 5, 6};
  RankNewEntry(0, values);
  memcpy(GameRankSession.entry_name, RankSavedName(kRankSurvival), kRankEntryNameBytes);
  await(RankStartRegScore(0));
  int32_t number = 0;
  result_put(static_cast<uint32_t>(RankResultCode(&number)));
  result_put(static_cast<uint32_t>(number));
  RankCheckRegistered();
  result_put(*RankSavedDone(kRankSurvival));
  await(RankStartRegSaved(4));
  // An entry name with no room left for "_t" goes as it is.
  memset(GameRankSession.entry_name, 'a', kRankEntryNameBytes - 2);
  GameRankSession.entry_name[kRankEntryNameBytes - 2] = '\0';
  await(RankStartRegScore(1));
  result_put(static_cast<uint32_t>(strlen(GameRankSession.entry_name)));
  result_put(static_cast<uint32_t>(RankStartRegSaved(8)));
  result_put(static_cast<uint32_t>(RankStartRegSaved(9)));
  // A registration with no value texts and no note.
  RankRegScoreRequest bare;
  memset(&bare, 0, sizeof bare);
  bare = {"QXRV52804", 1, GameRankSession.online_id, "endurance_3", "bare", nullptr, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
          {}, RankOnResult, &GameRankSession.user_data};
  GameRankSession.status = 0;
  await(rkgRegScore(&bare, reinterpret_cast<uint32_t*>(&GameRankSession.request_handle)));
}

// The test's own completion, to see the detail code the session does not keep.
struct Seen {
  int32_t done, result, detail;
  void* record;
};
Seen seen;

void note(int32_t result, int32_t detail, void* record, void*) {
  seen = {1, result, detail, record};
}

int32_t http_results[17];
int32_t http_done, http_status, http_length;
void note_http(uint32_t, int32_t result, int32_t status, int64_t length, void*) {
  http_results[http_done++] = result;
  http_status = status;
  http_length = static_cast<int32_t>(length);
}

// Frames until no request is left running, then what the last one's completion got.
void await_http(void) {
  for (uint32_t frame = 0; frame < kMaxFrames && QwInetHttpCountActive() != 0; ++frame) SysFrameEnd();
  result_put(static_cast<uint32_t>(http_done));
  result_put(static_cast<uint32_t>(http_results[http_done > 0 ? http_done - 1 : 0]));
  result_put(static_cast<uint32_t>(http_status));
  result_put(static_cast<uint32_t>(http_length));
  http_done = 0;
}

void await_seen(int32_t started) {
  result_put(static_cast<uint32_t>(started));
  for (uint32_t frame = 0; frame < kMaxFrames && started == 0 && seen.done == 0; ++frame) SysFrameEnd();
  result_put(static_cast<uint32_t>(seen.result));
  result_put(static_cast<uint32_t>(seen.detail));
  result_put(seen.record != nullptr);
  seen = {};
}

// The failures, each with the result and detail its completion got and whether a record came.
void failures(void) {
  await(RankStartTicket());
  await(RankStartSsInfo());  // a document longer than the client takes
  await(RankStartSsInfo());
  await(RankStartLogin());
  uint32_t handle = 0;
  const RankEulaRequest eula = {"QXRV52804", 1, -1, note, nullptr};
  await_seen(rkgGetEula(&eula, &handle));  // status 500
  char url[128];
  snprintf(url, sizeof url, "https://%s:18443/talvokqrn7/ss.info", GameRankSettings.host);
  int32_t last = 0;
  for (int i = 0; i < 17; ++i) last = QwInetHttpGetLengthRequest(&handle, url, note_http, nullptr, nullptr);
  result_put(static_cast<uint32_t>(last));
  await_http();
  result_put(static_cast<uint32_t>(QwInetHttpGetLengthRequest(&handle, url, note_http, nullptr, nullptr)));
  result_put(static_cast<uint32_t>(QwInetHttpAbort(handle)));
  await_http();
  // The slot of that handle taken again: the old handle is not the new request's.
  const uint32_t old_handle = handle;
  result_put(static_cast<uint32_t>(QwInetHttpGetLengthRequest(&handle, url, note_http, nullptr, nullptr)));
  result_put((handle & 0xFFFF) == (old_handle & 0xFFFF) && handle != old_handle);
  result_put(static_cast<uint32_t>(QwInetHttpAbort(old_handle)));
  await_http();
  // A body larger than the buffer fills the buffer and tells what was left.
  static uint8_t small[16];
  result_put(static_cast<uint32_t>(QwInetHttpHeadRequest(&handle, url, note_http, small, sizeof small, nullptr, nullptr)));
  await_http();
  result_put(small[0]);
  char missing[128];
  snprintf(missing, sizeof missing, "https://%s:18443/talvokqrn7/missing", GameRankSettings.host);
  result_put(static_cast<uint32_t>(QwInetHttpGetLengthRequest(&handle, missing, note_http, nullptr, nullptr)));
  await_http();
  const RankListRequest list = {"QXRV52804", 1, GameRankSession.online_id, "survival_1", 0, 10, note, nullptr};
  await_seen(rkgGetScoreList(&list, &handle));  // a fourth item of three
  await_seen(rkgGetEula(&eula, &handle));       // a digest that does not match
  const RankLoginRequest login = {"QXRV52804", 1, GameRankSession.online_id, nullptr, nullptr,
                                  GameRankSession.ticket, GameRankSession.ticket_size, note, nullptr};
  await_seen(rkgLogin(&login, &handle));  // another user's password
  const RankIdRequest time = {"QXRV52804", 1, GameRankSession.online_id, note, nullptr};
  result_put(static_cast<uint32_t>(rkgGetServerTime(&time, &handle)));  // an "http:" URL
  await_seen(rkgGetEula(&eula, &handle));  // an answer longer than the client takes
  // The session's end waits for the running operation's completion.
  result_put(static_cast<uint32_t>(RankStartInfo()));
  RankTerm();
  result_put(static_cast<uint32_t>(RankGetStatus()));
}

// The access point loses its address while connected: the libraries stay up until the end.
void dropped(void) {
  result_put(static_cast<uint32_t>(QwInetTerm()));
  result_put(static_cast<uint32_t>(QwInetGetStatus()));
  await(RankStartTicket());
  await(RankStartSsInfo());
}

// The ranking menu's script, frame by frame until it ends; then its globals.
extern "C" const unsigned char seq_rank_menu[];
extern "C" const unsigned seq_rank_menu_size;
alignas(16) uint8_t menu_program[4096];
SeqContext menu;

void menu_script(void) {
  static const int32_t values[5] = {2468, 7, 8, 9, 10};
  memcpy(menu_program, seq_rank_menu, seq_rank_menu_size);
  SeqVmInit();
  SeqInit(&menu, menu_program, nullptr, 0, nullptr);
  menu.records[1].r[2] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(values));
  uint32_t frames = 0;
  while (frames < kMaxFrames && SeqRunFrame(&menu, 0) != 0) {
    SysFrameEnd();
    ++frames;
  }
  result_put(frames < kMaxFrames);
  for (uint32_t i = 0; i < menu.global_words; ++i) result_put(menu.globals[i]);
  SeqFree(&menu, 0);
}

}  // namespace

extern "C" void test_main(void) {
  uint8_t run = 0;
  guest_input_read(&run, 1);
  read_settings();
  HeapInit(&MainHeap, area, sizeof area);
  DbgInit(0, 16);
  TaskInit();
  SaveDialogInit();
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  RankNetBegin();
  run_connection(QWINET_STATUS_CONNECTED);
  RankInit();
  result_put(static_cast<uint32_t>(RankClientInit()));
  if (run == 0) whole_session();
  if (run == 1) failures();
  if (run == 2) dropped();
  if (run == 4) menu_script();
  result_put(kMark);
  // A session that is still on line is asked to stop; one that was dropped or never
  // connected ends by itself.
  if (run <= 1 || run == 4) RankNetRequestStop();
  run_connection(QWINET_STATUS_FINISHED);
  result_put(static_cast<uint32_t>(GameRankNet.result));
  result_put(static_cast<uint32_t>(RankNetEnd()));
  result_put(static_cast<uint32_t>(RankNetGetStatus()));
  result_put(HeapUsedBlocks(&MainHeap) - blocks);
  result_put(console_used);
  for (uint32_t at = 0; at < console_used; at += 4) {
    uint32_t word = 0;
    memcpy(&word, console_log + at, 4);
    result_put(word);
  }
}
