/*
 * Checks which disc image is picked from a program folder and the "game" folder in it. Each case
 * writes small images of chosen kinds into a temporary folder, runs the search once and compares
 * the path it returns.
 */
#include "talvok/disc/disc_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/iso_builder.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

// The first two kinds can be chosen, and kPreferred beats kOtherVersion. The last two are never
// chosen, even when nothing else is there.
enum class Kind { kPreferred, kOtherVersion, kOtherGame, kNotIso };

std::string image_of(Kind kind) {
  test_support::GameDiscSpec spec;
  switch (kind) {
    case Kind::kPreferred: break;
    case Kind::kOtherVersion: spec.app_version = "1.00"; break;
    case Kind::kOtherGame: spec.disc_id = "ULUS10001"; break;
    case Kind::kNotIso: return test_support::not_an_iso(0x9000);
  }
  return test_support::build_game_disc(spec);
}

struct Placed {
  const char* relative_path;  // from the program folder
  Kind kind;
};

struct SearchCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::vector<Placed> images;
  const char* expected;  // relative to the program folder, "" for none
};

class FindDiscImage : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindDiscImage, ChoosesTheBestCandidate) {
  const SearchCase& c = GetParam();
  test_support::TempDir dir;
  for (const auto& placed : c.images) test_support::write_image(dir.path() / placed.relative_path, image_of(placed.kind));
  const auto found = find_disc_image(dir.path());
  // None needs its own branch: joining "" to the folder gives the folder with a slash at its end,
  // not an empty path.
  if (std::string(c.expected).empty()) {
    EXPECT_TRUE(found.empty()) << found;
  } else {
    EXPECT_EQ(found, dir.path() / c.expected);
  }
}

// The version counts first, then the marks "1.01" and "DLC" in the file name. On equal scores the
// program folder comes before the game folder, and sorted order decides within a folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, FindDiscImage,
    ::testing::Values(
        SearchCase{"nothing_there", {}, ""},
        SearchCase{"only_unusable", {{"a.iso", Kind::kOtherGame}, {"b.iso", Kind::kNotIso}}, ""},
        SearchCase{"first_in_sorted_order_on_a_tie", {{"b.iso", Kind::kPreferred}, {"a.iso", Kind::kPreferred}},
                   "a.iso"},
        SearchCase{"name_with_1_01_wins_a_tie",
                   {{"a.iso", Kind::kOtherVersion}, {"z (1.01).iso", Kind::kOtherVersion}}, "z (1.01).iso"},
        SearchCase{"name_with_dlc_in_any_case_wins_a_tie", {{"a.iso", Kind::kPreferred}, {"b DLC.iso", Kind::kPreferred}},
                   "b DLC.iso"},
        SearchCase{"preferred_version_beats_any_name",
                   {{"a 1.01 dlc.iso", Kind::kOtherVersion}, {"b.iso", Kind::kPreferred}}, "b.iso"},
        SearchCase{"extension_in_any_case", {{"A.ISO", Kind::kPreferred}, {"b.img", Kind::kPreferred}}, "A.ISO"},
        SearchCase{"program_folder_first_on_equal_scores",
                   {{"game/a.iso", Kind::kPreferred}, {"z.iso", Kind::kPreferred}}, "z.iso"},
        SearchCase{"game_folder_when_it_scores_higher",
                   {{"a.iso", Kind::kOtherVersion}, {"game/z.iso", Kind::kPreferred}}, "game/z.iso"},
        SearchCase{"not_recursive", {{"game/deeper/a.iso", Kind::kPreferred}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvok
