/*
 * Checks how folders of Ogg files and their pack.ini become music packs. Each table case lists
 * files to write, the exact lines the scan must print and a check of the resulting packs; one
 * parameterised test runs them all. Separate tests cover links, matching of track names and number
 * parsing. Expected track numbers are indices into a pack's sorted track list, not the order in
 * which a case writes the files.
 */
#include "talvok/bgm/music_pack.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "bgm_test_files.h"

namespace talvok {
namespace {

using kelprun::u64;
using test_support::OggSpec;
using Ids = std::vector<u64>;

// Keeps the mapping's own iteration order, so the expected lists must be written in that order
// too.
std::vector<std::string> keys(const TrackMapping& mapping) {
  std::vector<std::string> out;
  for (const auto& [key, indices] : mapping) out.push_back(key);
  return out;
}

// The bytes of a short track, with its own comments where the case gives some.
std::string track_bytes(const std::vector<std::pair<std::string, std::string>>& comments = {}) {
  // Tracks are cached by their comments, so the many cases that use a plain track encode it only
  // once.
  static std::map<std::vector<std::pair<std::string, std::string>>, std::string> made;
  // try_emplace leaves an existing entry alone and reports it as not fresh, which skips the
  // encoding.
  auto [it, fresh] = made.try_emplace(comments);
  if (fresh) {
    OggSpec spec = testing::ogg_spec(3000);
    spec.comments = comments;
    it->second = testing::as_text(test_support::write_ogg(spec));
  }
  return it->second;
}

// One pack folder and what must come out of it; the name also becomes the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct PackCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // name in the pack folder, bytes
  std::string lines;                                       // what the scan prints
  std::function<void(const std::vector<MusicPack>&)> check;
};

class PackFolders : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackFolders, ReadAsThePlayerWroteThem) {
  const PackCase& c = GetParam();
  test_support::TempDir dir;
  for (const auto& [name, bytes] : c.files) dir.write_file("packs/" + name, bytes);
  ::testing::internal::CaptureStdout();
  const std::vector<MusicPack> packs = read_pack_folder(dir.path() / "packs");
  // An EXPECT, so a wrong line still lets the case's own check run and report.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.lines);
  c.check(packs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackFolders,
    ::testing::Values(
        PackCase{"playlist_of_two", {{"Road/b song.ogg", track_bytes()}, {"Road/A song.OGG", track_bytes()}},
                 "[bgm] pack \"Road\" (Road): 2 tracks, a playlist for every menu and battle\n",
                 [](const auto& packs) {
                   ASSERT_EQ(packs.size(), 1u);
                   // No file name here is a track ID, so the pack becomes a playlist.
                   EXPECT_TRUE(packs[0].playlist);
                   // "A song.OGG" is written second but sorts first, and its upper-case extension
                   // still counts as Ogg.
                   EXPECT_EQ(packs[0].tracks[0].title, "A song");
                   EXPECT_EQ(selectable_tracks(packs[0]), (Ids{0, 1}));
                 }},
        PackCase{"ids_from_file_names_and_r1",
                 {{"P/menu_title.ogg", track_bytes()}, {"P/STG_01_R1.ogg", track_bytes()}},
                 "[bgm] pack \"P\" (P): 2 tracks, 3 mapped IDs\n",
                 [](const auto& packs) {
                   EXPECT_FALSE(packs[0].playlist);
                   // A name ending in _R1 serves its plain ID as well, so two files give three
                   // IDs. File names are mapped in upper case.
                   EXPECT_EQ(keys(packs[0].mapped_ids), (std::vector<std::string>{"MENU_TITLE", "STG_01", "STG_01_R1"}));
                   // Index 1 shows that tracks sort ignoring case: in byte order "STG_01_R1" would
                   // come before "menu_title".
                   EXPECT_EQ(packs[0].mapped_ids.at("STG_01"), (Ids{1}));
                 }},
        PackCase{"final_variant_by_name",
                 {{"P/STG_02.ogg", track_bytes()}, {"P/STG_02_FINAL.ogg", track_bytes()}},
                 "[bgm] pack \"P\" (P): 2 tracks, 1 mapped IDs, 1 final-round variant(s)\n",
                 [](const auto& packs) {
                   EXPECT_EQ(packs[0].mapped_ids.at("STG_02"), (Ids{0}));
                   // The _FINAL file is stored under the ID without its suffix. It counts neither
                   // as a mapped ID nor as a track to select, so it is heard only as a variant.
                   EXPECT_EQ(packs[0].final_variants.at("STG_02"), (Ids{1}));
                   EXPECT_EQ(selectable_tracks(packs[0]), (Ids{0}));
                 }},
        PackCase{"ini_tracks_patterns_and_missing_item",
                 {{"P/a.ogg", track_bytes()},
                  {"P/b.ogg", track_bytes()},
                  {"P/c.ogg", track_bytes()},
                  {"P/pack.ini",
                   "\xEF\xBB\xBF[Pack]\nname = Night Drive ; the title\nvolume=500\n[tracks]\n"
                   "STG_* = a.ogg, b.ogg\nstg_1* = C.OGG\nMenu_Title = nope.ogg\nSTG_03_FINAL = c.ogg\n"
                   "no equals sign\n# only a comment\n"}},
                 "[bgm] pack P: [tracks] Menu_Title names nope.ogg, which is not in the folder\n"
                 "[bgm] pack \"Night Drive\" (P): 3 tracks, 5 mapped IDs, 1 final-round variant(s)\n",
                 [](const auto& packs) {
                   const MusicPack& p = packs[0];
                   // The byte order mark before the first section, the capital in [Pack] and the
                   // comment after ";" must not disturb the title.
                   EXPECT_EQ(p.title, "Night Drive");
                   // 500 is cut to the upper limit of 200.
                   EXPECT_EQ(p.volume, 200);
                   // The three file names map themselves beside the two patterns. Menu_Title is
                   // dropped altogether, because its only file is not in the folder.
                   EXPECT_EQ(keys(p.mapped_ids), (std::vector<std::string>{"A", "B", "C", "STG_*", "STG_1*"}));
                   EXPECT_EQ(p.mapped_ids.count("MENU_TITLE"), 0u);
                   EXPECT_EQ(*lookup_track_mapping(p.mapped_ids, "STG_07"), (Ids{0, 1}));
                   // STG_12 fits both STG_* and STG_1*; the narrower pattern wins. STG_07 fits
                   // only the first.
                   EXPECT_EQ(*lookup_track_mapping(p.mapped_ids, "STG_12"), (Ids{2}));
                   EXPECT_EQ(lookup_track_mapping(p.mapped_ids, "MENU_TITLE"), nullptr);
                   EXPECT_EQ(p.final_variants.at("STG_03"), (Ids{2}));
                   EXPECT_TRUE(p.tracks[2].final_variant);
                   // c.ogg is also mapped by its own name and by STG_1*, yet being a final variant
                   // is enough to keep it out of the selection.
                   EXPECT_EQ(selectable_tracks(p), (Ids{0, 1}));
                 }},
        PackCase{"titles_and_loops_over_comments",
                 {{"P/x.ogg", track_bytes({{"TITLE", "From tag"}, {"LOOPSTART", "10"}, {"LOOPLENGTH", "20"}})},
                  {"P/y.ogg", track_bytes({{"title", "Tag title"}, {"LoopStart", "1000"}, {"LOOPLENGTH", "5000"}})},
                  {"P/z.ogg", track_bytes({{"LOOPSTART", "1000"}, {"LOOPEND", "500"}})},
                  {"P/w.ogg", track_bytes({{"LOOPSTART", "9223372036854775800"}, {"LOOPLENGTH", "99999999999"}})},
                  {"P/pack.ini", "[titles]\nx.ogg = Ini title\n[loops]\nx.ogg =  100 -  200 \n[other]\nk=v\n"}},
                 "[bgm] pack \"P\" (P): 4 tracks, a playlist for every menu and battle\n",
                 [](const auto& packs) {
                   const auto& t = packs[0].tracks;  // w, x, y, z
                   EXPECT_EQ(t[1].title, "Ini title");
                   // pack.ini wins over the file's comments, which would have given 10 to 10 + 20
                   // = 30.
                   EXPECT_EQ(t[1].loop_start, 100);
                   EXPECT_EQ(t[1].loop_end, 200);
                   EXPECT_EQ(t[2].title, "Tag title");
                   EXPECT_EQ(t[2].loop_start, 1000);
                   // Start plus length: 1000 + 5000. The scan keeps it although the file has only
                   // 3000 frames.
                   EXPECT_EQ(t[2].loop_end, 6000);
                   EXPECT_EQ(t[3].title, "z");
                   // LOOPEND 500 lies before LOOPSTART 1000, so it is not used.
                   EXPECT_EQ(t[3].loop_end, 3000);  // the file's length
                   EXPECT_EQ(t[0].loop_start, 9223372036854775800);
                   // Start plus length would overflow 64 bits here, so the end stops at the
                   // largest value instead of turning negative.
                   EXPECT_EQ(t[0].loop_end, INT64_MAX);
                 }},
        PackCase{"volume_not_a_number_and_negative",
                 {{"A/t.ogg", track_bytes()},
                  {"A/pack.ini", "[pack]\nvolume=loud\n"},
                  {"B/t.ogg", track_bytes()},
                  {"B/pack.ini", "[pack]\nVOLUME=-3\nname=\n"},
                  {"C/t.ogg", track_bytes()},
                  {"C/pack.ini", "[pack]\nvolume=99999999999999999999999\n"}},
                 "[bgm] pack \"A\" (A): 1 tracks, a playlist for every menu and battle\n"
                 "[bgm] pack \"B\" (B): 1 tracks, a playlist for every menu and battle\n"
                 "[bgm] pack \"C\" (C): 1 tracks, a playlist for every menu and battle\n",
                 [](const auto& packs) {
                   // Text that is not a number reads as 0, so the pack is silent; it does not fall
                   // back to a default volume.
                   EXPECT_EQ(packs[0].volume, 0);
                   EXPECT_EQ(packs[1].volume, 0);
                   // An empty name counts as none, and the folder's name is used.
                   EXPECT_EQ(packs[1].title, "B");
                   // The number is too large for 64 bits: it saturates first and is then cut to
                   // 200, so it cannot wrap to something small.
                   EXPECT_EQ(packs[2].volume, 200);
                 }},
        PackCase{"folders_in_byte_order_and_empty_ones_dropped",
                 {{"b/t.ogg", track_bytes()},
                  {"B/t.ogg", track_bytes()},
                  {"ORIGINAL/t.ogg", track_bytes()},
                  {"only ini/pack.ini", "[pack]\nname=x\n"},
                  {"deep/sub/t.ogg", track_bytes()},
                  {"loose.ogg", track_bytes()},
                  {"bad/not ogg.ogg", "RIFF...."}},
                 "[bgm] pack \"B\" (B): 1 tracks, a playlist for every menu and battle\n"
                 "[bgm] pack \"ORIGINAL\" (ORIGINAL): 1 tracks, a playlist for every menu and battle\n"
                 "[bgm] pack \"b\" (b): 1 tracks, a playlist for every menu and battle\n"
                 "[bgm] pack \"bad\" (bad): 1 tracks, a playlist for every menu and battle\n",
                 [](const auto& packs) {
                   // Dropped are the folder with only a pack.ini, the one whose track lies a level
                   // deeper, and the loose file. "b" and "B" are separate packs, which needs a
                   // file system that tells case apart.
                   ASSERT_EQ(packs.size(), 4u);
                   // A file that is not valid Ogg still gets a track, titled by its file name.
                   EXPECT_EQ(packs[3].tracks[0].title, "not ogg");
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicPacks, LinksAndMissingFoldersGiveNoPacks) {
  test_support::TempDir dir;
  dir.write_file("real/P/t.ogg", track_bytes());
  std::filesystem::create_directory_symlink(dir.path() / "real", dir.path() / "linked");
  std::filesystem::create_directory_symlink(dir.path() / "real/P", dir.path() / "other_link");
  dir.write_file("other/Q/t.ogg", track_bytes());
  std::filesystem::create_directory_symlink(dir.path() / "real/P", dir.path() / "other/L");
  ::testing::internal::CaptureStdout();
  // The pack folder itself must not be a link, even to a folder with a good pack in it.
  EXPECT_TRUE(read_pack_folder(dir.path() / "linked").empty());
  EXPECT_TRUE(read_pack_folder(dir.path() / "missing").empty());
  const auto packs = read_pack_folder(dir.path() / "other");
  ::testing::internal::GetCapturedStdout();
  // The linked folder L is skipped and its real neighbour Q is kept.
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(packs[0].folder_name, "Q");
}

TEST(MusicPacks, TrackNamesMatchTrimmedIgnoringCase) {
  MusicPack pack;
  pack.tracks.resize(2);
  pack.tracks[0].path = "/p/One.ogg";
  pack.tracks[1].path = "/p/two.ogg";
  // Spaces and tabs around the name are ignored, as an ini value may carry them.
  EXPECT_EQ(find_pack_track(pack, " one.OGG\t"), 0);
  EXPECT_EQ(find_pack_track(pack, "TWO.ogg"), 1);
  // The extension is part of the name, so the stem alone finds nothing and gives -1.
  EXPECT_EQ(find_pack_track(pack, "two"), -1);
}

TEST(MusicPacks, LeadingIntegersSaturate) {
  EXPECT_EQ(leading_integer("  42abc"), 42);
  EXPECT_EQ(leading_integer("-7"), -7);
  // Digits count only at the start, after blanks and a sign; otherwise the result is 0.
  EXPECT_EQ(leading_integer("x1"), 0);
  EXPECT_EQ(leading_integer("123456789012345678901234"), INT64_MAX);
  // The negative limit is -INT64_MAX, one above the smallest 64-bit value, so it mirrors the
  // positive one.
  EXPECT_EQ(leading_integer("-123456789012345678901234"), -INT64_MAX);
}

}  // namespace
}  // namespace talvok
