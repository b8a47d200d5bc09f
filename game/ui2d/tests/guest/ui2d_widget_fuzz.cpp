// The widget and gauge kinds from fuzzed bytes: the battle state's words that they read, four
// fighters' fields (their links kept among the four), a ranking response, the user words of a
// layout's gauge and widget parts, run for some frames through the update and the three
// passes into the test's bounded list.
#include "battle/battle_state.h"
#include "battle/goal_list.h"
#include "battle/mode3_tournament.h"
#include "core/spine/pause.h"
#include "fighters/chr_slots.h"
#include "network/adhoc_link.h"
#include "network/rank_response.h"
#include "sdk/ge_list.h"
#include "sdk/gu.h"
#include "sdk/string.h"
#include "ui2d/draw2d.h"
#include "ui2d/draw2d_state.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d/widgets.h"
#include "fuzz_bytes.h"

extern "C" uint32_t ui2d_list[0x4000];

namespace {

constexpr uint32_t kParts = 15;
constexpr uint32_t kFighters = 4;
// Parts 0-3 the life gauge's slots (3 of kind 100), 4-7 the special gauge's (7 of kind 101),
// then the record panel, the player panel, the goal counter, the bracket, the name label and
// the two ranking widgets.
constexpr int32_t kKinds[kParts] = {0, 0, 0, 100, 0, 0, 0, 101, 102, 112, 47, 46, 45, 48, 49};
constexpr int32_t kOwnEntry = -10000;

FighterObject fuzz_fighters[kFighters];

using Bytes = FuzzBytes;

// One of the fighters or none.
uint32_t link(Bytes& in) {
  const uint32_t n = in.u8() % (kFighters + 1);
  return n == kFighters ? 0 : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&fuzz_fighters[n]));
}

// The record is zero but for what the input sets: the fuzzer's start RAM has it clean and goes
// back to it before every input.
void fighter(Bytes& in, uint32_t i) {
  FighterObject& f = fuzz_fighters[i];
  f.player = static_cast<int32_t>(in.u8() % 6) - 1;
  f.team = static_cast<int32_t>(in.u32());
  f.attach_flags = in.u32();
  f.state_flags = in.u32();
  f.status[kFighterStatus564] = in.u32();
  f.base_life = static_cast<int32_t>(in.u32());
  f.max_life = static_cast<int32_t>(in.u32());
  f.damage = static_cast<int32_t>(in.u32());
  f.combo_damage = static_cast<int32_t>(in.u32());
  f.gauge = in.f32();
  f.side_meter = in.f32();
  f.boost_active = static_cast<int32_t>(in.u8() & 1);
  f.boost_timer = static_cast<int32_t>(in.u32());
  f.boost_start = static_cast<int32_t>(in.u32());
  for (FighterStatusSlot& slot : f.status_slots) slot.kind = static_cast<int32_t>(in.u8()) - 1;
  for (FighterTimedState& t : f.timed_states) t.flags = in.u32();
  f.rounds_won = static_cast<int32_t>(in.u32());
  f.character = static_cast<int32_t>(in.u8());
  f.owner = link(in);
  f.target = link(in);
  f.partner = link(in);
  ChrSlotTable()[i] = {static_cast<uint8_t>(in.u8() & 1), {0, 0, 0}, &f};
}

void battle(Bytes& in) {
  BattleState& b = GameBattle;
  b.battle_flags = in.u32();
  b.side_flags = in.u32();
  b.game_mode = static_cast<int32_t>(in.u8() % 12);
  b.game_sub_mode = static_cast<int32_t>(in.u8() % 4);
  b.scene_code = static_cast<int32_t>(in.u8());
  b.round_flags = in.u32();
  b.rounds_to_win = static_cast<int32_t>(in.u8() % 4);
  b.time_limit = static_cast<int32_t>(in.u32());
  b.battle_counter = static_cast<int32_t>(in.u32());
  b.main_fighters = static_cast<int32_t>(in.u8() % 6);
  b.scores[0].time = static_cast<int32_t>(in.u32());
  ProgSetEntryComputer(0, static_cast<int32_t>(in.u8() & 1));
  ProgSetEntryComputer(1, static_cast<int32_t>(in.u8() & 1));
  AdhocSetSessionForm(static_cast<int32_t>(in.u8() % 5), static_cast<int32_t>(in.u8() % 4));
  GoalSetFirstCount(static_cast<int32_t>(in.u32()));
  GamePause.value = static_cast<int16_t>(in.u8() & 1);
}

// A page of the ranking response: its texts the input's bytes, unbounded by a NUL, their ids
// mostly digits so that names and icons are looked up.
void ranking(Bytes& in) {
  RankResponse& r = GameRankResponse;
  r.received = static_cast<int32_t>(in.u8() & 1);
  r.count = static_cast<int32_t>(in.u8() % (kRankPageEntries + 2));
  r.own_status = static_cast<int32_t>(in.u8() % 3);
  RankEntry* entries[kRankPageEntries + 1] = {&r.own};
  for (uint32_t i = 0; i < kRankPageEntries; ++i) entries[i + 1] = &r.entries[i];
  for (RankEntry* e : entries) {
    e->rank = static_cast<int32_t>(in.u32());
    e->score = static_cast<int32_t>(in.u32());
    e->board_id = static_cast<int32_t>(in.u32() % 0x200) - 8;
    const bool digits = (in.u8() & 3) != 0;
    for (char& c : e->name) c = static_cast<char>(in.u8());
    char* const ids[4] = {e->characters[0], e->characters[1], e->items[0], e->items[1]};
    for (char* field : ids) {
      for (uint32_t k = 0; k < kRankIdTextBytes; ++k) {
        const uint32_t b = in.u8();
        field[k] = static_cast<char>(digits && b < 0xF0 ? '0' + b % 10 : b);
      }
    }
    for (char& c : e->date) c = static_cast<char>(digits ? "0123456789abcdef"[in.u8() % 16] : in.u8());
  }
}

// The user words each widget kind reads, kept mostly to the numbers it acts on.
void widget_words(LayoutPart* part, int32_t kind, Bytes& in) {
  int32_t* w = part->user_int;
  if (kind == 45) {
    w[0] = static_cast<int32_t>(in.u8() % 28);                    // list kind, 26 and 27 none
    w[1] = static_cast<int32_t>(static_cast<int8_t>(in.u8()));  // shown player, refused ones too
    w[10] = static_cast<int32_t>(in.u8() % 6) - 1;              // screen slot
    LytPartSetImage(part, kWgtRankingAtlas);
  } else if (kind == 48 || kind == 49) {
    const uint32_t entry = in.u8();
    w[0] = entry == 0xFF ? kOwnEntry : static_cast<int32_t>(entry % (kRankPageEntries + 3)) - 1;
    w[1] = static_cast<int32_t>(in.u8() % 12) - 1;  // board kinds 0-3, 8 and 9, others
  }
}

}  // namespace

// The most bytes the queue held over `frames` frames, or -1 when the layout cannot be made.
extern "C" int32_t ui2d_fuzz_widgets(const uint8_t* bytes, uint32_t size, uint32_t frames) {
  Bytes in{bytes, size};
  battle(in);
  memset(ChrSlotTable(), 0, sizeof(ObjectSlot) * kObjectSlots);
  for (uint32_t i = 0; i < kFighters; ++i) fighter(in, i);
  ranking(in);
  // The label's glyph cell from the atlas's size, when the caller registered it.
  if (TexImage* atlas = TexFindImage(kWgtRankingAtlas)) {
    atlas->width = static_cast<float>(in.u8());
    atlas->height = static_cast<float>(in.u8());
  }
  Layout* layout = LytCreate(kParts);
  if (layout == nullptr) return -1;
  for (uint32_t i = 0; i < kParts; ++i) {
    LayoutPart* part = &layout->parts[i];
    LytPartSetup(part, -1, 0, static_cast<int32_t>(in.u8() % 24) - 2,
                 in.u8() & 1 ? static_cast<uint32_t>(kLytNotDrawn) : 0u);
    LytPartSetPos(part, 0, static_cast<float>(static_cast<int32_t>(in.u8() * 2) - 16));
    LytPartSetPos(part, 1, static_cast<float>(static_cast<int32_t>(in.u8()) - 8));
    if (kKinds[i] != 0) LytPartSetKind(part, kKinds[i]);
    for (int32_t& word : part->user_int) word = static_cast<int32_t>(in.u32());
    // Slot indexes mostly inside the layout, so that the gauges draw.
    for (int32_t k = 10; k <= 12; ++k) {
      if ((part->user_int[k] & 0x100) == 0) part->user_int[k] &= 0xF;
    }
    for (float& word : part->user_float) word = in.f32();
    widget_words(part, kKinds[i], in);
  }
  int32_t most = 0;
  for (uint32_t f = 0; f < frames; ++f) {
    LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
    if (static_cast<int32_t>(GameDraw2d.used) > most) most = static_cast<int32_t>(GameDraw2d.used);
    ge_list_begin(gu_list(), ui2d_list, sizeof ui2d_list / 4);
    Draw2dFlushBack();
    Draw2dFlush();
    Draw2dFlushFront();
    Draw2dReset();
  }
  LytFreeBlock(layout);
  memset(ChrSlotTable(), 0, sizeof(ObjectSlot) * kObjectSlots);
  memset(&GameRankResponse, 0, sizeof GameRankResponse);
  GamePause.value = 0;
  return most;
}
