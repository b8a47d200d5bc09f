// The texts scene of ui2d_texts_program on the booted kernel with builder fonts: a line, the
// laid-out texts (wrap, clip, cull, limit and ellipsis, marquees after 0, 45 and 60 frames)
// and a scaled text, against the frame's golden picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_ui2d_texts_program_program.h"
#include "support/booted_run.h"
#include "support/temp_dir.h"
#include "talvok/font/font_service.h"
#include "ui2d_scene_run.h"

namespace {

namespace symbols = recompiled_game_ui2d_texts_program::symbols;
using ui2d_scene::kWidth;
using ui2d_scene::u32;

TEST(Ui2dTextsScene, TheTextRenderersMatchTheirGoldenPicture) {
  test_support::TempDir fonts;
  ui2d_scene::write_texts_fonts(fonts);
  const ui2d_scene::SceneRun run = ui2d_scene::run_scene(
      game_ui2d_texts_program_program(),
      {symbols::sym_scene_pack, symbols::sym_scene_pack_size, symbols::sym_scene_frame_buffer}, std::string(16, '\0'),
      [&](kelprun::Runtime& runtime) {
        talvok::set_font_dir(fonts.path());
        talvok::start_font_service(runtime);
      });
  ASSERT_EQ(run.stop, test_support::kAllThreadsEnded);
  ASSERT_GE(run.words.size(), 5u);
  EXPECT_EQ(run.words[0], 0u) << "FontTextureCreate gives its value back";
  EXPECT_EQ(run.words[1], 4u) << "i, A, B and H cached after the ellipsis";
  // The marquees' positions: still paused after 0 frames, a pixel on once the 45 frames'
  // pause is over, then one pixel a frame.
  EXPECT_EQ(std::vector<u32>(run.words.begin() + 2, run.words.begin() + 5), (std::vector<u32>{0, 1, 16}));
  ASSERT_EQ(run.rgba.size(), kWidth * ui2d_scene::kHeight);
  EXPECT_EQ(ui2d_scene::golden_difference(run, "texts_scene.png"), "");
}

}  // namespace
