// The Replays card's makers on a test-made title set and character-select pack: the turned
// background, the art cut into a 256 x 256 frame, every message, the kept keys and the
// recognition of the made pictures among decoded textures.
#include "talvok/replay_menu/replay_card_pictures.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "support/menu_disc.h"
#include "support/temp_dir.h"
#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/disc/fpk.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/replay_menu/picture_entry.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u8;
using asset_writer::TtdEntry;

// Index 0 is clear, index 1 half clear, every other colour opaque.
std::vector<u32> card_palette() {
  std::vector<u32> palette(256);
  // The mask keeps the colour product out of the alpha byte, since from index 85 on it needs more
  // than 24 bits. Entry 2 comes out as 0x80060A0E; an alpha of 0x80 is full opacity in this
  // format.
  for (u32 i = 0; i < 256; ++i) palette[i] = (i == 0 ? 0u : i == 1 ? 0x40000000u : 0x80000000u) | (i * 0x030507u & 0xFFFFFF);
  return palette;
}

std::vector<u8> picture(int width, int height, const std::vector<u32>& palette, u8 (*index)(int x, int y)) {
  std::vector<u8> indices(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) indices[static_cast<std::size_t>(y) * width + x] = index(x, y);
  }
  return test_support::indexed_tim2(width, height, palette, indices);
}

// Gives 2 to 255, so the art never uses the clear index 0 or the half clear index 1, and an
// expected 0 can only be filler around the art.
u8 art_index(int x, int y) { return static_cast<u8>((x * 3 + y * 5) % 254 + 2); }
// Gives 1 to 200 and never 0, so a frame pixel left behind in a made picture can't pass for the
// filler 0.
u8 frame_index(int x, int y) { return static_cast<u8>((x + y) % 200 + 1); }

std::vector<u8> four_bit_picture() {
  asset_writer::Tim2Picture p;
  p.image_type = 4;
  p.width = 4;
  p.height = 2;
  p.levels = {std::vector<u8>(4, 0x21)};
  p.palette_type = 3;
  p.colours = 16;
  p.palette.assign(64, 0x80);
  return asset_writer::write_tim2({p});
}

class ReplayCardPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The UI state, the keys and the open disc outlive a test, so they are put back at both ends;
    // otherwise a look or a key from one test would change the next one's result.
    replay_ui_state() = ReplayUiState{};
    replay_card_keys() = {};
    close_disc_image();
    title_set_ = asset_writer::write_ttd({{"menu_bg_09", picture(8, 4, card_palette(), frame_index)},
                                          {"menu_bg_04", four_bit_picture()},
                                          {"menu_chr01", picture(256, 256, card_palette(), frame_index)},
                                          {"menu_chr02", picture(128, 256, card_palette(), frame_index)}});
  }
  void TearDown() override {
    replay_ui_state() = ReplayUiState{};
    replay_card_keys() = {};
    close_disc_image();
  }
  CardLook& look() { return replay_ui_state().card.look; }
  // A disc whose character-select pack holds `pictures` in "2d/chrsel/0000.ttd".
  void use_art(const std::vector<TtdEntry>& pictures) {
    // Each call writes the same disc.iso again, so the image opened from the earlier one is closed
    // first, or the makers could go on reading the old art.
    close_disc_image();
    const std::vector<u8> set = asset_writer::write_ttd(pictures);
    disc_writer::GameDiscSpec spec;
    spec.extra_files.emplace_back("PSP_GAME/USRDIR/data/fpack/2d/chrsel/0000.fpk",
                                  disc_writer::write_fpk({{"2d/chrsel/0000.ttd", std::string(set.begin(), set.end()), true}}));
    runtime_.set_disc_image_path(dir_.write_file("disc.iso", disc_writer::build_game_disc(spec)));
  }
  // The maker's place in the list, 1, is also the place of its key in replay_card_keys().
  bool make_art(std::vector<u8>& out, std::string& message) {
    return replay_card_pictures(runtime_)[1].make(title_set_, out, message);
  }

  test_support::TempDir dir_;
  kelprun::Runtime runtime_{0x2000000};
  std::vector<u8> title_set_;
};

TEST_F(ReplayCardPicturesTest, TheListNamesThreePicturesOfTheTitleSetInOrder) {
  const std::vector<AppendedPicture> pictures = replay_card_pictures(runtime_);
  ASSERT_EQ(pictures.size(), 3u);
  const char* names[] = {"menu_bg_10", "menu_chr10", "menu_mode_10"};
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(pictures[i].pack, "fpack/2d/title/0000.fpk");
    EXPECT_EQ(pictures[i].entry, "2d/title/1000.ttd");
    EXPECT_EQ(pictures[i].picture, names[i]);
  }
}

TEST_F(ReplayCardPicturesTest, TheBackgroundIsTheNamedPictureRenamedWithItsPaletteTurned) {
  std::vector<u8> source;
  ASSERT_TRUE(picture_bytes(title_set_, "menu_bg_09", source));
  for (double hue : {-40.0, 75.0}) {
    look().background_hue = hue;
    std::vector<u8> out;
    std::string message;
    ASSERT_TRUE(replay_card_pictures(runtime_)[0].make(title_set_, out, message)) << message;
    PictureEntryInfo info;
    ASSERT_TRUE(check_picture_entry(out, info));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 16)), "menu_bg_10");
    std::vector<u8> expected = source;
    set_picture_name(expected, "menu_bg_10");
    // The expected bytes come from rotate_palette_hue() itself, so this checks that the maker
    // applies the name and the turn and changes no other byte, not what the turn does to a colour.
    // Both hues start from the untouched source, so turns must not add up.
    rotate_palette_hue(expected, info, hue);
    EXPECT_EQ(out, expected) << hue;
    EXPECT_EQ(replay_card_keys()[0].width, 8);
    EXPECT_EQ(replay_card_keys()[0].height, 4);
  }
}

TEST_F(ReplayCardPicturesTest, AMissingOrFourBitBackgroundFailsWithItsMessageAndNoKey) {
  // The first name is in the set but with 16 colours, the second is not there at all; both give
  // the same message.
  for (const char* name : {"menu_bg_04", "menu_bg_77"}) {
    look().background = name;
    std::vector<u8> out;
    std::string message;
    EXPECT_FALSE(replay_card_pictures(runtime_)[0].make(title_set_, out, message));
    EXPECT_EQ(message, std::string("no picture ") + name + " of 256 colours");
    EXPECT_EQ(replay_card_keys()[0].key, 0u);
    EXPECT_EQ(replay_card_keys()[0].width, 0);
  }
}

TEST_F(ReplayCardPicturesTest, TheArtIsCutAndPlacedAtTheFramesBottom) {
  struct Case {
    const char* what;
    int art_width, art_height;
    i32 x, y, width, height;
    int column, first_row, n, m;
  };
  // The expected column is (208 - n) / 2 in whole numbers and the first row 256 - m, where n x m
  // is what is left of the cut: 200 columns start at 4, 207 at 0. Past the right edge, x 250 in
  // art 300 wide leaves 50 of the 170 columns, set at 79. Art 300 tall keeps its top 256 rows. A
  // cut with no columns gives a picture of filler alone, which still counts as made.
  const Case cases[] = {
      {"the default look", 340, 480, 170, 240, 170, 240, 19, 16, 170, 240},
      {"200 wide", 400, 300, 0, 0, 200, 100, 4, 156, 200, 100},
      {"207 wide", 400, 300, 0, 0, 207, 100, 0, 156, 207, 100},
      {"300 tall", 100, 300, 0, 0, 100, 300, 54, 0, 100, 256},
      {"past the right edge", 300, 100, 250, 10, 170, 50, 79, 206, 50, 50},
      {"origin past both edges", 100, 100, 500, -20, 50, 40, 79, 216, 0, 40},
      {"no width", 100, 100, 0, 0, 0, 40, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The 4-bit picture comes first, so a maker that took the first entry instead of looking for
    // cha01 would fail.
    use_art({{"cha00", four_bit_picture()}, {"cha01", picture(c.art_width, c.art_height, card_palette(), art_index)}});
    look().art_x = c.x;
    look().art_y = c.y;
    look().art_width = c.width;
    look().art_height = c.height;
    std::vector<u8> out;
    std::string message;
    ASSERT_TRUE(make_art(out, message)) << c.what << ": " << message;
    PictureEntryInfo info;
    ASSERT_TRUE(check_picture_entry(out, info)) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 16)), "menu_chr10") << c.what;
    // The cut's origin is held inside the art: x 500 in art 100 wide becomes 100, and y -20
    // becomes 0.
    const i32 x0 = std::clamp(c.x, 0, c.art_width), y0 = std::clamp(c.y, 0, c.art_height);
    // Mismatches are counted and checked once, as an expectation for each pixel could print 65536
    // failures for one case.
    int wrong = 0;
    for (int row = 0; row < 256; ++row) {
      for (int col = 0; col < 256; ++col) {
        const bool inside = c.n > 0 && row >= c.first_row && row < c.first_row + c.m && col >= c.column && col < c.column + c.n;
        const u8 expected = inside ? art_index(x0 + col - c.column, y0 + row - c.first_row) : 0;
        wrong += out[info.pixel_offset + static_cast<std::size_t>(row) * 256 + col] != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

TEST_F(ReplayCardPicturesTest, TheArtTakesTheArtsPaletteAndItsFirstClearColour) {
  std::vector<u32> palette = card_palette();
  // Index 0 is made opaque, so the filler must be looked up in the palette and can't be a fixed 0.
  // Of the clear 9 and 17 the lower index wins. The decoder's swap trades the places of these two,
  // so a search in stored order, turned back into an index, would find 17.
  palette[0] = 0x80FFFFFF;
  palette[9] = 0x00123456;
  palette[17] = 0x00654321;
  use_art({{"cha01", picture(340, 480, palette, art_index)}});
  std::vector<u8> out;
  std::string message;
  ASSERT_TRUE(make_art(out, message)) << message;
  PictureEntryInfo info;
  ASSERT_TRUE(check_picture_entry(out, info));
  EXPECT_EQ(out[info.pixel_offset], 9);
  std::vector<u8> art;
  // The same picture is built again to get at its palette. The two entries differ in size, so
  // their palettes start at different offsets, and only the bytes from there on are compared.
  ASSERT_TRUE(picture_bytes(asset_writer::write_ttd({{"cha01", picture(340, 480, palette, art_index)}}), "cha01", art));
  PictureEntryInfo art_info;
  ASSERT_TRUE(check_picture_entry(art, art_info));
  EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(info.palette_offset), out.end(),
                         art.begin() + static_cast<std::ptrdiff_t>(art_info.palette_offset)));
}

TEST_F(ReplayCardPicturesTest, TheArtsFailuresGiveTheirMessages) {
  std::vector<u32> without_clear = card_palette();
  // Index 1 keeps its alpha of 0x40, so this also shows that a half clear colour does not count as
  // clear.
  without_clear[0] = 0x80000000;
  const std::vector<u8> frame = picture(256, 256, card_palette(), frame_index);
  struct Case {
    const char* what;
    std::vector<TtdEntry> art;
    TtdEntry title;
    std::string message;
  };
  // Each case keeps the other input good, so the message can only come from the one named. 256 x
  // 255 is a single row short of the size a frame needs.
  const Case cases[] = {
      {"a frame not 256 square", {{"cha01", picture(340, 480, card_palette(), art_index)}},
       {"menu_chr01", picture(256, 255, card_palette(), frame_index)}, "no menu_chr01 to make it like"},
      {"no frame", {{"cha01", picture(340, 480, card_palette(), art_index)}}, {"menu_chr02", frame},
       "no menu_chr01 to make it like"},
      {"a 4-bit frame", {{"cha01", picture(340, 480, card_palette(), art_index)}}, {"menu_chr01", four_bit_picture()},
       "no menu_chr01 to make it like"},
      {"no art picture", {{"cha02", picture(4, 4, card_palette(), art_index)}}, {"menu_chr01", frame},
       "2d/chrsel/0000.ttd has no picture cha01 of 256 colours"},
      {"a 4-bit art picture", {{"cha01", four_bit_picture()}}, {"menu_chr01", frame},
       "2d/chrsel/0000.ttd has no picture cha01 of 256 colours"},
      {"no clear colour", {{"cha01", picture(340, 480, without_clear, art_index)}}, {"menu_chr01", frame},
       "cha01 has no clear colour"},
  };
  for (const Case& c : cases) {
    use_art(c.art);
    std::vector<u8> out;
    std::string message;
    EXPECT_FALSE(replay_card_pictures(runtime_)[1].make(asset_writer::write_ttd({c.title}), out, message)) << c.what;
    EXPECT_EQ(message, c.message) << c.what;
    EXPECT_EQ(replay_card_keys()[1].key, 0u) << c.what;
  }
  // No disc built here holds this pack, and title_set_ has a good frame, so the failure is the
  // pack's. Only the presence of a message is checked, not its wording.
  look().art_pack = "fpack/2d/chrsel/9999.fpk";
  std::vector<u8> out;
  std::string message;
  EXPECT_FALSE(make_art(out, message));
  EXPECT_FALSE(message.empty());
}

// The texture decoder's reading of an 8-bit picture, written out apart from the maker's.
std::vector<u32> decoded(const std::vector<u8>& entry, const PictureEntryInfo& info) {
  std::vector<u32> pixels;
  for (std::size_t i = 0; i < static_cast<std::size_t>(info.width) * info.height; ++i) {
    const u8 index = entry[info.pixel_offset + i];
    // Bits 3 and 4 of the index change places, because the palette is stored with entries 8 to 15
    // and 16 to 23 of each 32 exchanged: 9 is read at 17 and 17 at 9, while 2 stays at 2.
    const int position = ((index >> 1) & 8) | ((index & 8) << 1) | (index & 0xE7);
    const u8* c = entry.data() + info.palette_offset + position * 4;
    // 128 is full opacity in the file: 0x80 gives 255 and 0x40 gives 127. Values above 128 are
    // capped, or they would need more than 8 bits.
    const u32 alpha = std::min(255u, (c[3] * 255u) >> 7);
    pixels.push_back(c[0] | (c[1] << 8) | (c[2] << 16) | (alpha << 24));
  }
  return pixels;
}

TEST_F(ReplayCardPicturesTest, AMadePictureIsRecognisedAloneOrAsTheLeftOfATextureUpToTwiceItsSize) {
  std::vector<u8> out;
  std::string message;
  ASSERT_TRUE(replay_card_pictures(runtime_)[0].make(title_set_, out, message));
  PictureEntryInfo info;
  ASSERT_TRUE(check_picture_entry(out, info));
  const std::vector<u32> card = decoded(out, info);
  ASSERT_EQ(card.size(), 32u);
  EXPECT_NE(replay_card_keys()[0].key, 0u);

  const auto texture = [&](int width, int height) {
    // Opaque green fills what the card does not cover, so a match has to ignore the pixels to the
    // right of and below the card.
    std::vector<u32> pixels(static_cast<std::size_t>(width) * height, 0xFF00FF00);
    for (int y = 0; y < 4; ++y) std::copy_n(card.begin() + y * 8, 8, pixels.begin() + y * width);
    return pixels;
  };
  struct Case {
    int width, height;
    bool recognised;
  };
  // The card is 8 x 4, so 16 x 8 is the largest texture that may hold it; the refused sizes are
  // one past that limit or one short of the card.
  const Case cases[] = {{8, 4, true}, {16, 4, true}, {16, 8, true}, {17, 4, false},
                        {8, 9, false}, {7, 4, false}, {8, 3, false}};
  for (const Case& c : cases) {
    // Sizes below the card's get blank pixels, since texture() copies 4 rows of 8 and would write
    // past the end.
    std::vector<u32> pixels = c.width >= 8 && c.height >= 4 ? texture(c.width, c.height)
                                                            : std::vector<u32>(static_cast<std::size_t>(c.width) * c.height);
    EXPECT_EQ(is_replay_card_picture(pixels, c.width, c.height), c.recognised) << c.width << "x" << c.height;
  }
  std::vector<u32> changed = texture(16, 4);
  changed[3] ^= 1;
  EXPECT_FALSE(is_replay_card_picture(changed, 16, 4));
  replay_card_keys() = {};
  EXPECT_FALSE(is_replay_card_picture(card, 8, 4));
}

TEST_F(ReplayCardPicturesTest, KeysWidenAlphaOnlyWhenNoneIsAboveOpaque) {
  std::vector<u8> entry;
  ASSERT_TRUE(picture_bytes(title_set_, "menu_bg_09", entry));
  PictureEntryInfo info;
  ASSERT_TRUE(check_picture_entry(entry, info));
  // This palette's alphas are 0, 0x40 and 0x80, so the key is taken over the widened pixels, the
  // ones decoded() gives.
  replay_card_logged(2, entry);
  EXPECT_TRUE(is_replay_card_picture(decoded(entry, info), 8, 4));

  // No pixel uses entry 255, as the 8 x 4 picture's indices end at 11. The choice is thus made on
  // the whole palette and not on the colours in use.
  entry[info.palette_offset + 255 * 4 + 3] = 200;  // one alpha past 128: the stored alphas stand
  replay_card_logged(2, entry);
  std::vector<u32> stored;
  for (std::size_t i = 0; i < 32; ++i) {
    const u8 index = entry[info.pixel_offset + i];
    const u8* c = entry.data() + info.palette_offset + csm1_position(index) * 4;
    stored.push_back(c[0] | (c[1] << 8) | (c[2] << 16) | (static_cast<u32>(c[3]) << 24));
  }
  EXPECT_TRUE(is_replay_card_picture(stored, 8, 4));
  // The second logging replaced the key in place 2, so the widened reading that matched before no
  // longer does.
  EXPECT_FALSE(is_replay_card_picture(decoded(entry, info), 8, 4));

  replay_card_logged(3, entry);
  entry[80] = 'X';
  // With byte 80 changed the entry is refused, and place 1, empty since SetUp(), stays without a
  // key.
  replay_card_logged(1, entry);
  EXPECT_EQ(replay_card_keys()[1].key, 0u);
}

}  // namespace
}  // namespace talvok
