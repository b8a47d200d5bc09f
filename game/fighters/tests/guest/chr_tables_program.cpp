// Fighter objects created on the booted kernel from the character packages of a test disc:
// the slot table, the team lists and companion chains, the owners, the counters, the battle
// records and the heap bookkeeping, the refused creations, destruction and reset giving the
// heap back, and the companions that come only to some battles.
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "core/base/heap.h"
#include "core/base/task.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "fighters/chr_for_each.h"
#include "fighters/chr_tables.h"
#include "fighters/cpu/cpu_tables.h"
#include "fighters/create_fighter.h"
#include "fighters/package_block.h"
#include "fighters/fighter_input.h"
#include "files/file_access.h"
#include "files/game_boot.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "gamedata/gd_tables.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kHeapBytes = 4u << 20;

void start_up() {
  SysMemInit(kHeapBytes);
  PadInit();
  TaskInit();
  SeqVmInit();
  FpackInitDisc(kFileSourceDisc);
  ResInit(64);
  GdTablesInit();
  GameLoadPackSync("fpack/cmn/0000.fpk");
}

void put(int32_t v) { result_put(static_cast<uint32_t>(v)); }

int32_t slot_of(uint32_t object) {
  return object != 0 ? reinterpret_cast<const FighterObject*>(object)->slot : -1;
}

PlayerEntry& entry(int32_t player, int32_t character, int32_t team) {
  PlayerEntry& e = GamePlayerEntries.entries[player];
  memset(&e, 0, sizeof e);
  e.character = character;
  e.side = team;
  e.form = player + 1;
  e.player_flags = 0x100u << player;
  e.next_loadout = static_cast<int16_t>(-1);
  e.equipment[0] = static_cast<uint8_t>(0xA0 + player);
  e.equipment[291] = static_cast<uint8_t>(0xB0 + player);
  return e;
}

// Per slot: the in-use word, then for an object its player, character, team, pad index,
// status word A, owner, next and last companion (slots, -1 none) and the first chain member.
void put_slots() {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    uint32_t word;
    memcpy(&word, &ObjectSlotTable[slot], 4);
    result_put(word);
    const FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr) continue;
    put(f->player);
    put(f->character);
    put(f->team);
    put(f->pad_index);
    result_put(f->state_flags);
    put(slot_of(f->owner));
    put(slot_of(f->next_companion));
    put(slot_of(f->last_companion));
    put(slot_of(reinterpret_cast<uint32_t>(ChrGetTeamMember(f, 0))));
  }
}

void end_tasks() {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f == nullptr) continue;
    auto* task = reinterpret_cast<SeqTask*>(f->task);
    destroy_fighter(f);
    task->state = kTaskEnding;
    TaskStep(task);
  }
}

}  // namespace

extern "C" void test_main(void) {
  start_up();
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  ChrTablesInit();
  CpuTablesReset();
  put(ChrTablesReady());
  result_put(CpuNeutralPad.buttons);
  // Character 44 brings two companions into slots 1 and 2; the next player takes slot 3.
  FighterObject* first = create_fighter(0, &entry(0, 44, 0));
  FighterObject* second = create_fighter(1, &entry(1, 1, 1));
  put(first != nullptr && second != nullptr ? 1 : 0);
  // The package loaded from the disc has a known size, so its data block is not empty.
  const PackageBlock block = ChrPackageBlock(first);
  put(block.end > block.base ? 1 : 0);
  put_slots();
  put(GameBattle.main_fighters);
  put(GameBattle.fighter_objects);
  result_put(ChrCountTeamFlags(-1, kChrWord528, kFighterMain));
  result_put(ChrCountTeamFlags(0, kChrWord528, kFighterCompanion));
  // The battle record of player 1: character, entry flags, loadout, the copied sub-record.
  const PlayerSlot& record = GameBattle.player_slots[1];
  put(record.character);
  result_put(record.entry_flags);
  put(static_cast<int16_t>(record.item_b));
  const uint8_t* sub = reinterpret_cast<const uint8_t*>(&record.item_a);
  put(sub[0] | sub[291] << 8);
  put(second->costume);
  put(ChrHeapBefore[1] >= ChrHeapAfter[1] && GameState.fighter_heap_kib[1] == ChrHeapBefore[1] - ChrHeapAfter[1] ? 1 : 0);
  put(second->controller);
  result_put(GamePads.records[1].flags & 0x8);
  // Player 1 is the computer's now (the creation hook's kind): its raw word is the neutral
  // pad's until the host's hook after the pad read rewrites it.
  ChrReadPadButtons(second);
  fighter_input_from_pad(second);
  result_put(second->input.held);
  // Refused: a package whose global area is smaller than an object, a player outside -1..3,
  // a team outside 0-3; the tables stay as they were. (Each refused package is one no live
  // script shares: an ending script releases its program's resource.)
  const uint32_t live = HeapUsedBlocks(&MainHeap);
  put(create_fighter(2, &entry(2, 3, 0)) == nullptr ? 1 : 0);
  put(create_fighter(4, &entry(3, 1, 0)) == nullptr ? 1 : 0);
  put(create_fighter(3, &entry(3, 2, 5)) == nullptr ? 1 : 0);
  put(HeapUsedBlocks(&MainHeap) == live ? 1 : 0);
  put(GameBattle.fighter_objects);
  // Character 64 brings two of itself, marked; eight more objects fill the table and a 13th
  // is refused cleanly.
  FighterObject* third = create_fighter(2, &entry(2, 64, 2));
  put(third != nullptr ? third->slot : -1);
  result_put(ChrGetBySlot(5) != nullptr ? ChrGetBySlot(5)->state_flags : 0);
  for (int32_t i = 0; i < 5; ++i) create_fighter(3, &entry(3, 1, 3));
  put(GameBattle.fighter_objects);
  const uint32_t full = HeapUsedBlocks(&MainHeap);
  put(create_fighter(3, &entry(3, 5, 3)) == nullptr ? 1 : 0);
  put(HeapUsedBlocks(&MainHeap) == full ? 1 : 0);
  end_tasks();
  result_put(GamePads.records[1].flags & 0x8);
  ChrTablesReset();
  put(ChrTablesReady());
  put(HeapUsedBlocks(&MainHeap) == blocks ? 1 : 0);
  // Character 57 always brings one companion; 79 brings its one only to the battles of table
  // record 7 (set-up word not 9) in game mode 2 or game mode 0's sub-mode 1: the objects each
  // creation made.
  ChrTablesInit();
  int32_t made = GameBattle.fighter_objects;
  create_fighter(0, &entry(0, 57, 0));
  put(GameBattle.fighter_objects - made);
  const struct {
    int32_t table, setup, mode, sub_mode;
  } battles[] = {{7, 0, 2, 0}, {7, 0, 0, 1}, {7, 9, 2, 0}, {6, 0, 2, 0}, {7, 0, 0, 0}, {7, 0, 1, 1}};
  for (const auto& b : battles) {
    GameBattle.table_index = b.table;
    GameBattle.setup_word_4844 = b.setup;
    GameBattle.game_mode = b.mode;
    GameBattle.game_sub_mode = b.sub_mode;
    made = GameBattle.fighter_objects;
    create_fighter(1, &entry(1, 79, 1));
    put(GameBattle.fighter_objects - made);
  }
  end_tasks();
  ChrTablesReset();
  put(HeapUsedBlocks(&MainHeap) == blocks ? 1 : 0);
}
