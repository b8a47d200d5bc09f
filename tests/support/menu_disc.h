#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "talvok/disc_writer/game_disc.h"

// The game's menu pictures made up for tests: TIM2 pictures of our own drawing in .ttd sets,
// in the title pack of a disc image.
namespace test_support {

// An 8-bit indexed TIM2 picture: `indices` (width x height) into `palette` (0xAARRGGBB, up to
// 256 colours). The palette is stored with 256 32-bit entries in the arrangement 256-colour
// TIM2 palettes use.
std::vector<std::uint8_t> indexed_tim2(int width, int height, const std::vector<std::uint32_t>& palette,
                                       const std::vector<std::uint8_t>& indices);

// The setup screen's three title pictures: "menu_bg_04" (480 x 272, hills under a banded sky),
// "menu_chr04" (150 x 210, a figure with soft edges on transparency) and "menu_window"
// (190 x 200, a framed window sheet).
std::vector<std::uint8_t> setup_background_tim2();
std::vector<std::uint8_t> setup_character_tim2();
std::vector<std::uint8_t> setup_window_tim2();

// The host menus' other pictures, each drawn so its regions show: "obi_1" (480 x 64, the top
// and bottom bars), "system_btn" (40 x 310, the button glyph cells), "com_window" (380 x 100),
// "tag_sel_01" (390 x 40, the tag frame), "cha_sel_window" (240 x 130, the notes window),
// "menu_mode_01" (480 x 210, the two arrows at its top right and the selection bar below) and
// "menu_butterfly" (64 x 64).
std::vector<std::uint8_t> menu_bar_tim2();
std::vector<std::uint8_t> button_sheet_tim2();
std::vector<std::uint8_t> common_window_tim2();
std::vector<std::uint8_t> tag_frame_tim2();
std::vector<std::uint8_t> notes_window_tim2();
std::vector<std::uint8_t> menu_mode_tim2();
std::vector<std::uint8_t> butterfly_tim2();

// The select screen's two sheets: "cha_sel_01" (200 x 100, eight 50 x 50 faces in two rows of
// four, each its own colour with a ring) and "cha_sel_02" (128 x 64, eight 60 x 14 name plates
// in four rows of two).
std::vector<std::uint8_t> face_sheet_tim2();
std::vector<std::uint8_t> plate_sheet_tim2();

// One slot record of the select screen's data.
struct SelectSlot {
  std::uint32_t number = 0;  // the character number; 0 empty
  std::int32_t icon_x = 0, icon_y = 0;
  std::int32_t plate_x = 0, plate_y = 0, plate_w = 0, plate_h = 0;
};
// The test disc's slots: characters 1-8 on the eight faces and plates, then an empty slot, a
// character number 92 and character 1 again (on other cells).
std::vector<SelectSlot> select_slots();
// The select screen's data ("2d/chrsel/0000.seq"): `size` bytes, the slots from 976,496.
std::vector<std::uint8_t> select_screen_data(const std::vector<SelectSlot>& slots, std::size_t size = 979772);

// The title pack ("2d/title/1000.ttd" holding the three pictures and a decoy before them).
std::string title_pack();

// A disc of the game (GameDiscSpec's defaults plus `spec`) with the title pack added.
std::string disc_with_title_pack(talvok::disc_writer::GameDiscSpec spec = {});

// A disc of the game with every menu picture the host's pages draw, each in its pack: the
// title pack with the backgrounds and figures "menu_bg_03" to "menu_bg_09" and "menu_chr03" to
// "menu_chr09" (the setup screen's two pictures), "menu_window", "menu_mode_01" and
// "menu_butterfly"; the font pack's "2d/cmn/1000.ttd" with "system_btn", "obi_1" and
// "com_window"; the select pack's "2d/chrsel/0001.ttd" with "tag_sel_01", "cha_sel_window" and
// the two sheets; the common pack's "2d/chrsel/0000.seq" of select_slots().
std::string disc_with_menu_packs(talvok::disc_writer::GameDiscSpec spec = {});

inline constexpr const char* kTitlePackPath = "PSP_GAME/USRDIR/data/fpack/2d/title/0000.fpk";
inline constexpr const char* kFontPackPath = "PSP_GAME/USRDIR/data/fpack/2d/font/0000.fpk";
inline constexpr const char* kCommonPackPath = "PSP_GAME/USRDIR/data/fpack/cmn/1000.fpk";
inline constexpr const char* kSelectPackPath = "PSP_GAME/USRDIR/data/fpack/2d/chrsel/0100.fpk";

}  // namespace test_support
