#include "support/menu_disc.h"

#include <algorithm>
#include <cstdlib>

#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc_writer/fpk_writer.h"

namespace test_support {
namespace {

using std::uint32_t;
using std::uint8_t;

uint32_t swizzled(uint32_t j) { return (j & 0xE7) | ((j & 0x10) >> 1) | ((j & 0x08) << 1); }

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
    const int at = i * spans * 64 / 256;
    palette.push_back(mix(stops[at / 64], stops[std::min(at / 64 + 1, spans)], at % 64, 64));
  }
  return palette;
}

}  // namespace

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
      const int sky = std::min(y * 120 / 272 + ((y / 24) % 2) * 6, 127);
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
      const bool inside = head < 34 * 34 || body < 110 * 110 / 2;
      const bool edge = head < 37 * 37 || body < 116 * 116 / 2;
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
      if (edge >= 0) level = edge < 2 ? 250 : edge < 10 ? 170 - edge * 6 : 40 + py / 8;
      indices.push_back(static_cast<uint8_t>(level));
    }
  }
  return indexed_tim2(190, 200, palette, indices);
}

std::string title_pack() {
  using talvok::asset_writer::TtdEntry;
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

}  // namespace test_support
