// The demo fighters' face sheets as the model viewer reads them from their sets: plain, open
// and shut eyes and mouths, the plain ones in the band's colour alone, no two fighters' sheets
// alike, and each fighter's model carrying every sheet it can be shown with.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "face_sheets.h"
#include "models.h"
#include "talvok/viewer/faces.h"

namespace talvok::demo {
namespace {

using kelprun::u32;
using kelprun::u8;

struct Look {
  u32 body, trim;
};

// The fighters' colours as the demo's build lists them ("body trim,body trim,...").
std::vector<Look> fighter_looks() {
  std::vector<Look> looks;
  std::stringstream list(DEMO_FIGHTER_COLOURS);
  for (std::string pair; std::getline(list, pair, ',');) {
    std::stringstream words(pair);
    std::string body, trim;
    words >> body >> trim;
    looks.push_back({static_cast<u32>(std::stoul(body, nullptr, 16)), static_cast<u32>(std::stoul(trim, nullptr, 16))});
  }
  return looks;
}

std::vector<FaceSheet> read_back(const std::vector<FaceSheetPicture>& pictures, const char* prefix) {
  const std::vector<u8> set = face_sheet_set(pictures);
  return read_face_sheets(set, prefix);
}

// The colours the sheet's texels pick from its palette.
std::set<std::array<u8, 3>> colours_used(const FaceSheet& sheet) {
  std::set<std::array<u8, 3>> used;
  for (u8 pair : sheet.pixels) {
    for (u8 index : {static_cast<u8>(pair & 15), static_cast<u8>(pair >> 4)}) {
      const FaceColour& c = sheet.first_colours[index];
      used.insert({c.r, c.g, c.b});
    }
  }
  return used;
}

std::array<u8, 3> rgb(u32 colour) {
  return {static_cast<u8>(colour), static_cast<u8>(colour >> 8), static_cast<u8>(colour >> 16)};
}

TEST(DemoFaceSheets, EachFighterHasAPlainSheetAndTwoDrawnOnesOfEachKind) {
  const std::vector<Look> looks = fighter_looks();
  ASSERT_EQ(looks.size(), 4u);
  for (const Look& look : looks) {
    SCOPED_TRACE(look.body);
    struct Kind {
      std::vector<FaceSheetPicture> pictures;
      const char* prefix;
      u32 band;
    } kinds[] = {{eye_sheets(look.body, look.trim), "eye", look.body}, {mouth_sheets(look.trim, look.body), "mouth", look.trim}};
    for (const Kind& kind : kinds) {
      const std::vector<FaceSheet> sheets = read_back(kind.pictures, kind.prefix);
      ASSERT_EQ(sheets.size(), 3u) << kind.prefix;
      for (std::size_t n = 0; n < sheets.size(); ++n) {
        EXPECT_EQ(sheets[n].name, std::string(kind.prefix) + "0" + std::to_string(n));
        ASSERT_EQ(sheets[n].pixels.size(), std::size_t{kFaceSheetWidth * kFaceSheetHeight / 2});
        ASSERT_EQ(sheets[n].first_colours.size(), 16u);
        const auto used = colours_used(sheets[n]);
        // The plain sheet looks like the band; the drawn ones add their inks to it.
        EXPECT_EQ(used.size() == 1 && *used.begin() == rgb(kind.band), n == 0) << sheets[n].name;
        EXPECT_TRUE(used.contains(rgb(kind.band))) << sheets[n].name;
      }
    }
  }
}

TEST(DemoFaceSheets, NoTwoSheetsOfAnyFightersHoldTheSameBytes) {
  std::set<std::vector<u8>> seen;
  std::size_t sheets = 0;
  for (const Look& look : fighter_looks()) {
    for (const auto& [pictures, prefix] : {std::pair{eye_sheets(look.body, look.trim), "eye"},
                                           std::pair{mouth_sheets(look.trim, look.body), "mouth"}}) {
      for (const FaceSheet& sheet : read_back(pictures, prefix)) {
        seen.insert(sheet.pixels);
        ++sheets;
      }
    }
  }
  EXPECT_EQ(sheets, 24u);
  EXPECT_EQ(seen.size(), sheets);
}

TEST(DemoFaceSheets, TheFighterModelCarriesEverySheetWhole) {
  const Look look = fighter_looks()[1];
  const std::vector<u8> model = fighter_model(look.body, look.trim);
  for (const auto& pictures : {eye_sheets(look.body, look.trim), mouth_sheets(look.trim, look.body)}) {
    for (const FaceSheetPicture& picture : pictures) {
      EXPECT_NE(std::search(model.begin(), model.end(), picture.tim2.begin(), picture.tim2.end()), model.end())
          << picture.name;
    }
  }
}

}  // namespace
}  // namespace talvok::demo
