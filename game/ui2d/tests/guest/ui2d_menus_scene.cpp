// The menu widgets' scenes, each drawn in one of the game's frames after a few updates:
// 0 code-text labels (small and large font, right-aligned, kerned), both player panels and a
// goal counter mid-pop; 1 ranking rows on a points and a time board (date, partner) and entry
// summaries on the character and item boards; 2-4 tournament brackets of 2, 6, 8 and 12, of
// 16, 32 and 53, and of 64 entrants lit by progress words. The pack holds the widgets'
// atlases: "2d/rank.ttd" (slot 20), "2d/digits.ttd" (30), "2d/code.ttd" (1) and
// "2d/bracket.ttd" (31).
#include "battle/attach/attach_loadouts.h"
#include "battle/battle_state.h"
#include "battle/goal_list.h"
#include "battle/mode3_rules.h"
#include "fighters/chr_slots.h"
#include "files/game_boot.h"
#include "guest_test.h"
#include "network/rank_response.h"
#include "script/seq_vm.h"
#include "sdk/string.h"
#include "tests/guest/scene_2d_start.h"
#include "text/text_kern.h"
#include "ui2d/draw2d.h"
#include "ui2d/layout.h"
#include "ui2d/layout_tracks.h"
#include "ui2d/tex_packs.h"
#include "ui2d_scenes.h"

namespace {

constexpr int32_t kLayer = 3;
constexpr uint32_t kUpdates = 4;
constexpr int32_t kBracketImage = 0x1f0000, kLabelImage = 0x140001;
constexpr uint32_t kWhite = 0xFFFFFFFF;

struct PackTexture {
  const char* name;
  uint32_t id;
};
constexpr PackTexture kTextures[] = {
    {"2d/rank.ttd", 0x14}, {"2d/digits.ttd", 0x1e}, {"2d/code.ttd", 0x01}, {"2d/bracket.ttd", 0x1f}};

FighterObject fighters[2];

// Item 40's name: three glyphs; item 41's: two.
alignas(4) uint16_t item_names[42 * 84];

void place_fighters(void) {
  ObjectSlot* slots = ChrSlotTable();
  memset(slots, 0, kObjectSlots * sizeof *slots);
  for (int32_t p = 0; p < 2; ++p) {
    memset(&fighters[p], 0, sizeof fighters[p]);
    fighters[p].player = p;
    fighters[p].character = 10 + p;
    slots[p].in_use = 1;
    slots[p].object = &fighters[p];
  }
}

void set_name(int32_t player, const uint16_t* codes, uint32_t count) {
  IdList& name = GameBattle.player_slots[player].name;
  for (uint32_t i = 0; i < kIdListEntries; ++i) name.codes[i] = i < count ? codes[i] : 0xFFFE;
}

LayoutPart* part_at(Layout* layout, int32_t index, int32_t image, int32_t kind, float x, float y) {
  LayoutPart* part = LytGetPart(layout, index);
  LytPartSetup(part, image, 0, kLayer, 0);
  LytPartSetPos(part, 0, x);
  LytPartSetPos(part, 1, y);
  LytPartSetKind(part, kind);
  return part;
}

LayoutPart* label(Layout* layout, int32_t index, int32_t list, int32_t player, float cell, float x, float y) {
  LayoutPart* part = part_at(layout, index, kLabelImage, 45, x, y);
  LytPartSetUV(part, 0, 0, cell / 64.0f, cell / 64.0f);
  LytPartSetUserInt(part, 0, list);
  LytPartSetUserInt(part, 1, player);
  LytPartSetUserInt(part, 10, 7);  // no screen slot: the player stays
  return part;
}

Layout* labels_layout(void) {
  static const uint16_t kFirst[] = {0x105, 0x106, 0x107, 0xFF20, 0x108, 0x109};
  static const uint16_t kSecond[] = {0x10A, 0x10B, 0x10C};
  set_name(0, kFirst, 6);
  set_name(1, kSecond, 3);
  // 0x106 tucks under 0x105 and 0x108 under the space-free 0x107 pair.
  TextKernTable[0x105 - kTextKernFirst] = {0, 4, kTextKernOpensRight, 0};
  TextKernTable[0x106 - kTextKernFirst] = {1, 5, 0, 0};
  TextKernTable[0x107 - kTextKernFirst] = {3, 0, kTextKernOpensLeft, 0};
  Layout* layout = LytCreate(8);
  if (layout == nullptr) return nullptr;
  label(layout, 0, 1, 0, 12, 40, 30);     // small font, kerned
  label(layout, 1, 3, 1, 22, 40, 70);     // the large font
  LayoutPart* right = label(layout, 2, 1, 1, 12, 40, 110);
  LytPartSetUserInt(right, 10, 1);        // right-aligned in its 11 cells
  LytPartSetUserInt(right, 1, 1);
  LytPartSetFlags(right, kLytHiddenByBattle);
  LayoutPart* tinted = label(layout, 3, 1, 0, 12, 300, 30);
  LytPartSetScale(tinted, 0, 150);
  LytPartSetScale(tinted, 1, 150);
  LytPartSetColor(tinted, 0, 0xFF40C0FF);
  LytPartSetColor(tinted, 3, 0xFFFF8040);
  for (int32_t p = 0; p < 2; ++p) {
    LayoutPart* panel = part_at(layout, 4 + p, -1, 112, p == 0 ? 130.0f : 350.0f, 200);
    LytPartSetUserInt(panel, 0, p);
    LytPartSetUserInt(panel, 1, p == 0 ? 7 : 42);
    LytPartSetUserInt(panel, 2, p == 0 ? 315 : 123456);
  }
  LayoutPart* goal = part_at(layout, 6, -1, 47, 240, 150);
  LytPartSetUserInt(goal, 0, 5);
  GoalSetFirstCount(3);
  return layout;
}

void set_text(char* field, uint32_t bytes, const char* text) {
  memset(field, 0, bytes);
  for (uint32_t i = 0; i < bytes && text[i] != '\0'; ++i) field[i] = text[i];
}

void rank_entry(RankEntry* e, int32_t rank, const char* name, int32_t score, int32_t board_id, const char* first,
                const char* second, const char* date) {
  memset(e, 0, sizeof *e);
  e->rank = rank;
  set_text(e->name, kRankNameBytes, name);
  e->score = score;
  e->board_id = board_id;
  set_text(e->characters[0], kRankIdTextBytes, first);
  set_text(e->characters[1], kRankIdTextBytes, second);
  set_text(e->items[0], kRankIdTextBytes, "40");
  set_text(e->items[1], kRankIdTextBytes, "41");
  set_text(e->date, kRankDateBytes, date);
}

Layout* ranking_layout(void) {
  RankResponse& r = GameRankResponse;
  r.received = 1;
  r.count = 3;
  r.own_status = 1;
  rank_entry(&r.entries[0], 7, "Kel_07", 1234, 12, "12", "3", "20081231");
  rank_entry(&r.entries[1], 1234, "Rowan", 12345, 40, "4", "0", "20090102");
  rank_entry(&r.entries[2], 23, "ab-cd", 305, 41, "6", "0", "20100305");
  rank_entry(&r.own, 12345, "Myself", 3 * 1800 + 25 * 30 + 15, 5, "5", "0", "20110611");
  static const uint16_t kItem40[] = {0x110, 0x111, 0x112, 0xFFFF}, kItem41[] = {0x113, 0x114, 0xFFFF};
  memcpy(&item_names[40 * 84], kItem40, sizeof kItem40);
  memcpy(&item_names[41 * 84], kItem41, sizeof kItem41);
  AttachNameTable = item_names;
  AttachNameTableSize = sizeof item_names;
  AttachLoadouts[40].flags = 34820;
  AttachLoadouts[41].flags = 33064;
  Layout* layout = LytCreate(4);
  if (layout == nullptr) return nullptr;
  const int32_t rows[4][3] = {{0, 0, 1}, {-10000, 1, 1}, {1, 8, 0}, {2, 9, 0}};
  for (int32_t i = 0; i < 4; ++i) {
    LayoutPart* part = part_at(layout, i, -1, i < 2 ? 48 : 49, i < 2 ? 250.0f : 240.0f, 40.0f + 66.0f * static_cast<float>(i));
    for (int32_t u = 0; u < 3; ++u) LytPartSetUserInt(part, u, rows[i][u]);
  }
  return layout;
}

// Brackets (entrant counts, scale percentages and places) up to an entrant count of 0;
// entrant 0 won two rounds, entrant 3 one, the last entrant three.
struct BracketPlace {
  int32_t entrants;
  float scale, x, y;
};

Layout* brackets_layout(const BracketPlace* places) {
  memset(&SeqSysVars[90], 0, 64 * sizeof SeqSysVars[0]);
  // The 53-entrant bracket leaves out the slots its rule's count does not use.
  GameBattle.rule_id = 0;
  ProgWorkingRule(0)->participants = 53;
  Layout* layout = LytCreate(4);
  if (layout == nullptr) return nullptr;
  for (int32_t i = 0; i < 4 && places[i].entrants != 0; ++i) {
    const BracketPlace& at = places[i];
    LayoutPart* part = part_at(layout, i, kBracketImage, 46, at.x, at.y);
    LytPartSetUV(part, 0, 0, 0.125f, 1);  // a grid unit of 16 texels
    LytPartSetScale(part, 0, at.scale);
    LytPartSetScale(part, 1, at.scale);
    LytPartSetUserInt(part, 0, at.entrants);
  }
  SeqSysVars[90] = 2;
  SeqSysVars[93] = 1;
  SeqSysVars[90 + 63] = 3;
  return layout;
}

Layout* scene_layout(uint32_t index) {
  // The queue holds about 700 pieces: the largest brackets come on frames of their own.
  static const BracketPlace kSmall[4] = {{2, 60, 30, 60}, {6, 25, 130, 70}, {8, 25, 30, 150}, {12, 20, 30, 250}};
  static const BracketPlace kMiddle[4] = {{16, 20, 30, 90}, {32, 12, 20, 170}, {53, 6.5f, 10, 250}, {0, 0, 0, 0}};
  static const BracketPlace kLargest[4] = {{64, 6.5f, 10, 170}, {0, 0, 0, 0}};
  switch (index) {
    case 0: return labels_layout();
    case 1: return ranking_layout();
    case 2: return brackets_layout(kSmall);
    case 3: return brackets_layout(kMiddle);
    default: return brackets_layout(kLargest);
  }
}

}  // namespace

void Ui2dMenusScene(uint8_t* pack, uint32_t size, uint32_t index) {
  Scene2dWorld();
  Scene2dMathTables();
  const bool opened = Scene2dOpenPackIn("fpack/s.fpk", pack, size, 0x100000);
  result_put(opened ? 1 : 0);
  for (const PackTexture& t : kTextures) result_put(static_cast<uint32_t>(TexLoadAndRegister(t.name, t.id)));
  place_fighters();
  Layout* layout = scene_layout(index);
  result_put(layout != nullptr ? 1 : 0);
  if (layout == nullptr) return;
  for (uint32_t k = 0; k < kUpdates; ++k) {
    if (k + 2 == kUpdates) GoalSetFirstCount(4);  // the goal counter pops a frame before the drawn one
    Draw2dReset();
    LytUpdateParts(layout, nullptr, 0, 256, 0, 0);
  }
  Scene2dDrawFrame();
  LytFreeBlock(layout);
  Draw2dTerm();
}
