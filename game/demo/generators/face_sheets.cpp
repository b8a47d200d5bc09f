/*
 * Builds the eye and mouth pictures as 4-bit TIM2 files and packs them into a texture set. Each
 * sheet starts as a noise pattern in indices 0-3, then a painter function is asked for every texel
 * and may put an ink over it. The palette gives the pattern indices the band's colour, so the
 * noise changes the bytes but not the look. eye_sheets and mouth_sheets choose the painters, and
 * face_sheet_set takes their pictures.
 */
#include "face_sheets.h"

#include <functional>

#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"

namespace talvok::demo {
namespace {

namespace aw = talvok::asset_writer;
using kelprun::u32;
using kelprun::u8;

// Palette indices: 0-3 and 8-15 are the band's colour (0-3 its pattern), then the face's inks.
enum Ink : u8 { kWhite = 4, kIris = 5, kDark = 6, kLip = 7 };
constexpr int kColours = 16;

using Painter = std::function<int(int x, int y)>;  // an ink, or -1 for the band

// The band's pattern: indices 0-3 by a xorshift sequence seeded by the fighter's colours.
std::vector<u8> band_pattern(u32 band, u32 iris) {
  // The multiplication keeps the two colours from simply cancelling when band and iris are equal.
  u32 state = band ^ (iris * 0x9E3779B1u) ^ 0xA5A5A5A5u;
  std::vector<u8> texels(kFaceSheetWidth * kFaceSheetHeight);
  for (u8& texel : texels) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    texel = static_cast<u8>(state >> 30);
  }
  return texels;
}

void put_colour(std::vector<u8>& palette, u32 colour) {
  // Lowest byte first: 0xFF30208C is stored as 8C 20 30 FF. The colour's own alpha is dropped for
  // 0xFF.
  for (int shift = 0; shift < 24; shift += 8) palette.push_back(static_cast<u8>(colour >> shift));
  palette.push_back(0xFF);
}

std::vector<u8> palette_of(u32 band, u32 iris) {
  std::vector<u8> palette;
  for (int i = 0; i < kColours; ++i) {
    const u32 inks[] = {0xFFF0F0F0, iris, 0xFF181818, 0xFF30208C};
    put_colour(palette, i >= kWhite && i <= kLip ? inks[i - kWhite] : band);
  }
  return palette;
}

FaceSheetPicture sheet(const std::string& name, u32 band, u32 iris, const Painter& paint) {
  std::vector<u8> texels = band_pattern(band, iris);
  for (int y = 0; y < kFaceSheetHeight; ++y) {
    for (int x = 0; x < kFaceSheetWidth; ++x) {
      const int ink = paint(x, y);
      if (ink >= 0) texels[y * kFaceSheetWidth + x] = static_cast<u8>(ink);
    }
  }
  std::vector<u8> packed;  // two texels a byte, the left one in the low half
  // A left texel 5 and a right texel 4 pack to 0x45. The step of two needs an even count; 32 x 8
  // gives 256 texels and 128 bytes.
  for (std::size_t i = 0; i < texels.size(); i += 2) packed.push_back(static_cast<u8>(texels[i] | texels[i + 1] << 4));
  aw::Tim2Picture picture;
  picture.image_type = 4;
  picture.width = kFaceSheetWidth;
  picture.height = kFaceSheetHeight;
  picture.levels = {packed};
  picture.palette_type = 3 | 0x80;  // 32-bit colours in linear order
  picture.colours = kColours;
  picture.palette = palette_of(band, iris);
  return {name, aw::write_tim2({picture})};
}

// The two eyes' boxes: x from 5 and from 20, seven wide, rows 2-5.
int eye_column(int x) {
  if (x >= 5 && x < 12) return x - 5;
  if (x >= 20 && x < 27) return x - 20;
  return -1;
}

int open_eye(int x, int y) {
  // Both eyes share columns 0-6, so x 8 and x 23 both give the pupil column 3.
  const int column = eye_column(x);
  if (column < 0 || y < 2 || y > 5) return -1;
  if ((column == 0 || column == 6) && (y == 2 || y == 5)) return -1;  // the corners round it off
  // Row 3 of an eye reads white, white, iris, dark, iris, white, white.
  if ((column == 3) && (y == 3 || y == 4)) return kDark;
  if ((column == 2 || column == 4) && (y == 3 || y == 4)) return kIris;
  return kWhite;
}

int shut_eye(int x, int y) { return eye_column(x) >= 0 && y == 4 ? kDark : -1; }

int half_open_mouth(int x, int y) { return x >= 11 && x < 21 && (y == 3 || y == 4) ? kLip : -1; }

int open_mouth(int x, int y) {
  if (x < 10 || x >= 22 || y < 2 || y > 6) return -1;
  // The outer box is 12 x 5 texels; its one-texel edge is lip and the 10 x 3 inside is dark.
  return x > 10 && x < 21 && y > 2 && y < 6 ? kDark : kLip;
}

int plain(int, int) { return -1; }

}  // namespace

std::vector<FaceSheetPicture> eye_sheets(u32 band, u32 iris) {
  return {sheet("eye00", band, iris, plain), sheet("eye01", band, iris, open_eye), sheet("eye02", band, iris, shut_eye)};
}

std::vector<FaceSheetPicture> mouth_sheets(u32 band, u32 iris) {
  return {sheet("mouth00", band, iris, plain), sheet("mouth01", band, iris, half_open_mouth),
          sheet("mouth02", band, iris, open_mouth)};
}

std::vector<u8> face_sheet_set(const std::vector<FaceSheetPicture>& sheets) {
  std::vector<aw::TtdEntry> entries;
  for (const FaceSheetPicture& s : sheets) entries.push_back({s.name, s.tim2});
  return aw::write_ttd(entries);
}

}  // namespace talvok::demo
