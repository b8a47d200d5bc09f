// The command families as a guest program: each test script runs frame by frame until it
// ends; its globals, where every check left its result, go to the result buffer.
#include "assembled_scripts.h"
#include "battle/battle_state.h"
#include "battle/player_entries.h"
#include "fighters/chr_slots.h"
#include "gamedata/gd_records.h"
#include "core/base/debug_console.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "core/platform/platform.h"
#include "effects/system/effect_system.h"
#include "render3d/light/scene_lights.h"
#include "render3d/view/fog_state.h"
#include "guest_test.h"
#include "script/seq_task.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "sound/bgm_streams.h"
#include "sound/sound_manager.h"
#include "sound/sound_player.h"
#include "stage_fixture.h"
#include "test_commands.h"
#include "ui2d/layout.h"
#include "ui2d/tex_packs.h"
#include "ui2d/txt_manager.h"
#include "ui2d/ui2d_script.h"

SEQ_SCRIPT(flow);
SEQ_SCRIPT(integers);
SEQ_SCRIPT(floats);
SEQ_SCRIPT(angles);
SEQ_SCRIPT(effects);
SEQ_SCRIPT(effect_groups);
SEQ_SCRIPT(vectors);
SEQ_SCRIPT(prints);
SEQ_SCRIPT(scene);
SEQ_SCRIPT(views);
SEQ_SCRIPT(console);
SEQ_SCRIPT(stage);
SEQ_SCRIPT(streams);
SEQ_SCRIPT(sound_on);
SEQ_SCRIPT(menus);
SEQ_SCRIPT(practice);
SEQ_SCRIPT(layouts);
SEQ_SCRIPT(layout_parts);
SEQ_LABEL(layout_parts, pairs);

namespace {

constexpr uint32_t kFrameLimit = 200;
constexpr uint32_t kSystemWord = 0x00C0FFEE;
constexpr int32_t kAngles = 33;

alignas(64) uint8_t area[1024 * 1024];  // the effect system's pools fit beside the scripts
alignas(64) uint8_t system_area[128 * 1024];
alignas(16) uint8_t program[8192];
SeqContext context;

// Frames run, then the globals. Thread 1's registers from r2 on start with `fixture`.
void run(const unsigned char* bytes, uint32_t size, uint32_t script_flags,
         const uint32_t* fixture = nullptr, uint32_t fixture_words = 0) {
  memcpy(program, bytes, size);
  SeqInit(&context, program, nullptr, 0, nullptr);
  SeqHeaderOf(&context)->w[kSeqScriptFlags] = script_flags;
  for (uint32_t i = 0; i < fixture_words; ++i) context.records[1].r[2 + i] = fixture[i];
  GameMath.random_seed = 0;
  uint32_t frames = 0;
  while (frames < kFrameLimit && SeqRunFrame(&context, 0) != 0) ++frames;
  result_put(frames);
  result_put(context.global_words);
  for (uint32_t i = 0; i < context.global_words; ++i) result_put(context.globals[i]);
  SeqFree(&context, 0);
}

// The table's entries for the angles script's degrees, by the index rule of the sine
// commands: ((units + 2) >> 2) & 0x3FFF, a quarter turn on for the cosine.
void angle_entries() {
  result_put(2 * kAngles);
  for (int32_t quarter = 0; quarter < 2; ++quarter) {
    for (int32_t k = 0; k < kAngles; ++k) {
      const float degrees = -720.0f + 45.0f * static_cast<float>(k);
      const auto units = static_cast<int32_t>(degrees * 182.04445f);
      const float entry = GameMath.sine[(((units + 2) >> 2) + quarter * 4096) & 0x3FFF];
      uint32_t bits;
      memcpy(&bits, &entry, sizeof bits);
      result_put(bits);
    }
  }
}

// The console's lines, each ended by a line feed, as words.
void console_lines() {
  char text[kDbgTextBytes * 16] = {};
  uint32_t length = 0;
  for (uint32_t i = 0; i < GameConsole.count && length + kDbgTextBytes < sizeof text; ++i) {
    const uint32_t n = strnlen(GameConsole.lines[i].text, kDbgTextBytes);
    memcpy(text + length, GameConsole.lines[i].text, n);
    length += n;
    text[length++] = '\n';
  }
  const uint32_t words = (length + 3) / 4;
  result_put(0);
  result_put(words);
  for (uint32_t i = 0; i < words; ++i) {
    uint32_t word;
    memcpy(&word, text + 4 * i, sizeof word);
    result_put(word);
  }
}

// Group 28 with sound on: sound-effect banks 5 (loaded) and 6 (loaded and kept), and words
// 0x5EED0001 and 0x5EED0003 as the third words of streams 1 and 3 (nothing reads through
// them); then the two banks' flags as a block of their own, and sound off again.
constexpr int32_t kLoadedBank = 5, kKeptBank = 6, kValueStream = 3;
constexpr uint32_t kStreamWords[] = {0x5EED0001, 0x5EED0003};

void run_sound_on() {
  GameSndPlayer.sound_on = 1;
  SndSeBanks[kLoadedBank].flags = kSndBankLoaded;
  SndSeBanks[kKeptBank].flags = kSndBankLoaded | kSndBankKept;
  BgmStreams[1].file = reinterpret_cast<const char*>(kStreamWords[0]);
  BgmStreams[kValueStream].file = reinterpret_cast<const char*>(kStreamWords[1]);
  const uint32_t fixture[] = {static_cast<uint32_t>(kValueStream)};
  run(seq_sound_on, seq_sound_on_size, 0, fixture, 1);
  result_put(0);
  result_put(2);
  result_put(SndSeBanks[kLoadedBank].flags);
  result_put(SndSeBanks[kKeptBank].flags);
  BgmStreams[1].file = BgmStreams[kValueStream].file = nullptr;
  GameSndPlayer.sound_on = 0;
}

// The menus' bindings: a text table and a layout of `parts` parts, current while a script runs.
struct MenuBindings {
  SeqBindings bindings = {};
  explicit MenuBindings(uint32_t parts) {
    bindings.text_table = SeqWordTableNew(4);
    bindings.layout = LytCreate(parts);
    SeqSetCurBindings(&bindings);
  }
  ~MenuBindings() {
    SeqSetCurBindings(nullptr);
    SeqFreeBindings(&bindings);
  }
  uint32_t first_part() const { return reinterpret_cast<uint32_t>(static_cast<Layout*>(bindings.layout)->parts); }
};

alignas(16) FighterObject fighters[4];
alignas(16) uint8_t ai_state[256];

// Players 0-3 in slots 0-3, each in the team of its number, status slot 0 of kind 0 and the
// rest free.
void place_fighters() {
  for (int32_t i = 0; i < 4; ++i) {
    FighterObject& f = fighters[i];
    memset(&f, 0, sizeof f);
    f.slot = f.player = f.team = i;
    for (FighterStatusSlot& slot : f.status_slots) slot.kind = -1;
    f.status_slots[0].kind = 0;
    ChrSlotTable()[i] = {1, {0, 0, 0}, &f};
  }
}

void run_menus() {
  MenuBindings menu(4);
  const uint32_t fixture[] = {menu.first_part(), reinterpret_cast<uint32_t>(&TaskHandledCount)};
  run(seq_menus, seq_menus_size, 0, fixture, 2);
}

// Then the two ranking places of player 0's key 3 and score 500 as the script set them.
void run_practice() {
  MenuBindings menu(4);
  place_fighters();
  GdRankInit();
  const uint32_t fixture[] = {reinterpret_cast<uint32_t>(&GameBattle), reinterpret_cast<uint32_t>(&fighters[0]),
                              reinterpret_cast<uint32_t>(&fighters[1]), reinterpret_cast<uint32_t>(&fighters[2]),
                              reinterpret_cast<uint32_t>(&fighters[3]), reinterpret_cast<uint32_t>(&GamePlayerEntries),
                              reinterpret_cast<uint32_t>(ai_state)};
  run(seq_practice, seq_practice_size, 0, fixture, 7);
  result_put(0);
  result_put(2);
  result_put(static_cast<uint32_t>(GdRankIndex(5, 3, 500)));
  result_put(static_cast<uint32_t>(GdRankIndex(4, 3, 500)));
  for (int32_t i = 0; i < 4; ++i) ChrSlotTable()[i] = {};
}

uint32_t address_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// `count` words from `words` as a block of their own (no frames).
void put_words(const void* words, uint32_t count) {
  result_put(0);
  result_put(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t word;
    memcpy(&word, static_cast<const uint8_t*>(words) + 4 * i, sizeof word);
    result_put(word);
  }
}

int idle_task(void*, uint32_t) { return 0; }

// The layout groups with a live script task to borrow from, its table's entry 0 at 42.
void run_layouts() {
  MenuBindings menu(4);
  auto* lender = static_cast<SeqTask*>(TaskCreate(5, idle_task, sizeof(SeqTask)));
  TaskSetKind(lender, 2);
  memset(&lender->bindings, 0, sizeof lender->bindings);
  lender->bindings.text_table = SeqWordTableNew(4);
  lender->bindings.text_table->entries[0] = 42;
  alignas(16) static uint32_t scratch[16];
  scratch[4] = address_of(&scratch[8]);
  static const char kEmpty[] = "", kLetter[] = "A";
  const uint32_t fixture[] = {address_of(scratch), address_of(&lender->bindings), address_of(kEmpty),
                              address_of(kLetter), address_of(&menu.bindings)};
  run(seq_layouts, seq_layouts_size, 0, fixture, 5);
  SeqFreeBindings(&lender->bindings);
  TaskDelete(lender);
}

// Then the colour track of the text manager's own part 0, 1 when its font slot 255 is
// unregistered with the program's base, and the program's three tables.
TxtFont glyphless_font;
void run_layout_parts() {
  MenuBindings menu(4);
  TexRegisterEmpty(2, 9, nullptr);
  TexSlot* slot = TexFindSlot(9, 0);
  slot->images[0].width = 100.0f;
  slot->images[0].height = 50.0f;
  glyphless_font.valid = 1;
  GameTxt.fonts[0] = &glyphless_font;
  alignas(16) static uint32_t scratch[16];
  const uint32_t fixture[] = {address_of(scratch), menu.first_part()};
  run(seq_layout_parts, seq_layout_parts_size, 0, fixture, 2);
  put_words(&LytGetPart(GameTxt.layout, 0)->color[0], sizeof(LayoutPart::color[0]) / 4);
  const uint32_t tables[] = {TexFindSlot(255, 0) == nullptr ? 1u : 0u, address_of(program)};
  put_words(tables, 2);
  put_words(program + seq_layout_parts_at_pairs, 12);
  GameTxt.fonts[0] = nullptr;  // not the manager's to free
  TxtStop();
  TexClearImages(9);
}

}  // namespace

void test_main(void) {
  HeapInit(&MainHeap, area, sizeof area);
  HeapInit(&SysHeap, system_area, sizeof system_area);
  MathInitTables();
  TaskInit();
  SeqVmInit();
  TestCommandsInstall();
  GameSysWork.words_a30[2] = kSystemWord;
  run(seq_flow, seq_flow_size, kSeqIgnoreEvents);
  run(seq_integers, seq_integers_size, 0);
  run(seq_floats, seq_floats_size, 0);
  run(seq_angles, seq_angles_size, 0);
  result_put(0);  // a block of its own: no frames
  angle_entries();
  run(seq_vectors, seq_vectors_size, 0);
  DbgInit(0, 16);
  run(seq_prints, seq_prints_size, kSeqDebugPrints);
  console_lines();
  run(seq_scene, seq_scene_size, 0);
  // The views script: r2 its own, r3 the fog record, r4 the light slots; then the clear
  // colour it left, as a block of its own.
  const uint32_t views_fixture[] = {0, reinterpret_cast<uint32_t>(&GameFog),
                                    reinterpret_cast<uint32_t>(&LightSlots[0])};
  run(seq_views, seq_views_size, 0, views_fixture, 3);
  result_put(0);
  result_put(1);
  result_put(SysGetClearColor());
  DbgInit(0, 16);
  run(seq_console, seq_console_size, kSeqDebugPrints);
  console_lines();
  uint32_t stage_fixture[kStageFixtureWords];
  StageFixtureBuild(stage_fixture);
  run(seq_stage, seq_stage_size, 0, stage_fixture, kStageFixtureWords);
  // The sound manager's empty slots, as its start-up leaves them, with sound off.
  for (int32_t slot = 0; slot < kSndSlotCount; ++slot) {
    GameSound.slot_resource[slot] = -1;
    GameSound.slot_last_sound[slot] = -1;
  }
  run(seq_streams, seq_streams_size, 0);
  run_sound_on();
  Ui2dScriptInit();
  run_menus();
  run_practice();
  run_layouts();
  run_layout_parts();
  const uint32_t light[] = {reinterpret_cast<uint32_t>(LightFadeGet())};
  EftSystemInit();
  run(seq_effects, seq_effects_size, 0, light, 1);
  static const float animation_source[] = {0.0f, 0.0f, 4.0f, 9.0f};
  const uint32_t kill_words[] = {reinterpret_cast<uint32_t>(&GameSysWork.kill_target),
                                 reinterpret_cast<uint32_t>(&GameSysWork.msg_owner),
                                 reinterpret_cast<uint32_t>(animation_source)};
  run(seq_effect_groups, seq_effect_groups_size, 0, kill_words, 3);
}
