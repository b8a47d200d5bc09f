/*
 * Checks what check_disc_image reports for disc images built on the spot: state, disc id, version,
 * message, path and size. Most variants sit in one table that feeds a single parameterised test,
 * each built by changing one well-formed disc. Separate tests cover paths with no image behind
 * them, a large image that is cut short, and the disc named by TALVOK_TEST_DISC_PATH.
 */
#include "talvok/disc/disc_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/iso_builder.h"
#include "support/psf_builder.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

using test_support::GameDiscSpec;

struct ImageCase {
  const char* name;
  // A function rather than the bytes, so an image is built when its case runs and not when the
  // table is set up.
  std::function<std::string()> image;
  kelprun::i32 state;
  const char* disc_id;
  const char* app_version;
  const char* message;
};

GameDiscSpec spec_with(std::function<void(GameDiscSpec&)> change) {
  GameDiscSpec spec;
  change(spec);
  return spec;
}

// The unchanged spec describes the preferred version, so a case shows the effect of the fields it
// changes and nothing else.
std::string disc(std::function<void(GameDiscSpec&)> change) {
  return test_support::build_game_disc(spec_with(std::move(change)));
}

// Takes PARAM.SFO as raw bytes, for contents that a GameDiscSpec is not used to describe here,
// such as a broken or oversized file. The optional UMD_DATA.BIN gives the check a second source
// for the disc id.
std::string disc_with_param_sfo(const std::string& sfo, bool with_umd_data) {
  test_support::IsoWriter writer;
  if (with_umd_data) writer.add_file("UMD_DATA.BIN", "QXRV-52804|0000000000000001|0001|G");
  writer.add_file("PSP_GAME/PARAM.SFO", sfo);
  return writer.build();
}

// Leaves the file whole but makes its volume descriptor claim more 2048-byte sectors than the file
// has. The table uses it on both sides of the limit: one missing sector is accepted, two are
// reported as cut short.
std::string with_volume_sectors_beyond_file(int extra_sectors) {
  std::string image = test_support::build_game_disc();
  test_support::set_volume_space_size(image, static_cast<kelprun::u32>(image.size() / 2048 + extra_sectors));
  return image;
}

class CheckImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(CheckImage, GivesStateAndMessage) {
  const ImageCase& c = GetParam();
  test_support::TempDir dir;
  const std::string image = c.image();
  const auto path = test_support::write_image(dir.path() / "disc.iso", image);
  const DiscCheck check = check_disc_image(path);
  EXPECT_EQ(check.state, c.state);
  EXPECT_EQ(check.disc_id, c.disc_id);
  EXPECT_EQ(check.app_version, c.app_version);
  EXPECT_EQ(check.message, c.message);
  EXPECT_EQ(check.path, path);
  EXPECT_EQ(check.size, static_cast<kelprun::i64>(image.size()));
}

// State 1 is the preferred version, 2 the same game in another version, and 3 an image that is
// refused. Without a version in PARAM.SFO the cases expect "1.00", and so state 2. Ids are
// expected with a dash after the fourth character, whether or not the disc stores one: ULUS10001
// is reported as ULUS-10001.
INSTANTIATE_TEST_SUITE_P(
    Images, CheckImage,
    ::testing::Values(
        ImageCase{"preferred_version", [] { return disc([](auto&) {}); }, 1, "QXRV-52804", "1.01", ""},
        ImageCase{"version_without_leading_zero", [] { return disc([](auto& s) { s.app_version = "1.01"; }); },
                  1, "QXRV-52804", "1.01", ""},
        ImageCase{"version_1_00", [] { return disc([](auto& s) { s.app_version = "1.00"; }); }, 2,
                  "QXRV-52804", "1.00", ""},
        ImageCase{"no_app_version", [] { return disc([](auto& s) { s.app_version.reset(); }); }, 2,
                  "QXRV-52804", "1.00", ""},
        ImageCase{"dashed_disc_id_in_param_sfo", [] { return disc([](auto& s) { s.disc_id = "QXRV-52804"; }); },
                  1, "QXRV-52804", "1.01", ""},
        ImageCase{"no_umd_data", [] { return disc([](auto& s) { s.umd_data.reset(); }); }, 1, "QXRV-52804",
                  "1.01", ""},
        ImageCase{"umd_data_only", [] { return disc([](auto& s) { s.param_sfo = false; }); }, 2, "QXRV-52804",
                  "1.00", ""},
        ImageCase{"param_sfo_without_disc_id_uses_umd_data", [] { return disc([](auto& s) { s.disc_id.reset(); }); },
                  1, "QXRV-52804", "1.01", ""},
        ImageCase{"umd_data_shorter_than_ten_bytes",
                  [] {
                    return disc([](auto& s) {
                      // With PARAM.SFO gone, UMD_DATA.BIN is the one source left for the id.
                      s.param_sfo = false;
                      // Nine characters, one fewer than a full id with its dash, so no id is
                      // expected.
                      s.umd_data = "QXRV-5280";
                    });
                  },
                  3, "", "", "not a PSP game disc (no PARAM.SFO)"},
        ImageCase{"umd_data_without_bar", [] {
                    return disc([](auto& s) {
                      s.param_sfo = false;
                      // Exactly ten characters with no bar after them still count as an id, here
                      // that of another game.
                      s.umd_data = "ULJM-00001";
                    });
                  },
                  3, "ULJM-00001", "", "another game's disc (ULJM-00001)"},
        ImageCase{"no_identifying_files",
                  [] {
                    return disc([](auto& s) {
                      s.param_sfo = false;
                      s.umd_data.reset();
                    });
                  },
                  3, "", "", "not a PSP game disc (no PARAM.SFO)"},
        ImageCase{"another_game", [] { return disc([](auto& s) { s.disc_id = "ULUS10001"; }); }, 3, "ULUS-10001",
                  "", "another game's disc (ULUS-10001)"},
        ImageCase{"param_sfo_over_64_kib_is_ignored",
                  [] {
                    // The title alone is 0x10000 bytes, so the file exceeds 64 KiB. It is well
                    // formed and names another game: were it read, the state would be 3 instead of
                    // the 2 that UMD_DATA.BIN gives.
                    return disc_with_param_sfo(
                        test_support::build_psf({{"DISC_ID", std::string("ULUS10001")},
                                                 {"TITLE", std::string(0x10000, 'x')}}),
                        true);
                  },
                  2, "QXRV-52804", "1.00", ""},
        ImageCase{"broken_param_sfo_falls_back_to_umd_data",
                  [] { return disc_with_param_sfo(std::string(64, 'z'), true); }, 2, "QXRV-52804", "1.00", ""},
        ImageCase{"not_iso_9660", [] { return test_support::not_an_iso(0x10000); }, 3, "", "",
                  "not a disc image (no ISO 9660 volume)"},
        ImageCase{"shorter_than_the_descriptor",
                  [] {
                    std::string image = test_support::build_game_disc();
                    // The volume descriptor fills the 2048 bytes from 0x8000; the cut leaves it
                    // one byte short.
                    test_support::cut_image(image, 0x8000 + 2047);
                    return image;
                  },
                  3, "", "", "not a disc image (no ISO 9660 volume)"},
        ImageCase{"short_by_one_sector_passes", [] { return with_volume_sectors_beyond_file(1); }, 1, "QXRV-52804",
                  "1.01", ""},
        ImageCase{"short_by_two_sectors", [] { return with_volume_sectors_beyond_file(2); }, 3, "", "",
                  "cut short: 0 of 0 MB"},
        ImageCase{"cut_before_its_files",
                  [] {
                    std::string image = test_support::build_game_disc();
                    // Keeps 21 sectors, 43008 bytes, so the descriptor at sector 16 survives and
                    // still states the full volume size. The message counts whole megabytes, hence
                    // "0 of 0" for so small a disc.
                    test_support::cut_image(image, 21 * 2048);
                    return image;
                  },
                  3, "", "", "cut short: 0 of 0 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckDiscImage, NothingToCheck) {
  test_support::TempDir dir;
  // State 0 means there was no image to judge. An empty path has its own message, apart from a
  // path that leads nowhere.
  const DiscCheck none = check_disc_image({});
  EXPECT_EQ(none.state, 0);
  EXPECT_EQ(none.message, "no disc image chosen");
  const DiscCheck missing = check_disc_image(dir.path() / "absent.iso");
  EXPECT_EQ(missing.state, 0);
  EXPECT_EQ(missing.message, "file not found");
  EXPECT_EQ(missing.size, 0);
  // A folder exists but is not a file, and is reported like a missing one.
  const DiscCheck folder = check_disc_image(dir.path());
  EXPECT_EQ(folder.state, 0);
  EXPECT_EQ(folder.message, "file not found");
}

TEST(CheckDiscImage, LargeImageCutShortGivesMegabytes) {
  test_support::TempDir dir;
  std::string image = test_support::build_game_disc();
  // 200 MB in sectors: 200 * 1048576 / 2048 = 102400.
  test_support::set_volume_space_size(image, 200 * 1048576 / 2048);
  // The third argument is the size expected of the file below, 100 MB, half of what the volume
  // claims.
  const auto path = test_support::write_image(dir.path() / "big.iso", image, 100 * 1048576);
  const DiscCheck check = check_disc_image(path);
  EXPECT_EQ(check.state, 3);
  EXPECT_EQ(check.message, "cut short: 100 of 200 MB");
  EXPECT_EQ(check.size, 100 * 1048576);
}

TEST(CheckDiscImage, TheBuiltTestDiscIsThePreferredVersion) {
  const DiscCheck check = check_disc_image(TALVOK_TEST_DISC_PATH);
  // Prints the check's own message on failure, which tells why the disc was not accepted.
  EXPECT_EQ(check.state, 1) << check.message;
  EXPECT_EQ(check.disc_id, "QXRV-52804");
  EXPECT_EQ(check.app_version, "1.01");
}

}  // namespace
}  // namespace talvok
