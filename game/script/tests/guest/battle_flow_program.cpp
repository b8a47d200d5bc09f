// Group 61 on the booted kernel: the player entries a menu would leave (a partner, an extra
// member), the installed copy in use without its folder, and the driver script from a pack
// on the disc; after it ends, what it left in the system variables, the battle state, the
// two installed-copy words and the roster.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "gamedata/gd_tables.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

constexpr uint32_t kHeapBytes = 4u << 20;
constexpr uint32_t kFrameLimit = 60;
constexpr uint32_t kFrameMicroseconds = 16683;
constexpr uint32_t kDoneVar = 9, kResultVars = 7;
constexpr int32_t kChosenStageMode = 10;

void start_up() {
  SysMemInit(kHeapBytes);
  PadInit();
  TaskInit();
  SeqVmInit();
  GdTablesInit();
  PlayerEntriesInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(64);
  GameLoadPackSync("fpack/cmn/0000.fpk");
}

// Player 0 with a partner, player 1 with an extra member, player 2 alone.
void choose_entries() {
  PlayerEntry* e = GamePlayerEntries.entries;
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    e[p].character = e[p].partner = e[p].form = 0;
    memset(e[p].alt_characters, 0, sizeof e[p].alt_characters);
  }
  e[0].character = 1;
  e[0].partner = 2;
  e[1].character = 3;
  e[1].alt_characters[0] = 4;
  e[2].character = 5;
  GameBattle.game_mode = kChosenStageMode;
}

}  // namespace

void test_main(void) {
  start_up();
  choose_entries();
  OptionsSetWord(1);
  InstalledUseSet(1);
  result_put(SeqStartPlain("battle/flow", 3, 0) != nullptr);
  uint32_t frames = 0;
  do {
    PadUpdate();
    TaskRunAll();
    sceKernelDelayThreadCB(kFrameMicroseconds);
  } while (++frames < kFrameLimit && SeqSysVars[kDoneVar] == 0);
  result_put(frames < kFrameLimit);
  for (uint32_t i = 0; i < kResultVars; ++i) result_put(static_cast<uint32_t>(SeqSysVars[i]));
  result_put(GameBattle.side_flags);
  result_put(OptionsGetWord());
  result_put(static_cast<uint32_t>(InstalledUseGet()));
  const BattleRoster& roster = GameBattle.roster;
  for (const RosterEntry& entry : roster.entries) {
    result_put(static_cast<uint32_t>(entry.character) | static_cast<uint32_t>(entry.player) << 16 |
               static_cast<uint32_t>(entry.partner) << 24);
    result_put(static_cast<uint32_t>(entry.extra));
  }
}
