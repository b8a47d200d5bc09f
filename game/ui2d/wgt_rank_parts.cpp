/*
 * Draws pieces of the ranking atlas and reads numbers out of fixed-length text fields. Drawing
 * goes down one path: the rank column splits a rank into digits, each digit gets its cell from
 * WgtDigitCell, and WgtRankQuad queues it in white on the part's layer. The two parsers stand
 * apart from that; they stop at the field's length or its first other character, so a field needs
 * no terminator.
 */
#include "ui2d/layout_part.h"
#include "ui2d/widgets.h"
#include "ui2d/wgt_rank.h"

namespace {

constexpr uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr int32_t kSignFrom = 10000;
constexpr float kSmallRankScale = 0.8f;

}  // namespace

extern "C" {

void WgtRankQuad(const LayoutPart* part, const float* uv, float width, float height, float x, float y, uint32_t mode,
                 float scale) {
  LytDrawImageQuad(nullptr, 0, kWgtRankingAtlas, mode, part->layer, kWhite, uv, width, height, x, y, scale, scale, 0);
}

void WgtRankDigit(const LayoutPart* part, int32_t value, int32_t style, float x, float y, uint32_t mode,
                  float scale) {
  WgtCell cell;
  WgtDigitCell(&cell, value, style);
  WgtRankQuad(part, cell.uv, cell.width, cell.height, x, y, mode, scale);
}

void WgtRankColumn(const LayoutPart* part, int32_t rank, float shift) {
  const float x = part->matrix[12] + shift, y = part->matrix[13];
  // Tested first, so the digit count below never has to exceed four.
  if (rank >= kSignFrom) {
    static const float kSign[4] = {422, 130, 488, 156};
    WgtRankQuad(part, kSign, 66.0f, 26.0f, x - 184.0f, y, 0, 1.0f);
    return;
  }
  if (rank < 0) rank = 0;
  const int32_t count = rank < 10 ? 1 : rank < 100 ? 2 : rank < 1000 ? 3 : 4;
  // The digits are centred about x - 184, each extra one moving the start left by half the
  // spacing: 57 has its digits at x - 193 and x - 175. Four digits, 14 apart from x - 205, have
  // the same middle.
  const float start = x - (count == 4 ? 205.0f : 184.0f + 9.0f * static_cast<float>(count - 1));
  const float spacing = count == 4 ? 14.0f : 18.0f;
  const uint32_t mode = count == 4 ? 0x2000 : 0;
  const float scale = count == 4 ? kSmallRankScale : 1.0f;
  // Becomes the power of ten of the leading digit: 100 for rank 347, which then gives 3, 4 and 7.
  int32_t divisor = 1;
  for (int32_t k = 1; k < count; ++k) divisor *= 10;
  for (int32_t k = 0; k < count; ++k, divisor /= 10) {
    WgtRankDigit(part, rank / divisor % 10, 0, start + spacing * static_cast<float>(k), y, mode, scale);
  }
}

void WgtRankBoardTag(const LayoutPart* part, int32_t board, float x, float y) {
  float v;
  switch (board) {
    case 8: v = 200; break;
    case 9: v = 218; break;
    // Boards 0 and 3 share a tag, as do 1 and 2; WgtRankRow's score pairs them the same way, as
    // number and time.
    case 0: case 3: v = 236; break;
    case 1: case 2: v = 254; break;
    default: return;
  }
  const float uv[4] = {394, v, 486, v + 18};
  WgtRankQuad(part, uv, 92.0f, 18.0f, x, y, 0, 1.0f);
}

int32_t WgtRankDecimal(const char* text, uint32_t bytes, int32_t most) {
  int32_t value = 0;
  for (uint32_t i = 0; i < bytes && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int32_t digit = text[i] - '0';
    // Tested before multiplying, so the product cannot overflow. With most = 32767 and value 3276,
    // a digit 7 gives 32767 exactly, while an 8 exceeds (32767 - 8) / 10 = 3275 and saturates.
    value = value > (most - digit) / 10 ? most : value * 10 + digit;
  }
  return value;
}

uint32_t WgtRankHex(const char* text, uint32_t bytes) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < bytes; ++i) {
    const char c = text[i];
    const uint32_t digit = c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
                           : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
                           : c >= 'A' && c <= 'F' ? static_cast<uint32_t>(c - 'A' + 10)
                                                  : 16u;
    if (digit == 16u) break;
    // Above 0x0FFFFFFF the shift would push the top digit out, so the value saturates and stays
    // there for the digits that follow.
    value = value > 0x0FFFFFFFu ? 0xFFFFFFFFu : value << 4 | digit;
  }
  return value;
}

}  // extern "C"
