// Kind 45: a player's name in code text, the player chosen each frame from the screen slot.
#include "battle/battle_state.h"
#include "fighters/chr_slots.h"
#include "gamedata/id_list.h"
#include "ui2d/hud_gauges.h"
#include "ui2d/hud_parts.h"
#include "ui2d/layout_part.h"
#include "ui2d/tex_packs.h"
#include "ui2d/widgets.h"

namespace {

// Indices into the part's user ints. The pick writes kShownPlayer and the draw reads it back, so a
// choice stays in force while the pick returns early.
enum : int32_t { kListKind = 0, kShownPlayer = 1, kScreenSlot = 10 };

constexpr int32_t kSceneWithoutPick = 5;
constexpr int32_t kSceneBattle = 12;
constexpr uint32_t kPresentationBits = 0x14000000;
constexpr uint32_t kTagSwitching = 0x100;   // status word 564
constexpr uint32_t kOutOfRound = 0x80000;   // status word 528
constexpr int32_t kLineCells = 11, kFourPlayerLineCells = 7;
constexpr float kFixedStepLess = 5.0f;

bool out_of_round(const FighterObject* f) { return (f->state_flags & kOutOfRound) != 0; }

}  // namespace

extern "C" {

void WgtCodeLabelPick(LayoutPart* part, SeqContext*, int32_t) {
  if (GameBattle.scene_code == kSceneWithoutPick || (GameBattle.round_flags & kPresentationBits) != 0) return;
  const int32_t slot = part->user_int[kScreenSlot];
  int32_t& shown = part->user_int[kShownPlayer];
  if (hud::four_players()) {
    // The range check comes before slot indexes the kHudSlots entries of order.
    if (GameBattle.game_mode != kGameModeWireless || slot < 0 || slot >= kHudSlots) return;
    int32_t order[kHudSlots];
    hud::four_player_order(order);  // this console's player first, then the others
    shown = order[slot];
    return;
  }
  if (slot != 0 && slot != 1) return;
  // Outside four-player mode each screen slot stands for a pair: slot 0 for players 0 and 2, slot
  // 1 for players 1 and 3.
  const FighterObject* first = ChrGetByPlayer(slot);
  const FighterObject* partner = ChrGetByPlayer(slot + 2);
  if (first == nullptr || partner == nullptr) {
    shown = slot;
    return;
  }
  // While either of the pair is switching or the side is locked, the name already shown stays.
  const bool switching = ((first->status[kFighterStatus564] | partner->status[kFighterStatus564]) & kTagSwitching) != 0;
  if (switching || HudSideLockWord(slot) != 0) return;
  // The first player has precedence over the partner. When both are out of the round neither
  // branch writes, so the last name remains.
  if (!out_of_round(first)) {
    shown = slot;
  } else if (!out_of_round(partner)) {
    shown = slot + 2;
  }
}

int WgtCodeLabel(LayoutPart* part, SeqContext*) {
  const int32_t player = part->user_int[kShownPlayer];
  const int32_t kind = part->user_int[kListKind];
  const FighterObject* fighter = ChrGetByPlayer(player);
  if (fighter != nullptr && hud::hidden(fighter)) return 0;
  // A missing fighter rules the label out only in the battle scene; elsewhere the name is drawn
  // from the player number alone.
  if (fighter == nullptr && GameBattle.scene_code == kSceneBattle) return 0;
  const TexImage* image = TexFindImage(part->image);
  if (image == nullptr) return 0;
  // The shown player comes from script words: one the selector refuses draws nothing.
  if (IdListAccepts(player, kind) == 0) return 0;
  uint8_t small = 1;
  const IdList* list = IdListSelect(player, kind, &small);
  if (list == nullptr) return 0;
  uint32_t colours[4];
  for (int k = 0; k < 4; ++k) colours[k] = part->color[k].current;
  WgtCodeLine line = {};
  line.x = part->matrix[12];
  line.y = part->matrix[13];
  // The part's uv values are multiplied by the image size to give pixels, so the image has to be
  // found first.
  line.cell_width = part->uv[4] * image->width;
  line.cell_height = part->uv[3] * image->height;
  line.scale_x = part->scale[0].current / 100.0f;
  line.scale_y = part->scale[1].current / 100.0f;
  line.small_font = small != 0;
  line.kerning = small != 0;
  // WgtCodeLineRun tests the fixed step before kerning, so for these lists the kerning flag set
  // above has no effect.
  if ((kind >= 10 && kind <= 15) || (kind == 22 && player == 9)) line.fixed_step = line.cell_width - kFixedStepLess;
  line.colours = colours;
  line.mode = part->draw_mode | 0x2000;
  line.layer = part->layer;
  // Aligns the line to the right end of its room. A first run with draw 0 only measures, and the
  // spare room is added to x: at scale 1 with 12-pixel cells, a 40-pixel name moves by 11 * 12 -
  // 40 = 92, or by 7 * 12 - 40 = 44 with four players. This has to follow the cell size, scale and
  // step settings, since they decide the width.
  if (part->user_int[kScreenSlot] != 0 && kind == 1 && (part->flags & kLytHiddenByBattle) != 0) {
    const float cells = static_cast<float>(hud::four_players() ? kFourPlayerLineCells : kLineCells);
    line.x += line.scale_x * line.cell_width * cells - WgtCodeLineRun(&line, list, 0);
  }
  WgtCodeLineRun(&line, list, 1);
  return 0;
}

}  // extern "C"
