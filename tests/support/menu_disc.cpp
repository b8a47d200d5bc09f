/*
 * Draws menu pictures from fixed formulas and packs them onto a game disc. A picture function
 * fills one palette index per pixel, row by row, and indexed_tim2 joins the indices to a
 * 256-colour palette as TIM2 bytes. Named pictures then go into a TTD set, the set into an FPK
 * pack, and the pack into the disc's extra files before the image is built. The cells in
 * select_slots follow the grids of face_sheet_tim2 and plate_sheet_tim2, so a change to one needs
 * the same change in the other.
 */
#include "support/menu_disc.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace test_support {
namespace {

using std::uint32_t;
using std::uint8_t;

// Swaps bits 3 and 4 and keeps the rest: 8 to 15 become 16 to 23 and the reverse, while 0 to 7 and
// 24 to 31 stay. Applying it twice gives the number back.
uint32_t swizzled(uint32_t j) { return (j & 0xE7) | ((j & 0x10) >> 1) | ((j & 0x08) << 1); }

// Blends each 8-bit channel by itself, alpha included. With t from 0 to range the result stays
// between the two inputs, so no channel spills into the next: 0x10 and 0x30 at 32 of 64 give 0x20.
uint32_t mix(uint32_t a, uint32_t b, int t, int range) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    out |= static_cast<uint32_t>(ca + (cb - ca) * t / range) << shift;
  }
  return out;
}

// 256 colours running through the stops, evenly.
std::vector<uint32_t> ramp(const std::vector<uint32_t>& stops) {
  std::vector<uint32_t> palette;
  const int spans = static_cast<int>(stops.size()) - 1;
  for (int i = 0; i < 256; ++i) {
    // The position in 64ths of a span. With five stops, i = 100 gives 100, which is 36/64 of the
    // way from stop 1 to stop 2. The last entry, 255, stops 1/64 short of the final stop. The min
    // below matters for a single stop, which fills the whole palette; an empty list is not
    // allowed.
    const int at = i * spans * 64 / 256;
    palette.push_back(mix(stops[at / 64], stops[std::min(at / 64 + 1, spans)], at % 64, 64));
  }
  return palette;
}

}  // namespace

// Expects width x height indices, which are not checked here. Colours come as 0xAARRGGBB and are
// stored as R, G, B, A, so 0xFF102040 becomes 10 20 40 FF.
std::vector<uint8_t> indexed_tim2(int width, int height, const std::vector<uint32_t>& palette,
                                  const std::vector<uint8_t>& indices) {
  talvok::asset_writer::Tim2Picture picture;
  picture.image_type = 5;
  picture.width = static_cast<std::uint16_t>(width);
  picture.height = static_cast<std::uint16_t>(height);
  picture.levels = {indices};
  picture.palette_type = 3;
  picture.colours = 256;
  for (uint32_t j = 0; j < 256; ++j) {
    // Position j in the file holds the colour of index i; pixel indices themselves are not
    // reordered. Entries past the end of a short palette become transparent black.
    const uint32_t i = swizzled(j);
    const uint32_t c = i < palette.size() ? palette[i] : 0;
    picture.palette.insert(picture.palette.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                                   static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
  }
  return talvok::asset_writer::write_tim2({picture});
}

std::vector<uint8_t> setup_background_tim2() {
  const std::vector<uint32_t> palette = ramp({0xFF102040, 0xFF3060A0, 0xFFF0C080, 0xFF206030, 0xFF0A2010});
  std::vector<uint8_t> indices;
  for (int y = 0; y < 272; ++y) {
    for (int x = 0; x < 480; ++x) {
      // A sky banded every 24 rows above two rows of hills.
      const int hill = 170 + (std::abs((x % 160) - 80) * 40) / 80 + ((x / 160) % 2) * 12;
      // Staying at or below 127 keeps the sky in the first two spans of the palette, before stop 2
      // at index 128.
      const int sky = std::min(y * 120 / 272 + ((y / 24) % 2) * 6, 127);
      // The hills start at 160 and reach 255, the largest index, 48 rows below their crest.
      indices.push_back(static_cast<uint8_t>(y >= hill ? 160 + std::min((y - hill) * 2, 95) : sky));
    }
  }
  return indexed_tim2(480, 272, palette, indices);
}

std::vector<uint8_t> setup_character_tim2() {
  std::vector<uint32_t> palette = ramp({0xFF402030, 0xFFE0A070, 0xFFFFF0E0});
  palette[0] = 0x00000000;
  palette[1] = 0x60402030;  // the soft edge
  std::vector<uint8_t> indices;
  for (int y = 0; y < 210; ++y) {
    for (int x = 0; x < 150; ++x) {
      // A head over a body: two discs, shaded from the upper left.
      const int hx = x - 75, hy = y - 50, bx = x - 75, by = y - 190;
      const int head = hx * hx + hy * hy, body = bx * bx / 2 + by * by;
      // The body is an ellipse, 110 wide and about 78 high from its centre at (75, 190), so the
      // picture's sides and bottom cut it off. The edge test uses slightly larger shapes, which
      // leaves a thin band of index 1 round both.
      const bool inside = head < 34 * 34 || body < 110 * 110 / 2;
      const bool edge = head < 37 * 37 || body < 116 * 116 / 2;
      // Starts at 40, so a solid pixel never takes the two see-through entries 0 and 1.
      const int shade = 40 + std::clamp((x + y) * 200 / 360, 0, 215);
      indices.push_back(static_cast<uint8_t>(inside ? shade : edge ? 1 : 0));
    }
  }
  return indexed_tim2(150, 210, palette, indices);
}

std::vector<uint8_t> setup_window_tim2() {
  const std::vector<uint32_t> palette = ramp({0xFF000000, 0xFF606060, 0xFFFFFFFF});
  std::vector<uint8_t> indices;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 190; ++x) {
      // The panel at (2, 2) of 184 x 194: a bright rim, a 10-pixel frame, a dark inside.
      const int px = x - 2, py = y - 2;
      const int edge = std::min({px, py, 183 - px, 193 - py});
      int level = 0;
      // The distance to the nearest side picks the zone: 250 on the rim, 158 falling to 116 across
      // the frame, then 41 to 62 inside. Outside the panel the level stays 0, which is opaque
      // black in this palette.
      if (edge >= 0) level = edge < 2 ? 250 : edge < 10 ? 170 - edge * 6 : 40 + py / 8;
      indices.push_back(static_cast<uint8_t>(level));
    }
  }
  return indexed_tim2(190, 200, palette, indices);
}

namespace {

// A picture of `width` x `height` whose index at each pixel the function gives (0 clear).
std::vector<uint8_t> drawn(int width, int height, const std::vector<uint32_t>& palette,
                           const std::function<int(int x, int y)>& index) {
  std::vector<uint8_t> indices;
  for (int y = 0; y < height; ++y) {
    // The clamp lets a drawing function overshoot; without it, 256 would wrap round to index 0.
    for (int x = 0; x < width; ++x) indices.push_back(static_cast<uint8_t>(std::clamp(index(x, y), 0, 255)));
  }
  return indexed_tim2(width, height, palette, indices);
}

// Index 0 gives up its colour to become transparent. With three stops nothing is lost, as entry 1
// is still exactly the first stop.
std::vector<uint32_t> clear_ramp(const std::vector<uint32_t>& stops) {
  std::vector<uint32_t> palette = ramp(stops);
  palette[0] = 0;
  return palette;
}

// A frame of `rim` pixels round the rectangle, the inside shaded by row.
int framed(int x, int y, int w, int h, int rim) {
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
  // For the rims used here, at most 12 pixels, the rim stays at 142 or above and the inside below
  // 120, so the two remain distinct.
  return edge < rim ? 230 - edge * 8 : 60 + y * 60 / std::max(h, 1);
}

}  // namespace

std::vector<uint8_t> menu_bar_tim2() {
  return drawn(480, 64, ramp({0xFF101830, 0xFF304878, 0xFFC0A060}), [](int x, int y) {
    // Two bars of 32 rows, one above the other, with a bright line on the last two rows of each
    // and faint 8-pixel columns elsewhere.
    const int band = y % 32;
    return band == 30 || band == 31 ? 250 : 20 + band * 5 + ((x / 8) % 2) * 4;
  });
}

std::vector<uint8_t> button_sheet_tim2() {
  // Cells at x 1 of the glyph table's rows; a round mark in 16-high cells, a bar in the others.
  return drawn(40, 310, clear_ramp({0xFF202020, 0xFF4080E0, 0xFFF0F0F0}), [](int x, int y) {
    // Top row and height of each cell. The ranges do not overlap, so the first match is the only
    // one.
    const int rows[][2] = {{4, 12}, {20, 15}, {37, 16}, {55, 16}, {73, 16}, {127, 16}, {218, 15}, {236, 15},
                           {273, 12}, {291, 12}};
    for (const auto& r : rows) {
      if (y < r[0] || y >= r[0] + r[1] || x < 1 || x > 31) continue;
      const int cx = x - 1 - 7, cy = y - r[0] - r[1] / 2;
      // In cells 15 or 16 high the disc of radius 7 takes x 1 to 16, with clear corners; x 17 to
      // 31 falls through to the bar shading, as does the full width of the 12-high cells.
      if (r[1] >= 15 && x <= 16) return cx * cx + cy * cy <= 49 ? 128 + (cx + cy) * 6 : 0;
      return 60 + (y - r[0]) * 10;
    }
    return 0;
  });
}

std::vector<uint8_t> common_window_tim2() {
  return drawn(380, 100, ramp({0xFF102040, 0xFF2050A0, 0xFF80C0F0}),
               [](int x, int y) { return 40 + y * 150 / 100 + ((x + y) / 12 % 2) * 10; });
}

std::vector<uint8_t> tag_frame_tim2() {
  return drawn(390, 40, clear_ramp({0xFF403010, 0xFFC09040, 0xFFFFF0C0}),
               [](int x, int y) { return framed(x - 106, y - 1, 279, 32, 6); });
}

std::vector<uint8_t> notes_window_tim2() {
  // The palette is a plain ramp, so the margin outside the frame is the opaque first stop, unlike
  // the clear margin of tag_frame_tim2.
  return drawn(240, 130, ramp({0xFF081020, 0xFF203860, 0xFFE0E8F0}),
               [](int x, int y) { return framed(x - 19, y - 7, 218, 114, 12); });
}

std::vector<uint8_t> menu_mode_tim2() {
  return drawn(480, 210, clear_ramp({0xFF600808, 0xFFE04020, 0xFFFFE0A0}), [](int x, int y) {
    if (y < 15 && x >= 413 && x < 422) return std::abs(y - 7) <= (421 - x) ? 200 : 0;  // the left arrow
    if (y < 15 && x >= 426 && x < 435) return std::abs(y - 7) <= (x - 426) ? 200 : 0;  // the right arrow
    // The bar covers rows 187 to 200; everything else that reaches this line gets the clear index.
    return framed(x - 288, y - 187, 180, 14, 3);
  });
}

std::vector<uint8_t> butterfly_tim2() {
  return drawn(64, 64, clear_ramp({0xFF402060, 0xFFC060E0, 0xFFFFE0FF}), [](int x, int y) {
    const int dx = std::abs(x - 32), dy = y - 32;
    // Using the distance from x 32 mirrors the two wings, and dx > 2 leaves a clear gap of five
    // columns between them.
    return dx * dx / 2 + dy * dy < 28 * 28 / 2 && dx > 2 ? 60 + dx * 5 : 0;
  });
}

std::string title_pack() {
  using talvok::asset_writer::TtdEntry;
  // A plain red 4 x 4 picture, first in the set under another background's name: a lookup that
  // ignores the name and takes the first background shows red.
  const std::vector<uint8_t> decoy = indexed_tim2(4, 4, {0xFFFF0000}, std::vector<uint8_t>(16, 0));
  const std::vector<uint8_t> set = talvok::asset_writer::write_ttd({{"menu_bg_08", decoy},
                                                                    {"menu_bg_04", setup_background_tim2()},
                                                                    {"menu_chr04", setup_character_tim2()},
                                                                    {"menu_window", setup_window_tim2()}});
  return talvok::disc_writer::write_fpk({{"2d/title/1000.ttd", std::string(set.begin(), set.end()), true}});
}

std::string disc_with_title_pack(talvok::disc_writer::GameDiscSpec spec) {
  spec.extra_files.emplace_back(kTitlePackPath, title_pack());
  return talvok::disc_writer::build_game_disc(spec);
}

std::vector<uint8_t> face_sheet_tim2() {
  const uint32_t hues[8] = {0xFFD04040, 0xFF40A0D0, 0xFF50B050, 0xFFE0C040,
                            0xFFA060D0, 0xFFE08030, 0xFF40C0B0, 0xFFD060A0};
  std::vector<uint32_t> palette = {0};
  for (const uint32_t hue : hues) {
    // Sixteen shades per hue, from 4/19 of the way to the full hue, at indices 1 + 16 * face
    // onwards. Eight hues fill 1 to 128, which is why the ring's colour lands at 129.
    for (int shade = 0; shade < 16; ++shade) palette.push_back(mix(0xFF101010, hue, shade + 4, 19));
  }
  palette.push_back(0xFFF8F8F0);  // 129: the ring
  return drawn(200, 100, palette, [](int x, int y) {
    const int face = (y / 50) * 4 + x / 50, cx = x % 50 - 25, cy = y % 50 - 22;
    const int d = cx * cx + cy * cy;
    if (d >= 15 * 15 && d < 18 * 18) return 129;
    // The shade reaches 14 at most (98 / 7), so a face stays within its own sixteen entries: face
    // 7 uses 113 to 127.
    return 1 + face * 16 + std::min((x % 50 + y % 50) / 7, 15);
  });
}

std::vector<uint8_t> plate_sheet_tim2() {
  return drawn(128, 64, clear_ramp({0xFF202838, 0xFF6080B0, 0xFFF0F0FF}), [](int x, int y) {
    const int px = x % 64, py = y % 16;
    if (px >= 60 || py >= 14) return 0;
    // Plates are numbered across and then down, 0 to 7, and each is 24 indices brighter than the
    // one before. The brightest stripe is 216, still below the rim's 250.
    return py == 0 || py == 13 ? 250 : 40 + (x / 64 + (y / 16) * 2) * 24 + (px % 6 < 3 ? 8 : 0);
  });
}

std::vector<SelectSlot> select_slots() {
  std::vector<SelectSlot> slots;
  for (int i = 0; i < 8; ++i) {
    // Slot i points at face i and plate i of the two sheets: i = 5 gives the icon at (50, 50) and
    // the plate at (64, 32).
    slots.push_back({static_cast<uint32_t>(i + 1), (i % 4) * 50, (i / 4) * 50, (i % 2) * 64, (i / 2) * 16, 60, 14});
  }
  // Three special cases follow: number 0, number 92 sharing the cells of slot 1, and number 1 a
  // second time with the cells of slot 7.
  slots.push_back({0, 0, 0, 0, 0, 60, 14});
  slots.push_back({92, 50, 0, 64, 0, 60, 14});
  slots.push_back({1, 150, 50, 64, 48, 60, 14});
  return slots;
}

std::vector<uint8_t> select_screen_data(const std::vector<SelectSlot>& slots, std::size_t size) {
  std::vector<uint8_t> data(size, 0);
  auto put = [&](std::size_t at, uint32_t value) {
    for (int b = 0; b < 4; ++b) {
      // Bytes past the end are skipped, so a small size gives a cut table instead of a write out
      // of bounds.
      if (at + b < data.size()) data[at + b] = static_cast<uint8_t>(value >> (8 * b));
    }
  };
  for (std::size_t i = 0; i < slots.size() && i < 63; ++i) {
    // Records are 52 bytes apart: the number at 0 and six cell values from 28 to the record's end.
    // Slot 1 starts at 976548 and has its icon x at 976576. Slots after the 63rd are ignored.
    const std::size_t at = 976496 + 52 * i;
    const SelectSlot& s = slots[i];
    put(at, s.number);
    put(at + 4, 0xA5A5A5A5u);  // the words not read
    const int32_t cells[6] = {s.icon_x, s.icon_y, s.plate_x, s.plate_y, s.plate_w, s.plate_h};
    for (int k = 0; k < 6; ++k) put(at + 28 + 4 * k, static_cast<uint32_t>(cells[k]));
  }
  return data;
}

namespace {

// A pack of one .ttd set.
std::string pack_of(const std::string& set_path, const std::vector<talvok::asset_writer::TtdEntry>& pictures) {
  const std::vector<uint8_t> set = talvok::asset_writer::write_ttd(pictures);
  return talvok::disc_writer::write_fpk({{set_path, std::string(set.begin(), set.end()), true}});
}

}  // namespace

std::string disc_with_menu_packs(talvok::disc_writer::GameDiscSpec spec) {
  std::vector<talvok::asset_writer::TtdEntry> title = {{"menu_window", setup_window_tim2()},
                                                       {"menu_mode_01", menu_mode_tim2()},
                                                       {"menu_butterfly", butterfly_tim2()}};
  // Numbers 03 to 09 all get the same background and character, so the pictures cannot show which
  // number was chosen. The leading "0" holds for single digits only.
  for (int n = 3; n <= 9; ++n) {
    const std::string number = "0" + std::to_string(n);
    title.push_back({"menu_bg_" + number, setup_background_tim2()});
    title.push_back({"menu_chr" + number, setup_character_tim2()});
  }
  spec.extra_files.emplace_back(kTitlePackPath, pack_of("2d/title/1000.ttd", title));
  spec.extra_files.emplace_back(kFontPackPath, pack_of("2d/cmn/1000.ttd", {{"system_btn", button_sheet_tim2()},
                                                                          {"obi_1", menu_bar_tim2()},
                                                                          {"com_window", common_window_tim2()}}));
  spec.extra_files.emplace_back(kSelectPackPath, pack_of("2d/chrsel/0001.ttd", {{"tag_sel_01", tag_frame_tim2()},
                                                                              {"cha_sel_window", notes_window_tim2()},
                                                                              {"cha_sel_01", face_sheet_tim2()},
                                                                              {"cha_sel_02", plate_sheet_tim2()}}));
  const std::vector<uint8_t> seq = select_screen_data(select_slots());
  spec.extra_files.emplace_back(kCommonPackPath, talvok::disc_writer::write_fpk(
                                                     {{"2d/chrsel/0000.seq", std::string(seq.begin(), seq.end()), true}}));
  return talvok::disc_writer::build_game_disc(spec);
}

}  // namespace test_support
