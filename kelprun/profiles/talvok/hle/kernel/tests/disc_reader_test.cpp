/*
 * Builds a small ISO image on disk, then checks which guest paths IsoImageReader resolves in it
 * and what message comes back when the image can't be read. The fixture writes a fresh image for
 * each test, and the second test derives a shortened copy from it. Together the tests separate two
 * outcomes: a path that names no file gives no bytes and an empty error, while an unusable image
 * gives no bytes and a message.
 */
#include "talvok/kernel/disc_reader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/iso_builder.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

class IsoImageReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    disc_writer::IsoWriter iso;
    iso.add_file("PSP_GAME/USRDIR/data.bin", "module bytes");
    iso.add_file("PSP_GAME/SYSDIR/EBOOT.BIN", "x");
    image_ = test_support::write_image(dir_.path() / "disc.iso", iso.build());
  }
  test_support::TempDir dir_;
  std::filesystem::path image_;
};

TEST_F(IsoImageReaderTest, GuestPathsOfTheDiscDevicesNameFilesOfTheImage) {
  struct Case {
    const char* path;
    bool found;
  } cases[] = {
      {"disc0:/PSP_GAME/USRDIR/data.bin", true}, {"umd0:/psp_game/usrdir/DATA.BIN", true},
      {"disc0://PSP_GAME/USRDIR/data.bin", true}, {"PSP_GAME/USRDIR/data.bin", true},
      {"ms0:/PSP_GAME/USRDIR/data.bin", false},  {"disc0:/PSP_GAME/USRDIR", false},
      {"disc0:/PSP_GAME/USRDIR/other.bin", false}, {"disc0:/", false},
  };
  IsoImageReader reader(image_);
  for (const Case& c : cases) {
    // Starting from a non-empty string shows that read_file clears it, even for a path that isn't
    // found: absence is not an error.
    std::string error = "stale";
    const auto bytes = reader.read_file(c.path, error);
    EXPECT_EQ(bytes.has_value(), c.found) << c.path;
    EXPECT_EQ(error, "") << c.path;
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "module bytes");
    }
  }
}

TEST_F(IsoImageReaderTest, UnreadableImagesAndFilesReportWhy) {
  // The same string serves each call without being reset, so each comparison also shows that the
  // previous message was replaced.
  std::string error;
  EXPECT_FALSE(IsoImageReader("").read_file("disc0:/a", error));
  EXPECT_EQ(error, "no disc image");
  const auto missing = dir_.path() / "missing.iso";
  EXPECT_FALSE(IsoImageReader(missing).read_file("disc0:/a", error));
  EXPECT_EQ(error, "cannot open the disc image " + missing.string());
  const auto not_iso = dir_.write_file("plain.iso", test_support::not_an_iso(0x9000));
  EXPECT_FALSE(IsoImageReader(not_iso).read_file("disc0:/a", error));
  EXPECT_EQ(error, "not a disc image (no ISO 9660 volume)");

  // The directory still names the file, but the image ends before the file's data.
  std::ifstream in(image_, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t data = bytes.find("module bytes");
  // Without this stop, npos + 4 would wrap round to 3 and the cut would be asked for at the wrong
  // place.
  ASSERT_NE(data, std::string::npos);
  test_support::cut_image(bytes, data + 4);
  const auto cut = test_support::write_image(dir_.path() / "cut.iso", bytes);
  EXPECT_FALSE(IsoImageReader(cut).read_file("disc0:/PSP_GAME/USRDIR/data.bin", error));
  EXPECT_EQ(error, "disc image read failed");
}

}  // namespace
}  // namespace talvok
