// The built game executable's units booted with the host's services on the synthetic disc
// and run up to a dispatch cap: the start-up has filled the records with their defaults
// and the main loop runs.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kelprun/runtime.h"
#include "kelprun/sha256.h"
#include "shared/battle_state.h"
#include "shared/pad_records.h"
#include "shared/pause_state.h"
#include "shared/player_entry.h"
#include "shared/save_record.h"
#include "support/booted_run.h"
#include "support/booted_test_disc.h"
#include "talvok/disc_writer/code_tables.h"
#include "talvok/disc_writer/game_data.h"
#include "talvok/disc/disc_image.h"
#include "talvok/game_state/character_code.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr kelprun::u64 kBootDispatchCap = 2000000;
constexpr u32 kTaskHeaderBytes = 48;
// The host reads the pad records as the game lays them out.
static_assert(kPadRecords * sizeof(PadRecord) == 416);

// A slot of the game's pack table: its name, and whether the directory and every member
// word became addresses inside the image.
struct OpenPack {
  std::string path;
  bool relocated = false;
};

struct BootedGame {
  std::string stop_reason;
  std::string ram_digest;
  u32 main_state = 0;
  u32 sys_flags = 0;
  u32 main_heap_total = 0;
  std::vector<std::pair<u32, u32>> options;     // offset, word
  std::vector<std::pair<u32, u32>> game_state;  // offset, word
  BattleState battle{};
  PauseState pause{};
  PlayerEntryTable entries{};
  std::vector<u32> light_slots;
  u32 fade_counter = 0;
  u32 system_flag_byte0 = 0;
  std::vector<std::vector<u32>> task_lists;  // the handlers of each list's tasks
  std::vector<OpenPack> packs;
  u32 open_count = 0;
  u32 bank_count = 0;
  u32 bank_used = 0;
  std::string attach_names;
  std::string attach_mat_names;
  std::string jis_to_ucs;
  std::string ucs_to_jis;
  u32 first_read_done = 0;
  u32 pack_read_state = 0;
  u32 pack_read_done = 0;
  u32 load_depth = 0;
  std::vector<std::string> threads;
  std::vector<std::string> codes;  // the code text of characters 0-96 as the host reads it
  std::vector<u32> code_words;     // words 92-96 of the code table
  std::vector<u32> classes;        // the class table
  std::vector<u32> picks;          // the pick table
  std::vector<u32> info_classes, info_flags;  // words 0 and 6 of the character info table
  std::vector<u32> camera_rows;    // the battle camera's 15 tracking rows of 14 floats, as bits
  std::vector<u32> arena_rows;     // the 31 arena boxes of 6 floats, as bits
  std::vector<u32> rank_scores;    // the overall ranking's scores, then character 1's
  std::vector<u32> rank_characters;  // the overall ranking's characters
  std::vector<bool> sys_flags_set;  // the 1408 system flags
  std::vector<u32> fog;            // the fog state's 15 words
  u32 shadow_count = 0;
  std::vector<u32> shadow_entries;
  std::vector<u32> rend_words;     // the render-state cache: dirty, mask, 19 committed, 19 pending
  u32 rotation_flags = 0;          // the flags of the cache's "cmn/rotbl.seq" entry, 0 without one
  std::vector<u32> live_list;     // the model instances' live list: owner, prev, next, count
  u32 sound_running = 0;           // the sound manager's set-up flag
  std::vector<kelprun::i32> sound_resources, sound_last;  // per sound slot
  std::vector<u32> sound_data;     // per sound slot, the data block's address
  SaveRecord save{};
};

// A character row of game/data/characters.csv: its code, class and pick.
struct CharacterRow {
  std::string code;
  u32 klass = 0;
  u32 pick = 0;
};

std::vector<CharacterRow> character_rows() {
  std::ifstream file(TALVOK_GAME_DATA_DIR "/characters.csv");
  std::vector<CharacterRow> rows;
  std::string line;
  bool header = true;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::stringstream fields(line);
    std::string id, code, name, klass, pick;
    std::getline(fields, id, ',');
    std::getline(fields, code, ',');
    std::getline(fields, name, ',');
    std::getline(fields, klass, ',');
    std::getline(fields, pick, ',');
    rows.push_back({code, static_cast<u32>(std::stoul(klass)), static_cast<u32>(std::stoul(pick))});
  }
  return rows;
}

template <typename Record>
Record read_record(const kelprun::Runtime& runtime, u32 address) {
  Record record;
  std::memcpy(&record, runtime.memory.host_pointer(address, sizeof record), sizeof record);
  return record;
}

std::string guest_text(const kelprun::Runtime& runtime, u32 address, u32 limit) {
  std::string text;
  for (u32 i = 0; i < limit; ++i) {
    const char c = static_cast<char>(runtime.memory.load8(address + i));
    if (c == '\0') break;
    text += c;
  }
  return text;
}

// The bytes of a system-heap table: its heap block's payload.
std::string sys_heap_bytes(const kelprun::Runtime& runtime, u32 table) {
  if (table == 0) return {};
  const u32 block_size = runtime.memory.load32(table - 8) - 16;
  const auto* bytes = runtime.memory.host_pointer(table, block_size);
  return {reinterpret_cast<const char*>(bytes), block_size};
}

void read_files(const kelprun::Runtime& runtime, BootedGame& game) {
  namespace symbols = talvok_generated::symbols;
  const auto& memory = runtime.memory;
  const u32 slots = memory.load32(symbols::sym_GameFpacks);
  game.open_count = memory.load32(symbols::sym_GameFpacks + 4);
  for (u32 slot = 0; slot < 32; ++slot) {
    const u32 at = slots + 136 * slot;
    const u32 pack = memory.load32(at + 4);
    if (pack == 0) continue;
    OpenPack open{guest_text(runtime, at + 8, 128), memory.load32(pack + 8) == pack + 16};
    const u32 count = memory.load32(pack + 4);
    for (u32 e = 0; e < count; ++e) {
      const u32 data = memory.load32(pack + 16 + 48 * e + 36);
      if (data < pack || data >= pack + memory.load32(pack + 12)) open.relocated = false;
    }
    game.packs.push_back(open);
  }
  game.bank_count = memory.load16(TALVOK_GUEST_FDB_STATE);
  game.bank_used = memory.load32(TALVOK_GUEST_FDB_STATE + 4);
  game.attach_names = sys_heap_bytes(runtime, memory.load32(symbols::sym_AttachNameTable));
  game.attach_mat_names = sys_heap_bytes(runtime, memory.load32(symbols::sym_AttachMatNameTable));
  game.jis_to_ucs = sys_heap_bytes(runtime, memory.load32(TALVOK_GUEST_CODE_TABLES));
  game.ucs_to_jis = sys_heap_bytes(runtime, memory.load32(TALVOK_GUEST_CODE_TABLES + 4));
  game.first_read_done = memory.load32(TALVOK_GUEST_BOOT_WORDS);
  game.pack_read_state = memory.load32(TALVOK_GUEST_FPACK_READ + 4);
  game.pack_read_done = memory.load32(TALVOK_GUEST_FPACK_READ);
  game.load_depth = memory.load32(TALVOK_GUEST_LOAD_DEPTH);
  // The sound manager's slot table: resources at +76, data blocks at +248, last sounds at +420.
  const u32 sound = symbols::sym_GameSound;
  game.sound_running = memory.load8(sound + 60);
  for (u32 slot = 0; slot < 43; ++slot) {
    game.sound_resources.push_back(static_cast<kelprun::i32>(memory.load32(sound + 76 + 4 * slot)));
    game.sound_data.push_back(memory.load32(sound + 248 + 4 * slot));
    game.sound_last.push_back(static_cast<kelprun::i32>(memory.load32(sound + 420 + 4 * slot)));
  }
  for (const auto& [uid, thread] : kernel().threads) game.threads.push_back(thread.name);
}

BootedGame boot_game() {
  test_support::reset_boot_state();
  BootedGame game;
  const test_support::RecompiledProgram program = test_support::built_game_program();
  const auto install = [](kelprun::Runtime& runtime) {
    test_support::install_disc_and_game_services(runtime);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    const auto& memory = runtime.memory;
    game.ram_digest = kelprun::sha256_hex({memory.ram_base(), memory.ram_size()});
    game.main_state = memory.load32(TALVOK_GUEST_SYS_WORK + 0x54);
    game.sys_flags = memory.load32(TALVOK_GUEST_SYS_WORK + 0xA40);
    game.main_heap_total = memory.load32(TALVOK_GUEST_MAIN_HEAP + 20);
    for (u32 offset : {0x4u, 0x8u, 0xCu, 0x20u, 0x48u, 0xC0u, 0x24Cu, 0x270u, 0x1A1Cu, 0x1A24u,
                       0x1A34u, 0x1A40u, 0x1A50u, 0x1A9Cu, 0x1AACu}) {
      game.options.emplace_back(offset, memory.load32(TALVOK_GUEST_OPTIONS + offset));
    }
    for (u32 offset : {0x0u, 0x4u, 0xCu, 0x14u, 0x18u, 0x50u, 0x7Cu, 0xECu, 0x118u, 0x120u, 0x12Cu,
                       0x130u, 0x13Cu, 0x140u}) {
      game.game_state.emplace_back(offset, memory.load32(TALVOK_GUEST_GAME_STATE + offset));
    }
    game.battle = read_record<BattleState>(runtime, TALVOK_GUEST_BATTLE_STATE);
    game.pause = read_record<PauseState>(runtime, TALVOK_GUEST_PAUSE_STATE);
    game.entries = read_record<PlayerEntryTable>(runtime, TALVOK_GUEST_PLAYER_ENTRIES);
    game.save = read_record<SaveRecord>(runtime, TALVOK_GUEST_SAVE_RECORD);
    for (u32 at = 0; at < 128; at += 4) game.light_slots.push_back(memory.load32(TALVOK_GUEST_LIGHT_SLOTS + at));
    game.fade_counter = memory.load32(TALVOK_GUEST_FADING_LIGHT + 88);
    game.system_flag_byte0 = memory.load8(TALVOK_GUEST_SYS_FLAG_BLOCK);
    for (u32 list = 0; list < 30; ++list) {
      const u32 header = TALVOK_GUEST_TASK_RING + kTaskHeaderBytes * list;
      std::vector<u32> handlers;
      for (u32 at = memory.load32(header); memory.load32(at + 8) != 0; at = memory.load32(at)) {
        handlers.push_back(memory.load32(at + 8));
      }
      game.task_lists.push_back(handlers);
    }
    read_files(runtime, game);
    for (u32 n = 0; n <= 96; ++n) game.codes.push_back(character_code(memory, n));
    for (u32 n = 92; n <= 96; ++n) game.code_words.push_back(memory.load32(TALVOK_GUEST_CHAR_CODE_TABLE + 4 * n));
    for (u32 i = 0; i < 10; ++i) {
      game.rank_scores.push_back(memory.load32(TALVOK_GUEST_RANKINGS_OVERALL + 16 * i + 12));
      game.rank_characters.push_back(memory.load32(TALVOK_GUEST_RANKINGS_OVERALL + 16 * i + 8));
    }
    for (u32 i = 0; i < 3; ++i) game.rank_scores.push_back(memory.load32(TALVOK_GUEST_RANKINGS_BY_CHARACTER + 48 + 16 * i + 12));
    for (u32 f = 0; f < 1408; ++f) game.sys_flags_set.push_back((memory.load8(TALVOK_GUEST_SYS_FLAG_BLOCK + f / 8) >> (f % 8) & 1) != 0);
    for (u32 at = 0; at < TALVOK_GUEST_CAM_TRACK_TABLE_SIZE; at += 4) {
      game.camera_rows.push_back(memory.load32(TALVOK_GUEST_CAM_TRACK_TABLE + at));
    }
    for (u32 at = 0; at < TALVOK_GUEST_ARENA_BOXES_SIZE; at += 4) {
      game.arena_rows.push_back(memory.load32(TALVOK_GUEST_ARENA_BOXES + at));
    }
    for (u32 n = 0; n < 92; ++n) {
      game.classes.push_back(memory.load32(TALVOK_GUEST_CHAR_CLASS_TABLE + 4 * n));
      game.picks.push_back(memory.load8(TALVOK_GUEST_CHAR_PICK_TABLE + n));
      game.info_classes.push_back(memory.load32(TALVOK_GUEST_CHAR_INFO_TABLE + 108 * n));
      game.info_flags.push_back(memory.load32(TALVOK_GUEST_CHAR_INFO_TABLE + 108 * n + 24));
    }
  };
  const auto inspect_3d = [&](kelprun::Runtime& runtime) {
    inspect(runtime);
    const auto& memory = runtime.memory;
    for (u32 at = 0; at < 60; at += 4) game.fog.push_back(memory.load32(TALVOK_GUEST_FOG_STATE + at));
    for (u32 at = 0; at < 16; at += 4) game.live_list.push_back(memory.load32(TALVOK_GUEST_MDL_LIVE_LIST + at));
    game.shadow_count = memory.load32(TALVOK_GUEST_SHADOW_POOL);
    const u32 entries = memory.load32(TALVOK_GUEST_SHADOW_POOL + 4);
    for (u32 i = 0; i < game.shadow_count && entries != 0; ++i) game.shadow_entries.push_back(memory.load32(entries + 4 * i));
    for (u32 at = 0; at < 40 * 4; at += 4) game.rend_words.push_back(memory.load32(TALVOK_GUEST_SYS_WORK + 0xACC + at));
    // The resource cache's entries hang on its list (head at +16); an entry's name is at +16.
    const u32 head = TALVOK_GUEST_RES_CACHE + 16;
    for (u32 link = memory.load32(head + 8), n = 0; link != head && n < 1000; link = memory.load32(link + 8), ++n) {
      const u32 entry = memory.load32(link);
      if (guest_text(runtime, entry + 16, 32) == "cmn/rotbl.seq") game.rotation_flags = memory.load32(entry);
    }
  };
  game.stop_reason = test_support::run_booted(program, install, kBootDispatchCap, inspect_3d).stop_reason;
  return game;
}

float as_float(u32 word) {
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

TEST(GameBoot, StartUpFillsTheRecordsAndTheMainLoopRuns) {
  const BootedGame game = boot_game();
  EXPECT_NE(game.stop_reason.find("Dispatch limit reached"), std::string::npos) << game.stop_reason;
  EXPECT_EQ(game.main_state, 1u);
  // Paced frames, and the disc ready since the font module's load; no pack read under way.
  EXPECT_EQ(game.sys_flags, 0x102000u);
  EXPECT_EQ(game.main_heap_total, 17200u * 1024 - 16);

  const std::vector<std::pair<u32, u32>> options = {
      {0x4, 100},  {0x8, 100},       {0xC, 100},       {0x20, 0x10},         {0x48, 0x10},
      {0xC0, 1},   {0x24C, 2160000}, {0x270, 2160000}, {0x1A1C, 1},          {0x1A24, 1},
      {0x1A34, 3}, {0x1A40, 582},    {0x1A50, 1},      {0x1A9C, 0x3F800000}, {0x1AAC, 0}};
  for (std::size_t i = 0; i + 1 < options.size(); ++i) {
    EXPECT_EQ(game.options[i], options[i]) << std::hex << options[i].first;
  }
  EXPECT_FLOAT_EQ(as_float(game.options.back().second), 0.825f);

  // Start-up leaves word 0 at 0; the test disc's title, up by now, stores its screen word (1).
  const std::vector<std::pair<u32, u32>> game_state = {
      {0x0, 1},  {0x4, 4},  {0xC, 53116},       {0x14, 8},           {0x18, 24},
      {0x50, 1}, {0x7C, 1}, {0xEC, 0xFFFFFFFF}, {0x118, 0xFFFFFFFF}, {0x120, 1},
      {0x12C, 1}, {0x130, 1}, {0x13C, 0}, {0x140, 1}};
  EXPECT_EQ(game.game_state, game_state);

  // The player entries at their start-up defaults.
  const int characters[4] = {1, 13, 2, 39};
  for (int i = 0; i < 4; ++i) {
    const PlayerEntry& entry = game.entries.entries[i];
    EXPECT_EQ(entry.character, characters[i]) << "entry " << i;
    EXPECT_EQ(entry.side, i);
    EXPECT_EQ(entry.control, 0);
    EXPECT_EQ(entry.word_316, 100);
    EXPECT_EQ(entry.word_356, 128);
    EXPECT_EQ(entry.cpu_strength, i == 0 ? 0 : 255);
  }
  EXPECT_EQ(game.entries.stage, 54);
  EXPECT_EQ(game.entries.words_24[0], -1);
  EXPECT_EQ(game.entries.words_24[1], -1);

  // The main loop's start set the light slots: direction (0, 0, 1), opaque black, none
  // enabled; the fading light reset (inactive).
  for (u32 slot = 0; slot < 4; ++slot) {
    const std::vector<u32> words(game.light_slots.begin() + 8 * slot, game.light_slots.begin() + 8 * slot + 8);
    EXPECT_EQ(words, (std::vector<u32>{0, 0, 0, 0x3F800000, 0, 0, 0x3F800000, 0xFF000000})) << "slot " << slot;
  }
  EXPECT_EQ(game.fade_counter, 0xFFFFFFFFu);

  // The main loop's run began with a cleared battle state and the pause block in mode 2.
  EXPECT_EQ(game.battle.start_mark, 1);
  EXPECT_EQ(game.battle.side_flags, 0x80u);
  // The game state's default word +12 (53116) has bit 0x4: no fresh-battle round flag.
  EXPECT_EQ(game.battle.round_flags, 0u);
  EXPECT_EQ(game.pause.mode, 2);
  EXPECT_EQ(game.system_flag_byte0 & 1, 1u);

  // The battle flow task in list 2; the 2D script manager, set up with the 2D queue, in 18;
  // the disc's common script in 0 and its fade script in 29, and in 22 the text manager that
  // the common script opened.
  for (u32 list = 0; list < 30; ++list) {
    if (list == 22) {
      EXPECT_EQ(game.task_lists[list].size(), 1u) << "list 22";
      continue;
    }
    const std::vector<u32> expected =
        list == 2                ? std::vector<u32>{talvok_generated::symbols::sym_BtlFlowTask}
        : list == 18             ? std::vector<u32>{talvok_generated::symbols::sym_Ui2dScriptManagerTask}
        : list == 0 || list == 29 ? std::vector<u32>{talvok_generated::symbols::sym_SeqTaskHandler}
                                 : std::vector<u32>{};
    EXPECT_EQ(game.task_lists[list], expected) << "list " << list;
  }
}

TEST(GameBoot, TheCommonPacksStayOpenAndTheBootReadsHaveEnded) {
  const BootedGame game = boot_game();
  std::vector<std::string> paths;
  for (const OpenPack& pack : game.packs) {
    paths.push_back(pack.path);
    EXPECT_TRUE(pack.relocated) << pack.path;
  }
  std::vector<std::string> expected;
  for (const auto& pack : disc_writer::common_packs()) expected.push_back(pack.path);
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(game.open_count, 4u);
  // The boot's bank copies were released and the bank compacted; the two sound-effect packs
  // read again after the movie before the title hold theirs (1,024 bytes between them).
  EXPECT_EQ(game.bank_count, 2u);
  EXPECT_EQ(game.bank_used, 1024u);
  const auto packs = disc_writer::common_packs();
  const auto& sys = packs[0].members;
  EXPECT_EQ(game.attach_names.substr(0, sys[0].bytes.size()), sys[0].bytes);
  EXPECT_EQ(game.attach_mat_names.substr(0, sys[1].bytes.size()), sys[1].bytes);
  // The code tables were read from fpack/cmn/1000.fpk, which is closed again.
  EXPECT_EQ(game.jis_to_ucs.substr(0, 0x20000), disc_writer::jis_to_ucs_table());
  EXPECT_EQ(game.ucs_to_jis.substr(0, 0x20000), disc_writer::ucs_to_jis_table());
  EXPECT_EQ(game.first_read_done, 1u);
  EXPECT_EQ(game.pack_read_state, 4u);
  EXPECT_EQ(game.pack_read_done, 0u);
  // The boot's load phases (two begun, ended by the wait and the boot's end) are over; the
  // main loop's own is open.
  EXPECT_EQ(game.load_depth, 1u);
  for (const std::string& name : game.threads) {
    EXPECT_NE(name, "first_read");
    EXPECT_NE(name, "FPACK_READ");
  }
  EXPECT_EQ(game.sys_flags & 0x400000u, 0u);
}

TEST(GameBoot, StartUpFillsTheCharacterTablesFromTheGameData) {
  const BootedGame game = boot_game();
  const std::vector<CharacterRow> rows = character_rows();
  ASSERT_EQ(rows.size(), 92u);
  EXPECT_EQ(game.codes[0], "") << "the host reads characters 1-96 only";
  for (u32 n = 1; n < 92; ++n) {
    EXPECT_EQ(game.codes[n], rows[n].code) << "character " << n;
    EXPECT_EQ(game.classes[n], rows[n].klass) << "character " << n;
    EXPECT_EQ(game.picks[n], rows[n].pick) << "character " << n;
  }
  for (u32 n = 92; n <= 96; ++n) EXPECT_EQ(game.codes[n], "") << "character " << n;
  EXPECT_EQ(game.code_words, std::vector<u32>(5, 0));
  EXPECT_EQ(game.classes[0], 0u);
  EXPECT_EQ(game.picks[0], 0u);
  // The info table's pin: class masks and property flags of char_info.csv.
  std::ifstream info(TALVOK_GAME_DATA_DIR "/char_info.csv");
  u32 n = 0;
  bool header = true;
  for (std::string line; std::getline(info, line);) {
    if (line.empty() || line[0] == '#' || std::exchange(header, false)) continue;
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    ASSERT_LT(n, 92u);
    EXPECT_EQ(game.info_classes[n], std::stoul(fields[1], nullptr, 0)) << "character " << n;
    EXPECT_EQ(game.info_flags[n], std::stoul(fields[9], nullptr, 0)) << "character " << n;
    ++n;
  }
  EXPECT_EQ(n, 92u);
}

// The float bits of every value after the key column of a game/data CSV, row by row.
std::vector<u32> csv_float_bits(const std::string& name) {
  std::ifstream in(std::string(TALVOK_GAME_DATA_DIR) + "/" + name);
  std::vector<u32> out;
  bool header = true;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || std::exchange(header, false)) continue;
    std::stringstream row(line);
    std::string field;
    std::getline(row, field, ',');
    while (std::getline(row, field, ',')) {
      const float value = std::stof(field);
      u32 bits;
      std::memcpy(&bits, &value, sizeof bits);
      out.push_back(bits);
    }
  }
  return out;
}

TEST(GameBoot, StartUpFillsTheCameraRowsAndArenaBoxesAtTheirPins) {
  const BootedGame game = boot_game();
  const std::vector<u32> camera = csv_float_bits("cam_track.csv");
  const std::vector<u32> arena = csv_float_bits("arena_boxes.csv");
  ASSERT_EQ(camera.size(), 15u * 14u);
  ASSERT_EQ(arena.size(), 31u * 6u);
  EXPECT_EQ(game.camera_rows, camera);
  EXPECT_EQ(game.arena_rows, arena);
}

TEST(GameBoot, TheTestDiscHoldsAFighterPackInEachCharactersFolder) {
  const BootedGame game = boot_game();
  DiscImage disc{std::filesystem::path(TALVOK_TEST_DISC_PATH)};
  std::string error;
  const auto list = read_disc_file(disc, "data/fpack/sector.lst", error);
  ASSERT_TRUE(list.has_value()) << error;
  const std::string listed(list->begin(), list->end());
  for (u32 n = 1; n < 92; ++n) {
    const std::string path = "fpack/chr/" + game.codes[n] + "/0000.fpk";
    EXPECT_TRUE(read_disc_file(disc, "data/" + path, error).has_value()) << path << ": " << error;
    EXPECT_NE(listed.find("disc0:/PSP_GAME/USRDIR/data/" + path), std::string::npos) << path;
  }
}

// The flags of a set of game/data/default_flags.csv.
std::vector<u32> flags_of(const std::string& set) {
  std::ifstream file(TALVOK_GAME_DATA_DIR "/default_flags.csv");
  std::vector<u32> flags;
  std::string line;
  while (std::getline(file, line)) {
    std::stringstream fields(line);
    std::string name, first, last;
    std::getline(fields, name, ',');
    std::getline(fields, first, ',');
    std::getline(fields, last, ',');
    if (name != set) continue;
    for (u32 f = static_cast<u32>(std::stoul(first)); f <= std::stoul(last); ++f) flags.push_back(f);
  }
  return flags;
}

TEST(GameBoot, TheOptionsStartWithTheDefaultRankingsAndTheNewGameFlags) {
  const BootedGame game = boot_game();
  const std::vector<u32> scores = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 10000, 9000, 8000};
  EXPECT_EQ(game.rank_scores, scores);
  EXPECT_EQ(game.rank_characters, (std::vector<u32>{1, 2, 3, 41, 40, 4, 5, 7, 27, 31}));
  std::vector<bool> expected(1408, false);
  expected[0] = true;  // set before the new-game flags
  for (const std::string set : {"default", "mode0"}) {
    for (const u32 f : flags_of(set)) expected[f] = true;
  }
  for (u32 f = 0; f < 1408; ++f) EXPECT_EQ(game.sys_flags_set[f], expected[f]) << "flag " << f;
}

TEST(GameBoot, The3dRuntimeStartsWithTheFogResetShadowsFreeNoInstanceLiveAndTheRotationTableCached) {
  const BootedGame game = boot_game();
  // Fog: changed once by the reset, the default colour, near 0 and far 3500 now and as defaults.
  ASSERT_EQ(game.fog.size(), 15u);
  EXPECT_EQ(game.fog[1], 0u);
  EXPECT_EQ(as_float(game.fog[4]), 3500.0f);
  EXPECT_EQ(game.fog[7], 0xFFFFFFFFu);
  EXPECT_EQ(game.fog[12], 0u);
  EXPECT_EQ(as_float(game.fog[13]), 3500.0f);
  EXPECT_EQ(game.fog[14], 0xFFFFFFFFu);
  EXPECT_EQ(game.shadow_count, 50u);
  EXPECT_EQ(game.shadow_entries, std::vector<u32>(50, 0));
  EXPECT_EQ(game.rotation_flags & 0x8000040u, 0x8000040u);
  // No model instance is live: the head, marked 1 by the system's start, rings on itself.
  const u32 head = TALVOK_GUEST_MDL_LIVE_LIST;
  EXPECT_EQ(game.live_list, (std::vector<u32>{1, head, head, 0})) << "owner, prev, next, count";
  // The cache after a frame begin (frames ran): the defaults committed and pending, nothing
  // dirty but the texture function (0x40), which the title's 2D draws set again in the frame:
  // whether they ran yet depends on where in the frame the dispatch cap stops the run.
  const std::vector<u32> defaults = {0, 1, 6, 0, 255, 7, 0, 2, 3, 0, 0, 7, 1, 0, 1, 0, 0, 4, 0};
  ASSERT_EQ(game.rend_words.size(), 40u);
  EXPECT_EQ(game.rend_words[0] & ~0x40u, 0u);
  EXPECT_NE(game.rend_words[1], 0u) << "the enabled states saved";
  EXPECT_EQ(std::vector<u32>(game.rend_words.begin() + 2, game.rend_words.begin() + 21), defaults);
  EXPECT_EQ(std::vector<u32>(game.rend_words.begin() + 21, game.rend_words.end()), defaults);
}

TEST(GameBoot, TheSoundLibraryRunsWithTheCommonBanksAndTheSystemVoiceLoadedAndSilent) {
  const BootedGame game = boot_game();
  EXPECT_EQ(game.sound_running, 1u);
  ASSERT_EQ(game.sound_resources.size(), 43u);
  for (u32 slot = 0; slot < 43; ++slot) {
    // Resources are numbered from the top: slots 0, 1 and 13 in the boot's order, then the
    // music of slot 17, which the title asks for, its sound the first made.
    const kelprun::i32 expected = slot == 0 ? 63 : slot == 1 ? 62 : slot == 13 ? 61 : slot == 17 ? 60 : -1;
    EXPECT_EQ(game.sound_resources[slot], expected) << slot;
    EXPECT_EQ(game.sound_data[slot] != 0, expected >= 0) << slot;
    EXPECT_EQ(game.sound_last[slot], slot == 17 ? 0 : -1) << slot;
  }
}

TEST(GameBoot, TheSaveRecordIsNewWithItsVersionAndAZeroStamp) {
  const BootedGame game = boot_game();
  EXPECT_EQ(std::string(game.save.version, sizeof game.save.version), "TALVOK7 0.0");
  EXPECT_EQ(game.save.size, 12928u);
  const SaveStamp zero{};
  EXPECT_EQ(std::memcmp(&game.save.stamp, &zero, sizeof zero), 0) << "a fresh game holds a stamp of zero";
  EXPECT_EQ(game.save.options_gathered, 1u);
  EXPECT_EQ(game.save.new_record_fill[0], 0xFF);
  EXPECT_EQ(game.save.item_slots[5], 253);
}

TEST(GameBoot, TwoRunsLeaveTheSameMemory) {
  const std::string first = boot_game().ram_digest;
  EXPECT_EQ(first.size(), 64u);
  EXPECT_EQ(boot_game().ram_digest, first);
}

}  // namespace
}  // namespace talvok
