/*
 * Asks fontconfig for the installed font file nearest to a family and weight, and returns its
 * path, face index and family name.
 */
#include <fontconfig/fontconfig.h>

#include <string>

#include "talvok/text/system_text.h"

namespace talvok {

std::optional<MatchedFont> match_font_family(std::string_view family, int weight) {
  if (FcInit() == FcFalse) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  const std::string name(family);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  // FcFontMatch needs both substitutions done on the pattern first.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  // A match need not be the family asked for: fontconfig offers the nearest font it has, so
  // callers compare the returned family.
  if (match == nullptr) return std::nullopt;
  std::optional<MatchedFont> found;
  FcChar8* file = nullptr;
  FcChar8* matched_family = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // Both strings belong to the match, so they are read before it is destroyed.
    found = MatchedFont{reinterpret_cast<const char*>(file), index,
                        reinterpret_cast<const char*>(matched_family)};
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace talvok
