// The chooser's picture compared pixel for pixel with a golden a person has looked at.
#include "talvok/file_chooser/file_chooser_frame.h"

#include <gtest/gtest.h>

#include "support/golden_picture.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"

namespace talvok {
namespace {

TEST(FileChooserFrame, MatchesTheGolden) {
  reset_canvas_text();
  FileChooser chooser;
  chooser.folder = "/home/player/Games/PSP";
  // The hard cases for the text: a name with bytes that are not UTF-8 and one far too long for its
  // row. Both are within the page drawn from top 2.
  chooser.entries = {{"..", true}, {"backups", true}, {"dumps", true}, {"broken name \xFF\xFE.iso", false},
                     {std::string(200, 'n') + ".iso", false}};
  for (int i = 0; i < 30; ++i) chooser.entries.push_back({"Quorrin 7 test image " + std::to_string(i) + ".iso", false});
  // Entry 6 is "Quorrin 7 test image 1.iso", drawn in row 4 and named by the message. The hover
  // row 7 below is another entry, so the selected and the lit look both appear, with Cancel lit as
  // well.
  chooser.selected = 6;
  chooser.top = 2;
  chooser.message = "Quorrin 7 test image 1.iso is not there any more";
  Canvas canvas;
  draw_file_chooser(canvas, chooser, 7, 1);
  std::vector<u32> frame;
  canvas_export(canvas, frame);
  // An empty string means that the picture matches.
  EXPECT_EQ(test_support::golden_difference(frame, 480, 272, TALVOK_CHOOSER_GOLDENS, TALVOK_CHOOSER_ACTUALS,
                                            "chooser.png",
                                            [](const std::filesystem::path& path, const std::vector<u8>& rgb, int w,
                                               int h) { return write_png_rgb(path, rgb, w, h); }),
            "");
  reset_canvas_text();
}

}  // namespace
}  // namespace talvok
