// The record-keeping command groups as a guest program: each test script runs frame by frame
// until it ends, its globals (where every check left its result) go to the result buffer,
// then the blocks that the game's own calls give for the same inputs.
#include "assembled_scripts.h"
#include "battle/attach/attach_custom.h"
#include "battle/attach/attach_equip.h"
#include "battle/attach/attach_loadouts.h"
#include "battle/attach/attach_tables.h"
#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "battle/player_entries.h"
#include "battle/mode3_rules.h"
#include "battle/mode3_tournament.h"
#include "battle/prog_tables.h"
#include "battle/stage_records.h"
#include "core/spine/game_records.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighter_fixture.h"
#include "gamedata/gd_mode_tables.h"
#include "gamedata/gd_paths.h"
#include "gamedata/gd_records.h"
#include "gamedata/id_list.h"
#include "network/adhoc_control.h"
#include "network/adhoc_link.h"
#include "network/adhoc_matching.h"
#include "network/ptp_transport.h"
#include "network/rank_net.h"
#include "network/rank_session.h"
#include "network/save_flags.h"
#include "network/save_items.h"
#include "network/save_record.h"
#include "guest_test.h"
#include "script/seq_commands.h"
#include "script/seq_save_work.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "test_commands.h"

SEQ_SCRIPT(setup);
SEQ_SCRIPT(progress);
SEQ_SCRIPT(save);
SEQ_SCRIPT(items);
SEQ_SCRIPT(savemenu);
SEQ_SCRIPT(network);
SEQ_SCRIPT(rules);

extern int8_t* SeqDataSlots[4];

namespace {

constexpr uint32_t kFrameLimit = 200;

alignas(64) uint8_t area[256 * 1024];
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t program[8192];
SeqContext context;

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Frames run, then the globals. Thread 1's registers from r2 on start with `fixture`, then
// `prepare` sees the set-up context.
void run(const unsigned char* bytes, uint32_t size, const uint32_t* fixture, uint32_t fixture_words,
         void (*prepare)()) {
  memcpy(program, bytes, size);
  SeqInit(&context, program, nullptr, 0, nullptr);
  for (uint32_t i = 0; i < fixture_words; ++i) context.records[1].r[2 + i] = fixture[i];
  if (prepare != nullptr) prepare();
  uint32_t frames = 0;
  while (frames < kFrameLimit && SeqRunFrame(&context, 0) != 0) ++frames;
  result_put(frames);
  result_put(context.global_words);
  for (uint32_t i = 0; i < context.global_words; ++i) result_put(context.globals[i]);
  SeqFree(&context, 0);
}

// `count` words as a block of their own (no frames).
void put_words(const uint32_t* words, uint32_t count) {
  result_put(0);
  result_put(count);
  for (uint32_t i = 0; i < count; ++i) result_put(words[i]);
}

// ---- the set-up, reward and path groups

alignas(16) FighterObject fighter;
alignas(16) uint8_t test_package[kMode3Rules * kMode3RuleSourceBytes];

// A table the installs fill: where it lies and how many bytes.
struct Installed {
  void* at;
  uint32_t bytes;
};

const Installed kInstalled[] = {
    {GdModeTable0, sizeof GdModeTable0},
    {GdModeTable1, sizeof GdModeTable1},
    {AttachValueTable, sizeof AttachValueTable},
    {AttachMaterials, sizeof AttachMaterials},
    {AttachLoadouts, sizeof AttachLoadouts},
    {GdStats.names, sizeof GdStats.names},
    {GdStats.names_short, sizeof GdStats.names_short},
    {GameMode3.set_ids, sizeof GameMode3.set_ids},
    {&GameMode3Rules, sizeof GameMode3Rules},
    {GdStats.records, sizeof GdStats.records},
    {GdStats.value_lists[0], sizeof GdStats.value_lists[0]},
    {&GdBestValues[1], kGdRecordWords * sizeof GdBestValues[0]},
};
constexpr uint32_t kInstalledTables = sizeof kInstalled / sizeof kInstalled[0];

uint32_t fnv(const void* bytes, uint32_t n) {
  uint32_t h = 2166136261u;
  for (uint32_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(bytes)[i]) * 16777619u;
  return h;
}

void clear_installed() {
  for (const Installed& t : kInstalled) memset(t.at, 0, t.bytes);
}

void hash_installed(uint32_t* out) {
  for (uint32_t i = 0; i < kInstalledTables; ++i) out[i] = fnv(kInstalled[i].at, kInstalled[i].bytes);
}

// The installs by the game's own calls, in the script's order, on the same package.
void install_directly() {
  GdInstallCharTable(0, test_package);
  GdInstallCharTable(1, test_package);
  AttachLoadValueTable(test_package, sizeof AttachValueTable);
  AttachLoadMaterials(test_package, sizeof AttachMaterials);
  AttachBuildLoadouts(reinterpret_cast<const AttachLoadoutSource*>(test_package),
                      kAttachLoadouts * sizeof(AttachLoadoutSource));
  GdInstallNameTable(test_package);
  GdInstallNameTableShort(test_package);
  ProgLoadSetTable(test_package);
  ProgLoadRules(test_package);
  GdInstallTable(test_package, 1);
  GdInstallTable(test_package, 5);
  GdInstallRewardTable(test_package);
}

char script_paths[4][kGdPathMax + 1];

// Blocks: the tables' hashes after the script, by the direct calls, and of the cleared tables;
// then 1 for each path equal to build_resource_path's, and the paths' lengths.
void run_setup() {
  for (uint32_t i = 0; i < sizeof test_package; ++i) test_package[i] = static_cast<uint8_t>(i * 13 + 5 + (i >> 9));
  memset(&fighter, 0, sizeof fighter);
  clear_installed();
  uint32_t cleared[kInstalledTables], by_script[kInstalledTables], direct[kInstalledTables];
  hash_installed(cleared);
  memset(script_paths, 0, sizeof script_paths);
  const uint32_t fixture[] = {address_of(&GameBattle),      address_of(&GameEventBlock),  address_of(&fighter),
                              address_of(script_paths[0]), address_of(script_paths[1]), address_of(script_paths[2]),
                              0,                           address_of(test_package),    address_of(program),
                              address_of(script_paths[3])};
  run(seq_setup, seq_setup_size, fixture, sizeof fixture / sizeof fixture[0], [] {
    context.records[1].r[8] = address_of(&SeqHeaderOf(&context)->w[kSeqCurrentBase]);
  });
  hash_installed(by_script);
  clear_installed();
  install_directly();
  hash_installed(direct);
  put_words(by_script, kInstalledTables);
  put_words(direct, kInstalledTables);
  put_words(cleared, kInstalledTables);
  char paths[3][kGdPathMax + 1];
  build_resource_path(paths[0], 1, 12, 0, 3, 0, "");
  build_resource_path(paths[1], 3, 7, 1, 0, 2, ".abc");
  build_resource_path(paths[2], 1, 4, 0, 0, 0, "");
  uint32_t checks[6];
  for (int i = 0; i < 3; ++i) {
    checks[i] = strcmp(paths[i], script_paths[i]) == 0 ? 1 : 0;
    checks[3 + i] = strlen(script_paths[i]);
  }
  put_words(checks, 6);
}

// ---- the progress family of group 68

// The text table the value words may name: entries 0-3 hold 3, 0, 1, 2.
struct TextBindings {
  SeqBindings bindings = {};
  TextBindings() {
    bindings.text_table = SeqWordTableNew(4);
    const uint32_t entries[] = {3, 0, 1, 2};
    memcpy(bindings.text_table->entries, entries, sizeof entries);
    SeqSetCurBindings(&bindings);
  }
  ~TextBindings() {
    SeqSetCurBindings(nullptr);
    SeqFreeBindings(&bindings);
  }
};

// Player 0's first slot holds a once-only trigger material of bit 0x2000 for its owner that
// always fires and has no range tests.
void equip_trigger_material() {
  constexpr int32_t kMaterial = 9;
  memset(&GamePlayerEntries, 0, sizeof GamePlayerEntries);
  AttachMaterial& m = AttachMaterials[kMaterial];
  memset(&m, 0, sizeof m);
  m.effect_flags = 0x2000 | 0x800000;
  m.condition_flags = 0x800000;
  m.conditions[12] = 100;  // +48: the life range's top
  m.conditions[15] = 99;   // +54: the counter range's top
  m.chance = 100;
  m.use_limit = 255;
  m.target_flags = 1;
  AttachSlot& slot = AttachPlayerEquipment(0)->slots[0];
  slot.material = kMaterial;
  slot.timer = 1000;
  slot.state = 4;
}

void run_progress() {
  TextBindings text;
  const FighterObject* fighters = FighterFixturePlaceBare();
  memset(&GameSave, 0, sizeof GameSave);
  memset(&GameBattle, 0, sizeof GameBattle);
  SaveSetValue16(-3);
  GameOptions.battle_count_a = 9998;
  GameOptions.battle_count_b = 9999;
  GameOptions.battle_count_c = 0;
  GameOptions.wireless_battles = 99998;
  GameOptions.battle_count = 0;
  const uint32_t fixture[] = {address_of(&GameSave),        address_of(&GameBattle),   address_of(&fighters[0]),
                              address_of(&fighters[1]),     address_of(&fighters[2]),  address_of(&fighters[3]),
                              address_of(ProgThresholds),   address_of(SeqScriptParams), address_of(&GameOptions),
                              address_of(&GameStageResult.first_clear), address_of(&GameMode3Stage)};
  equip_trigger_material();
  run(seq_progress, seq_progress_size, fixture, sizeof fixture / sizeof fixture[0], nullptr);
  FighterFixtureClearBare();
}

// ---- the options and system flag groups

void run_save() {
  memset(&GameSysFlags, 0, sizeof GameSysFlags);
  memset(&GameOptions, 0, sizeof GameOptions);
  const uint32_t fixture[] = {address_of(&GameSysFlags), address_of(&GameOptions)};
  run(seq_save, seq_save_size, fixture, sizeof fixture / sizeof fixture[0], nullptr);
}

// ---- items, names, saved teams, ranking records, usage counts and data files

struct ItemFixture {
  int16_t id;
  uint8_t kind;
  uint32_t flags;
};
constexpr ItemFixture kObtained[] = {{3, 0, 0x8142}, {5, 1, 0x8128}, {7, 0, 0x8181}, {8, 2, 0x8804},
                                     {470, 0, 0}, {476, 0, 0}};
constexpr int32_t kDataRows = 2, kDataRowBytes = 22;
const char kRankText[] = "Rank-Eleven";
char long_text[301];

void prepare_items() {
  memset(&GameSave, 0, sizeof GameSave);
  memset(&GameBattle, 0, sizeof GameBattle);
  memset(&GameOptions, 0, sizeof GameOptions);
  memset(&GamePlayerEntries, 0, sizeof GamePlayerEntries);
  memset(AttachLoadouts, 0, sizeof AttachLoadouts);
  memset(AttachMaterials, 0, sizeof AttachMaterials);
  memset(AttachCustomSets, 0, sizeof AttachCustomSets);
  for (const ItemFixture& item : kObtained) {
    SaveSetItemFlagA(item.id);
    if (item.id < kAttachLoadouts) {
      AttachLoadouts[item.id].kind = item.kind;
      AttachLoadouts[item.id].flags = item.flags;
    }
  }
  const uint16_t materials[] = {10, 20, 0, 30};
  memcpy(AttachLoadouts[3].materials, materials, sizeof materials);
  AttachMaterials[7].rank_points = -3;
  AttachMaterials[7].byte_69 = 200;
  const int16_t slots[kSaveItemSlots] = {1, 2, 470, 9, 474, 253};
  memcpy(GameSave.item_slots, slots, sizeof slots);
  for (IdList& name : GameBattle.pair_names) IdListClear(&name);
  GameOptions.usage_counts[0] = 0x1FF;
  memset(GameOptions.late_marks, 5, sizeof GameOptions.late_marks);
  GameOptions.board_marks[0] = GameOptions.board_marks[1] = 1;
  PlayerEntry* e = GamePlayerEntries.entries;
  e[0].character = 12;
  e[0].next_loadout = 5;
  e[2].character = 34;
  e[2].next_loadout = 6;
  auto* block = static_cast<int8_t*>(HeapAlloc(&MainHeap, 1 + kDataRows * kDataRowBytes));
  memset(block, 0, 1 + kDataRows * kDataRowBytes);
  block[0] = kDataRows;
  block[1] = -7;
  block[kDataRows * kDataRowBytes] = 99;
  SeqDataSlots[1] = block;
  SeqDataSlots[2] = static_cast<int8_t*>(HeapAlloc(&MainHeap, 16));
}

void run_items() {
  TextBindings text;
  prepare_items();
  const uint32_t used = HeapUsedBlocks(&MainHeap);
  const uint32_t fixture[] = {address_of(&GameSave),    address_of(&GameBattle), address_of(&GameOptions),
                              address_of(&GamePlayerEntries), address_of(kRankText), address_of(SeqDataSlots),
                              address_of(long_text)};
  memset(long_text, 'x', sizeof long_text - 1);
  run(seq_items, seq_items_size, fixture, sizeof fixture / sizeof fixture[0], nullptr);
  // Both blocks went back to the heap: one freed, one replaced by a load.
  const uint32_t after[] = {used - HeapUsedBlocks(&MainHeap)};
  put_words(after, 1);
}

// ---- the save menu's group

void run_save_menu() {
  const uint32_t fixture[] = {address_of(&SeqSaveWork), address_of(&GameSysWork), address_of(&SeqSaveSource)};
  run(seq_savemenu, seq_savemenu_size, fixture, sizeof fixture / sizeof fixture[0], nullptr);
}

// ---- the wireless and ranking bridges

const char kCharPart[] = "char_21";
const char kRuzi[] = "ruzi";
const char kTimeT[] = "time_t";

constexpr uint8_t kPeerMac[6] = {2, 0, 0, 0, 0, 3};
constexpr uint8_t kMemberMac[6] = {2, 0, 0, 0, 0, 2};

// Link 0 connected with its channels installed and an error left, not yet in use; one peer
// heard (in place 2 of the table, its hello tagged with the wireless game), no target, and one
// member in room entry 1; a debug console.
void wireless_game() {
  DbgInit(0, 4);
  GameBattle.game_mode = kGameModeWireless;
  AdhocSetSessionForm(3, 2);
  GameAdhocPeers[0].connected = 1;
  GameAdhocPeers[0].channels_installed = 1;
  GameAdhocPeers[0].last_error = static_cast<int32_t>(0x80410711);
  AdhocHeardPeer& peer = GameAdhocMatching.peers[2];
  memcpy(peer.mac, kPeerMac, sizeof kPeerMac);
  memcpy(peer.hello.nickname, "Player 3", 9);
  peer.hello.tag = kGameModeWireless;
  GameAdhocMatching.target_index = -1;
  AdhocRoomEntry& member = GameAdhocMatching.room[1];
  memcpy(member.mac, kMemberMac, sizeof kMemberMac);
  memcpy(member.nickname, "Player 2", 9);
}

// Then whether the sockets are polled from the worker thread, and the debug console's lines
// (their count, then the first line's text).
void run_network() {
  const uint32_t fixture[] = {address_of(GameRankSession.entry_name), address_of(&GameRankNet),
                              address_of(kCharPart), address_of(kRuzi), address_of(kTimeT), 0,
                              address_of(&GameAdhocControl.events), address_of(&GameAdhocMatching.own),
                              address_of(&GameAdhocPeers[0]), address_of(GameAdhocMatching.names[1]),
                              address_of(GameAdhocMatching.room[1].nickname),
                              address_of(&GameAdhocMatching.peers[2].hello), address_of(GameAdhocMatching.names[0])};
  run(seq_network, seq_network_size, fixture, sizeof fixture / sizeof fixture[0], wireless_game);
  const uint32_t polled[] = {static_cast<uint32_t>(AdhocGetPollInThread())};
  put_words(polled, 1);
  uint32_t console[1 + kDbgTextBytes / 4] = {GameConsole.count};
  if (GameConsole.count > 0) memcpy(&console[1], GameConsole.lines[0].text, kDbgTextBytes);
  put_words(console, sizeof console / sizeof console[0]);
  DbgFree();
}

// ---- the rule battle's rows of group 68

// The contest the script's comment describes.
void rule_contest() {
  memset(&GameMode3Rules, 0, sizeof GameMode3Rules);
  GameMode3Rules.working[10].group = GameMode3Rules.working[11].group = 9;
  GameMode3Rules.working[55].group = -1;
  Mode3Rule& series = GameMode3Rules.master[2];
  series.flags = kRuleSeries | kRuleSingles;
  series.participants = 2;
  series.rows[0].character = 50;
  GameMode3Rules.working[2] = series;
  Mode3Tournament& t = GameMode3;
  memset(&t, 0, sizeof t);
  for (int32_t i = 0; i < kMode3Entries; ++i) t.entries[i].index = i;
  t.entries[7].row.character = 41;
  t.entries[7].wins = 2;
  t.entries[7].computer = 1;
  t.entries[1].computer = 1;
  t.count = 5;
  t.pairs[3][0] = 6;
  t.pairs[3][1] = 9;
  memset(t.results, 0xEE, 4);
  t.results[4] = 1;
  t.results[5] = 0xFF;
  t.ranking[2] = Mode3Rank{9, 4, 2, 0};
  t.cursor = -3;
  t.round = 0x18003;
  t.spare = 0x5A;
  t.saved_character = 33;
  t.saved_partner = 44;
  t.saved_flags = 0x40000001;
  memset(&GamePlayerEntries, 0, sizeof GamePlayerEntries);
  GamePlayerEntries.entries[0].character = 12;
  GamePlayerEntries.entries[0].tournament = address_of(&t.entries[7]);
  GamePlayerEntries.entries[1].tournament = address_of(&t.entries[1]);
  memset(&GameSave, 0, sizeof GameSave);
  Mode3OutcomeOverride = 7;
}

void run_rules() {
  TextBindings text;
  memset(&GameBattle, 0, sizeof GameBattle);
  rule_contest();
  const uint32_t fixture[] = {address_of(&GameBattle), address_of(&GameMode3Rules.working[0]),
                              address_of(&GamePlayerEntries), address_of(&GameMode3),
                              address_of(&Mode3OutcomeOverride)};
  run(seq_rules, seq_rules_size, fixture, sizeof fixture / sizeof fixture[0], nullptr);
}

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  HeapInit(&SysHeap, system_area, sizeof system_area);
  MathInitTables();
  TaskInit();
  SeqVmInit();
  TestCommandsInstall();
  run_setup();
  run_progress();
  run_save();
  run_items();
  run_save_menu();
  run_network();
  run_rules();
}
