#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "talvok/text/text_rasterizer.h"

namespace talvok {

// A font file as fontconfig matched it: the file, the face in it and the family it holds.
struct MatchedFont {
  std::string file;
  int index = 0;
  std::string family;
};

// Fontconfig's best match for a family at a weight (100-900, OpenType scale); nothing when
// fontconfig cannot start or matches nothing at all.
std::optional<MatchedFont> match_font_family(std::string_view family, int weight);

// The text rasterizer over FreeType, fontconfig and HarfBuzz; null when FreeType cannot start.
std::unique_ptr<TextRasterizer> make_system_text_rasterizer();

}  // namespace talvok
