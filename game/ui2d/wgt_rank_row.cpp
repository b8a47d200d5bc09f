// Kind 48: a row of the online ranking list: rank, board tag, score or time, the names and
// icons of the entry's characters or items, its player name and, on request, its date.
#include "battle/battle_state.h"
#include "fighters/frames_clock.h"
#include "network/rank_response.h"
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"
#include "ui2d/wgt_rank.h"

namespace {

enum : int32_t { kEntryNumber = 0, kBoard = 1, kShowDate = 2, kItemNames = 3 };

constexpr int32_t kOwnEntry = -10000;
constexpr int32_t kCharacterList = 24, kItemList = 25;
constexpr uint32_t kNameImage = 0x10000;

// The entry's ids as numbers. A second character of 0 marks an entry without a partner, which
// decides the date strip and the layout of names and icons.
struct Ids {
  int32_t characters[2], items[2];
};

Ids read_ids(const RankEntry& e) {
  Ids ids;
  for (int k = 0; k < 2; ++k) {
    // The limits are the largest values the player slots' 16-bit fields hold, so names_and_icons
    // can cast without wrapping. A field that starts with no digit reads as 0.
    ids.characters[k] = WgtRankDecimal(e.characters[k], kRankIdTextBytes, 0x7FFF);
    ids.items[k] = WgtRankDecimal(e.items[k], kRankIdTextBytes, 0xFFFF);
  }
  return ids;
}

// A field of the date's hexadecimal digits read as the decimal number they spell.
int32_t bcd(uint32_t v, int32_t digits) {
  int32_t value = 0;
  // Works from the top digit down: 0x0412 gives 412. A hexadecimal digit above 9 ends the number
  // and keeps what came before, so 0x1A gives 1.
  for (int32_t k = digits - 1; k >= 0; --k) {
    const uint32_t d = v >> (4 * k) & 0xF;
    if (d > 9) break;
    value = value * 10 + static_cast<int32_t>(d);
  }
  return value;
}

// Draws exactly count digits with leading zeros: 7 in two digits is 07.
void digits(const LayoutPart* part, int32_t value, int32_t count, float x, float y) {
  int32_t divisor = 1;
  for (int32_t k = 1; k < count; ++k) divisor *= 10;
  for (int32_t k = 0; k < count; ++k, divisor /= 10) {
    WgtRankDigit(part, value / divisor % 10, 2, x + 9.0f * static_cast<float>(k), y, 0x2000, 1.0f);
  }
}

void date(const LayoutPart* part, const RankEntry& e, bool with_partner) {
  const float x = part->matrix[12], y = part->matrix[13];
  // The strip has two versions side by side in the atlas; entries with a partner use the right
  // one.
  const float u = with_partner ? 194.0f : 0.0f;
  const float strip[4] = {u, 40, u + 194, 60};
  WgtRankQuad(part, strip, 194.0f, 20.0f, x + 122.0f, y - 26.0f, 0, 1.0f);
  // One 32-bit value holds all three fields: 0x12345678 is drawn as 1234, 56 and 78.
  const uint32_t v = WgtRankHex(e.date, kRankDateBytes);
  digits(part, bcd(v >> 16, 4), 4, x + 100.0f, y - 25.0f);
  digits(part, bcd(v >> 8 & 0xFF, 2), 2, x + 151.0f, y - 25.0f);
  digits(part, bcd(v & 0xFF, 2), 2, x + 180.0f, y - 25.0f);
}

void score(const LayoutPart* part, int32_t board, int32_t value, float x, float y) {
  if (board == 0 || board == 3) {
    // Boards 0 and 3 have room for four digits, zeros included: 85 is drawn as 0085.
    value = value < 0 ? 0 : value > 9999 ? 9999 : value;
    const int32_t d[4] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    for (int i = 0; i < 4; ++i) WgtRankDigit(part, d[i], 1, x - 29.0f + 16.0f * static_cast<float>(i), y + 8.0f, 0, 1.0f);
    return;
  }
  if (board != 1 && board != 2) return;
  int32_t m, s, h;
  FramesToClock(value, &m, &s, &h);
  // Three two-digit fields with separators between them; cells 10 and 11 exist only in
  // WgtDigitCell's style 1, so the style has to stay 1.
  const int32_t cells[8] = {m / 10, m % 10, 10, s / 10, s % 10, 11, h / 10, h % 10};
  for (int i = 0; i < 8; ++i) {
    // Closes up the 13-pixel spacing after the separators, by 5 pixels from cell 3 and 8 from cell
    // 6. The separators are also set 12 pixels lower than the digits.
    const float less = i >= 6 ? 8.0f : i >= 3 ? 5.0f : 0.0f;
    const bool separator = i == 2 || i == 5;
    WgtRankDigit(part, cells[i], 1, x - 68.0f + 13.0f * static_cast<float>(i) - less, y + 8.0f + (separator ? 12.0f : 0.0f),
                 0, 1.0f);
  }
}

void names_and_icons(const LayoutPart* part, const Ids& ids, bool items) {
  const int32_t* chosen = items ? ids.items : ids.characters;
  // WgtDrawCodeText takes a list kind but no id, so both player slots are written before any text
  // is drawn. The slots keep these values afterwards.
  for (int p = 0; p < 2; ++p) {
    if (items) {
      GameBattle.player_slots[p].item_b = static_cast<uint16_t>(chosen[p]);
    } else {
      GameBattle.player_slots[p].character = static_cast<int16_t>(chosen[p]);
    }
  }
  const int32_t list = items ? kItemList : kCharacterList;
  // The second character decides the layout even when item names are shown, and the icons are the
  // characters' in either case. With a partner, modes 0 and 1 put the two names above and below;
  // alone, mode 2 is level with the part and reads player 0 again, since 2 % 2 is 0.
  if (ids.characters[1] != 0) {
    WgtDrawCodeText(part, list, 0);
    WgtDrawCodeText(part, list, 1);
    WgtDrawIcon(part, ids.characters[0], 0);
    WgtDrawIcon(part, ids.characters[1], 1);
  } else {
    WgtDrawCodeText(part, list, 2);
    WgtDrawIcon(part, ids.characters[0], 2);
  }
}

// The player name in ASCII cells; a character without a cell repeats the cell before it.
void player_name(const LayoutPart* part, const RankEntry& e) {
  static const uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  // Starts as the atlas's first cell, which is what an unknown character at the start of the name
  // draws.
  WgtCell cell = {{0, 0, 12, 12}, 12, 12};
  const float x = part->matrix[12] - 145.0f, y = part->matrix[13] - 10.0f;
  // The length is tested before the character is read, because a name that fills its field has no
  // terminator.
  for (uint32_t i = 0; i < kRankNameBytes && e.name[i] != '\0'; ++i) {
    WgtAsciiCell(&cell, e.name[i]);
    // Cells 12 wide are set 11 apart. The underscore has the same cell as the hyphen, and only the
    // 3 pixels of drop tell them apart.
    LytDrawImageQuad(nullptr, 0, kNameImage, 0, part->layer, kWhite, cell.uv, 12.0f, 12.0f,
                     x + 11.0f * static_cast<float>(i), y + (e.name[i] == '_' ? 3.0f : 0.0f), 1.0f, 1.0f, 0);
  }
}

}  // namespace

extern "C" int WgtRankRow(LayoutPart* part, SeqContext*) {
  const int32_t n = part->user_int[kEntryNumber];
  // The number -10000 selects the response's own entry instead of a list index. Either source may
  // give null, and then nothing is drawn.
  const RankEntry* entry = n == kOwnEntry ? RankGetResponse() : RankGetEntry(n);
  if (entry == nullptr) return 0;
  // Read before any drawing, because the date strip already depends on whether there is a second
  // character.
  const Ids ids = read_ids(*entry);
  const int32_t board = part->user_int[kBoard];
  const float x = part->matrix[12], y = part->matrix[13];
  if (part->user_int[kShowDate] != 0) date(part, *entry, ids.characters[1] != 0);
  static const float kPanel[4] = {0, 0, 438, 40};
  WgtRankQuad(part, kPanel, 438.0f, 40.0f, x, y, 0, 1.0f);
  // The range is narrower than that of WgtRankBoardTag, which would also draw tags 8 and 9; those
  // belong to WgtRankEntry.
  if (board >= 0 && board <= 3) WgtRankBoardTag(part, board, x - 102.0f, y + 8.0f);
  WgtRankColumn(part, entry->rank, 0.0f);
  score(part, board, entry->score, x, y);
  names_and_icons(part, ids, part->user_int[kItemNames] != 0);
  player_name(part, *entry);
  return 0;
}
