/*
 * Checks how the viewer's two text files, the presets and the camera marks, are parsed and
 * written. The fixture points the shared viewer state at a temporary folder, so the read and write
 * functions need no path. A test fills a file or the state, runs the reader or writer, then
 * compares the state or the exact bytes. That state is global, so it is reset before and after
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/viewer_files.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::TempFolder;

class ViewerFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    viewer_state().program_folder = folder_.path();
    viewer_state().presets_path = folder_.path() / "viewer-presets.cfg";
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  // Binary mode keeps \r\n and \n as given on Windows too. The temporary stream closes at the end
  // of the statement, so a read that follows sees the whole text.
  void write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::filesystem::path marks_file() const { return folder_.path() / "viewer-shot.cfg"; }
  TempFolder folder_{"files"};
};

TEST_F(ViewerFilesTest, PresetsReadAndWrittenBack) {
  viewer_presets()[4] = ViewerPreset{true, "old", "", 0, 0, 0, false, false, false, false, false, false};
  // Slot 0 is refused and the line behind # is skipped. In slot 2 a second character equal to the
  // first becomes empty, speaking=5 counts as true, and the stray word and unknown key do not
  // spoil the line.
  write(viewer_state().presets_path,
        "# comment\r\n"
        "0 character=zero\r\n"
        "10 character=ten\r\n"
        "#2 character=hash\n"
        "4 expression=3\n"
        "  2 character=abc character2=abc speaking=5 hud=0 stray expression=-2 unknown=1\n"
        "3 character=x character2=y panel=0 move=7 loop=1 intro=1 speaking2=1 expression2=4\n"
        "3 character=z move=2\n");
  read_viewer_presets();
  const auto& p = viewer_presets();
  EXPECT_FALSE(p[0].used);
  EXPECT_EQ(p[4].character, "old");  // a line without a character keeps the slot
  ASSERT_TRUE(p[2].used);
  EXPECT_EQ(p[2].character2, "");
  EXPECT_TRUE(p[2].speaking);
  EXPECT_TRUE(p[2].hud_hidden);
  EXPECT_FALSE(p[2].panel_hidden);  // no panel key: shown
  EXPECT_EQ(p[2].expression, -2);
  EXPECT_EQ(p[3].character, "z");  // the later line wins whole
  EXPECT_EQ(p[3].move, 2);
  EXPECT_FALSE(p[3].loop);

  // The file holds hud and panel the other way round from the struct: hud_hidden false is written
  // as hud=1, panel_hidden true as panel=0. Unused slots and an empty character2 are left out.
  viewer_presets()[3] = ViewerPreset{true, "x", "y", 1, 4, 7, false, true, false, true, true, true};
  write_viewer_presets();
  EXPECT_EQ(read_text_file(viewer_state().presets_path),
            "# The model viewer's presets: Shift+number saves what is shown, the number recalls it.\n"
            "2 character=abc expression=-2 expression2=0 speaking=1 speaking2=0 hud=0 panel=1 move=0 loop=0 intro=0\n"
            "3 character=x character2=y expression=1 expression2=4 speaking=0 speaking2=1 hud=1 panel=0 move=7 loop=1 "
            "intro=1\n"
            "4 character=old expression=0 expression2=0 speaking=0 speaking2=0 hud=1 panel=1 move=0 loop=0 intro=0\n");
}

TEST_F(ViewerFilesTest, AMissingFileReadsAsEmpty) {
  read_viewer_presets();
  read_camera_marks();
  for (const ViewerPreset& p : viewer_presets()) EXPECT_FALSE(p.used);
  EXPECT_FALSE(camera_marks().a_set);
  EXPECT_EQ(camera_marks().glide_seconds, 2.0f);
}

TEST_F(ViewerFilesTest, GlideSeconds) {
  struct Case {
    const char* line;
    float seconds;
  };
  // Finite values are clamped to 0.25 through 30. Infinities are not clamped: like nan, a word or
  // a missing value, they leave the default of 2.
  for (const Case& c : {Case{"seconds 0.1", 0.25f}, Case{"seconds 100", 30.0f}, Case{"seconds 4.5", 4.5f},
                        Case{"seconds word", 2.0f}, Case{"seconds nan", 2.0f}, Case{"seconds inf", 2.0f},
                        Case{"seconds -inf", 2.0f}, Case{"seconds", 2.0f}}) {
    // Without this, the 4.5 of an earlier case could pass for the result of a rejected line.
    camera_marks() = CameraMarks{};
    write(marks_file(), std::string(c.line) + "\n");
    read_camera_marks();
    EXPECT_EQ(camera_marks().glide_seconds, c.seconds) << c.line;
  }
}

TEST_F(ViewerFilesTest, MarksNeedSixFiniteNumbers) {
  // Line a fails with five numbers, with nan and with inf, while b is accepted and its seventh
  // number ignored.
  write(marks_file(),
        "# The model viewer's camera marks ([ and ]) and glide length (- and =).\n"
        "a 1 2 3 4 5\n"
        "b 1 2 3 4 5 6 7\r\n"
        "a 1 2 3 nan 5 6\n"
        "a 1 2 3 4 5 inf\n"
        "c 1 2 3 4 5 6\n");
  read_camera_marks();
  EXPECT_FALSE(camera_marks().a_set);
  ASSERT_TRUE(camera_marks().b_set);
  EXPECT_EQ(camera_marks().mark_b, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ViewerFilesTest, MarksWrittenByteForByte) {
  write_camera_marks();
  EXPECT_EQ(read_text_file(marks_file()),
            "# The model viewer's camera marks ([ and ]) and glide length (- and =).\nseconds 2.00\n");
  camera_marks().a_set = true;
  // These values are exact in binary and fit four decimals, so they compare equal after the round
  // trip.
  camera_marks().mark_a = {1.5f, -2, 3, 4, 5, 6.25f};
  camera_marks().glide_seconds = 0.25f;
  write_camera_marks();
  EXPECT_EQ(read_text_file(marks_file()),
            "# The model viewer's camera marks ([ and ]) and glide length (- and =).\nseconds 0.25\n"
            "a 1.5000 -2.0000 3.0000 4.0000 5.0000 6.2500\n");
  camera_marks() = CameraMarks{};
  read_camera_marks();
  EXPECT_TRUE(camera_marks().a_set);
  EXPECT_FALSE(camera_marks().b_set);
  EXPECT_EQ(camera_marks().mark_a[5], 6.25f);
  EXPECT_EQ(camera_marks().glide_seconds, 0.25f);
}

}  // namespace
}  // namespace talvok
