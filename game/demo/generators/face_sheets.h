#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

// A fighter's face sheets: eye and mouth pictures, each a 4-bit TIM2 of 32 x 8 texels with
// one 16-colour palette. Sheet 0 of each kind is the face the model wears: every texel in the
// band's own colour, so the band looks plain; the others draw eyes or a mouth over it. The
// texels of every sheet carry a pattern taken from the fighter's colours, so that no two
// fighters' sheets hold the same bytes.
namespace talvok::demo {

struct FaceSheetPicture {
  std::string name;                // "eye00", "eye01", ... or "mouth00", ...
  std::vector<kelprun::u8> tim2;   // the whole TIM2 file
};

inline constexpr int kFaceSheetWidth = 32, kFaceSheetHeight = 8;

// Eye sheets on a band of `band`, the irises in `iris` (colours 0xAABBGGRR): eye00 plain, eye01
// open, eye02 shut.
std::vector<FaceSheetPicture> eye_sheets(kelprun::u32 band, kelprun::u32 iris);
// Mouth sheets on a band of `band`: mouth00 plain, mouth01 half open, mouth02 open.
std::vector<FaceSheetPicture> mouth_sheets(kelprun::u32 band, kelprun::u32 iris);
// The sheets as a texture set (.ttd), one record a sheet in order.
std::vector<kelprun::u8> face_sheet_set(const std::vector<FaceSheetPicture>& sheets);

}  // namespace talvok::demo
