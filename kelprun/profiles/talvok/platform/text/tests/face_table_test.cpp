// The Windows faces and their Debian families, on the pinned fonts of the tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "kelprun/env.h"
#include "talvok/text/face_table.h"
#include "talvok/text/system_text.h"

namespace talvok {
namespace {

// The file each family comes from, in the packages the build installs.
std::string file_stem_of(std::string_view family) {
  // The trailing hyphen keeps "LiberationSans-" from also accepting the Narrow files. A family
  // missing from this list yields "?", which fails the prefix check and so shows that a new table
  // row needs an entry here.
  if (family == "Liberation Sans") return "LiberationSans-";
  if (family == "Liberation Sans Narrow") return "LiberationSansNarrow-";
  if (family == "Liberation Serif") return "LiberationSerif-";
  if (family == "Noto Sans CJK JP") return "NotoSansCJK-";
  if (family == "Noto Serif CJK JP") return "NotoSerifCJK-";
  if (family == "DejaVu Sans") return "DejaVuSans";
  return "?";
}

TEST(FaceTable, EveryRowResolvesToItsFamilysFile) {
  // The expected files depend on which fonts fontconfig can see, so the test stops at once without
  // its configuration.
  ASSERT_TRUE(kelprun::env_value("FONTCONFIG_FILE").has_value()) << "the tests run on the pinned fonts";
  for (const FaceRow& row : face_rows()) {
    // Rows with weight 0 leave the choice to the caller, so regular weight, 400, is used for them.
    const std::optional<MatchedFont> match = match_font_family(row.family, row.weight != 0 ? row.weight : 400);
    ASSERT_TRUE(match.has_value()) << row.windows_face;
    // Having a match proves little, since fontconfig substitutes another font for an absent
    // family; the name shows whether the right one is installed.
    EXPECT_EQ(match->family, row.family) << row.windows_face << ": install " << row.package;
    // rfind with position 0 looks only at the start, so a result of 0 means the file name begins
    // with the stem.
    EXPECT_EQ(std::filesystem::path(match->file).filename().string().rfind(file_stem_of(row.family), 0), 0u)
        << row.windows_face << " -> " << match->file << ": install " << row.package;
  }
  for (std::string_view family : fallback_families()) {
    const std::optional<MatchedFont> match = match_font_family(family, 400);
    ASSERT_TRUE(match.has_value()) << family;
    EXPECT_EQ(match->family, family) << "install fonts-dejavu-core and fonts-noto-cjk";
  }
}

TEST(FaceTable, NamesCompareWithoutCaseAndUnknownFacesHaveNoRow) {
  // An assertion rather than an expectation, because the next line dereferences the row.
  ASSERT_NE(find_face_row("segoe ui semibold"), nullptr);
  EXPECT_EQ(find_face_row("segoe ui semibold")->weight, 600);
  EXPECT_EQ(find_face_row("ARIAL BLACK")->weight, 900);
  EXPECT_EQ(find_face_row("Meiryo")->family, "Noto Sans CJK JP");
  EXPECT_EQ(find_face_row("HG行書体")->family, "Noto Serif CJK JP");
  EXPECT_EQ(find_face_row("Comic Sans MS"), nullptr);
  // Only case is ignored: the trailing space makes the lengths differ, so no row is found.
  EXPECT_EQ(find_face_row("Arial "), nullptr);
}

// Weights go to the nearest installed style: semibold and heavier land on Bold.
TEST(FaceTable, WeightsPickTheNearestInstalledStyle) {
  struct Case {
    int weight;
    const char* file;
  } cases[] = {{400, "LiberationSans-Regular.ttf"}, {600, "LiberationSans-Bold.ttf"}, {900, "LiberationSans-Bold.ttf"}};
  for (const Case& c : cases) {
    const std::optional<MatchedFont> match = match_font_family("Liberation Sans", c.weight);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(std::filesystem::path(match->file).filename(), c.file) << c.weight;
  }
}

}  // namespace
}  // namespace talvok
