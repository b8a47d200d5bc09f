// Kind 49: the summary of one ranking entry: rank, board tag, the score with two decimals and
// the board's character or item by name and icon.
#include "battle/attach/attach_loadouts.h"
#include "battle/battle_state.h"
#include "network/rank_response.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"
#include "ui2d/wgt_rank.h"

namespace {

enum : int32_t { kEntryNumber = 0, kBoard = 1 };

constexpr int32_t kCharacterBoard = 8, kItemBoard = 9;
constexpr int32_t kCharacterList = 24, kItemList = 25;
constexpr float kRankShift = 22.0f;
constexpr int32_t kItemIconBase = 91;
constexpr int32_t kMostScore = 99999;

// Pairs a loadout's flags with an icon number counted from kItemIconBase.
struct ItemIcon {
  uint32_t flags;
  int32_t icon;
};
constexpr ItemIcon kItemIcons[] = {{33040, 4}, {34820, 3}, {33064, 0}, {33153, 1}, {33090, 2}};

// The whole part's three digits, the point, two decimals and the unit cell; the
// leading cells only when they are not zero.
void score(const LayoutPart* part, int32_t value) {
  value = value < 0 ? 0 : value > kMostScore ? kMostScore : value;
  // The value is in hundredths: 12345 reads 123.45. With 50, the first two cells are skipped and
  // the third is still drawn, giving 0.50. Cells 12 and 13 are separators, which WgtDigitCell
  // knows only in style 1.
  const int32_t cells[7] = {value / 10000, value / 1000 % 10, value / 100 % 10, 12, value / 10 % 10, value % 10, 13};
  const float x = part->matrix[12] + 88.0f, y = part->matrix[13];
  for (int j = 0; j < 7; ++j) {
    if (j == 0 && cells[0] == 0) continue;
    if (j == 1 && cells[0] == 0 && cells[1] == 0) continue;
    // Cells are 16 pixels apart, but the point is only 7 wide, so it and everything after it move
    // 5 pixels left to close the gap.
    WgtRankDigit(part, cells[j], 1, x + 16.0f * static_cast<float>(j) - (j >= 3 ? 5.0f : 0.0f), y, 0, 1.0f);
  }
}

int32_t item_icon(int32_t item) {
  const uint32_t flags = AttachGetLoadoutFlags(item);
  int32_t icon = 0;
  for (const ItemIcon& i : kItemIcons) {
    // The whole flag word has to match. Flags 34820 give 3 + 91 = 94; flags not in the table keep
    // 0 and give icon 91, the same as 33064.
    if (i.flags == flags) icon = i.icon;
  }
  return icon + kItemIconBase;
}

}  // namespace

extern "C" int WgtRankEntry(LayoutPart* part, SeqContext*) {
  const RankEntry* entry = RankGetEntry(part->user_int[kEntryNumber]);
  if (entry == nullptr) return 0;
  const int32_t board = part->user_int[kBoard];
  const float x = part->matrix[12], y = part->matrix[13];
  static const float kPanel[4] = {0, 256, 394, 298};
  WgtRankQuad(part, kPanel, 394.0f, 40.0f, x, y, 0, 1.0f);
  // Boards other than these two still get the panel, rank and score, but no tag, name or icon.
  if (board == kCharacterBoard || board == kItemBoard) WgtRankBoardTag(part, board, x - 47.0f, y - 11.0f);
  WgtRankColumn(part, entry->rank, kRankShift);
  score(part, entry->score);
  const int32_t id = entry->board_id;
  if (board == kCharacterBoard) {
    // The id goes into slot 1 because mode 1 below selects player 1, and it has to be there before
    // the text is drawn. It is clamped so that the narrowing cast cannot wrap. The icon gets the
    // id itself, and WgtDrawIcon draws nothing for a negative one.
    GameBattle.player_slots[1].character = static_cast<int16_t>(id < 0 ? 0 : id > 0x7FFF ? 0x7FFF : id);
    WgtDrawCodeText(part, kCharacterList, 1);
    WgtDrawIcon(part, id, 3);
  } else if (board == kItemBoard) {
    // The same handover for an item, clamped to the unsigned 16-bit range of this field.
    GameBattle.player_slots[1].item_b = static_cast<uint16_t>(id < 0 ? 0 : id > 0xFFFF ? 0xFFFF : id);
    WgtDrawCodeText(part, kItemList, 1);
    WgtDrawIcon(part, item_icon(id), 3);
  }
  return 0;
}
