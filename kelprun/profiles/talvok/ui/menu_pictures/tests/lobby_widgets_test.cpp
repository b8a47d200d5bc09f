// The lobby's widgets probed on a black canvas: the ping bars by ping, the callout kept on the
// canvas with its point where asked, the badge's cut corners and width, the face and plate
// with their sheets, without them and with cells outside them.
#include "talvok/menu_pictures/lobby_widgets.h"

#include <gtest/gtest.h>

#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/menu_pictures/lobby_faces.h"

namespace talvok {
namespace {

constexpr u32 kBlack = 0xFF000000;
constexpr u32 kUnlit = 0xFF707070;  // 0x70FFFFFF over black

u32 at(const Canvas& canvas, int x, int y) { return canvas.pixels[static_cast<std::size_t>(y) * 480 + x]; }

MenuPicture solid(int w, int h, u32 colour) {
  MenuPicture picture;
  picture.width = w;
  picture.height = h;
  picture.pixels.assign(static_cast<std::size_t>(w) * h, colour);
  return picture;
}

class LobbyWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_canvas_text();
    use_canvas_pgf_font(&font_);
    reset_lobby_faces();
    lobby_face_set().done = true;
  }
  void TearDown() override {
    reset_lobby_faces();
    reset_canvas_text();
  }
  static PgfFont font() {
    const std::string file = test_support::build_pgf(test_support::menu_page_pgf_spec());
    PgfFont f;
    EXPECT_TRUE(parse_pgf(f, {reinterpret_cast<const u8*>(file.data()), file.size()}));
    return f;
  }
  PgfFont font_ = font();
};

TEST_F(LobbyWidgetsTest, PingBarsLightByPing) {
  struct Case {
    int ping;
    int lit;
    u32 colour;
  };
  const Case cases[] = {{59, 4, 0xFF60E070}, {0, 4, 0xFF60E070}, {60, 3, 0xFF60E070},
                        {120, 2, 0xFFF0C040}, {200, 1, 0xFFF06050}, {-1, 0, 0}};
  for (const Case& c : cases) {
    Canvas canvas;
    draw_ping_bars(canvas, 100, 50, c.ping);
    for (int i = 0; i < 4; ++i) {
      const u32 want = i < c.lit ? c.colour : kUnlit;
      const int x = 100 + 4 * i;
      EXPECT_EQ(at(canvas, x, 58), want) << c.ping << " bar " << i;          // bottoms aligned at y + 8
      EXPECT_EQ(at(canvas, x + 2, 56 - 2 * i), want) << c.ping << " bar " << i;  // top y + 6 - 2i
      EXPECT_EQ(at(canvas, x, 55 - 2 * i), kBlack) << c.ping << " bar " << i;
      EXPECT_EQ(at(canvas, x + 3, 58), kBlack) << c.ping << " gap " << i;
    }
    EXPECT_EQ(at(canvas, 100, 59), kBlack);
  }
}

TEST_F(LobbyWidgetsTest, ACalloutAtTheLeftEdgeKeepsItsBoxOnTheCanvasAndItsPointWhereAsked) {
  Canvas canvas;
  draw_callout(canvas, 2, 100, "Hi");
  const int t = 77;
  EXPECT_EQ(at(canvas, 4, t), 0xFFC8A040);  // the box at x = 4
  EXPECT_EQ(at(canvas, 3, t), kBlack);
  EXPECT_EQ(at(canvas, 4, t + 17), 0xFFC8A040);
  // The point's last row (py - 1) covers px - 1 and px only; its first (py - 5) up to px + 4.
  EXPECT_NE(at(canvas, 1, 99), kBlack);
  EXPECT_NE(at(canvas, 2, 99), kBlack);
  EXPECT_EQ(at(canvas, 3, 99), kBlack);
  EXPECT_NE(at(canvas, 6, 95), kBlack);
  EXPECT_EQ(at(canvas, 7, 95), kBlack);
  Canvas right;
  draw_callout(right, 478, 100, "Hi");
  const int w = static_cast<int>(static_cast<float>(text_width("Hi")) * 0.8f + 0.5f) + 16;
  EXPECT_EQ(at(right, 475, t), 0xFFC8A040);  // the box ends at 476
  EXPECT_EQ(at(right, 476 - w, t), 0xFFC8A040);
  EXPECT_EQ(at(right, 475 - w, t), kBlack);
}

TEST_F(LobbyWidgetsTest, ABadgeHasCutCornersAndReturnsItsWidth) {
  Canvas canvas;
  const int w = draw_badge(canvas, 10, 20, "RANKED", 0xFFC8A040, 0xFF201808, 0.5f);
  EXPECT_EQ(w, static_cast<int>(static_cast<float>(text_width("RANKED")) * 0.5f + 0.5f) + 10);
  EXPECT_EQ(at(canvas, 10, 20), kBlack);  // the corner
  EXPECT_EQ(at(canvas, 11, 20), 0xFFC8A040);
  EXPECT_EQ(at(canvas, 10, 21), 0xFFC8A040);
  EXPECT_EQ(at(canvas, 10 + w - 1, 20), kBlack);
  EXPECT_EQ(at(canvas, 10 + w - 1, 21), 0xFFC8A040);
  EXPECT_EQ(at(canvas, 10 + w, 21), kBlack);
  // The rank badge: the ladder colour, "UNRANKED" for no rank; the mode badge by exact mode.
  Canvas ranks;
  draw_rank_badge(ranks, 0, 0, "LIEUTENANT", 0.5f);
  draw_rank_badge(ranks, 0, 40, "", 0.5f);
  draw_mode_badge(ranks, 0, 80, "ranked", 0.5f);
  EXPECT_EQ(at(ranks, 1, 0), 0xFF7A4FB5);
  EXPECT_EQ(at(ranks, 1, 40), 0xFF4A5462);
  EXPECT_EQ(at(ranks, 1, 80), 0xFF3088D0);  // "CASUAL"
  EXPECT_EQ(draw_rank_badge(ranks, 0, 0, "", 0.5f), draw_badge(ranks, 0, 0, "UNRANKED", 0, 0, 0.5f));
}

TEST_F(LobbyWidgetsTest, FacesAndPlatesFromTheirSheetsElseTheFallBacks) {
  LobbyFaceSet& set = lobby_face_set();
  Canvas none;
  draw_face(none, "la0", 20, 20, 30);  // no faces at all: the dark square in its gold frame
  EXPECT_EQ(at(none, 19, 19), 0xFFC8A040);
  EXPECT_EQ(at(none, 20, 20), 0xFF203040);
  EXPECT_EQ(at(none, 49, 49), 0xFF203040);
  EXPECT_EQ(at(none, 50, 50), 0xFFC8A040);
  draw_face_plate(none, "la0", 100, 100);
  EXPECT_EQ(at(none, 98, 99), kBlack);

  set.icon_sheet = solid(100, 50, 0xFF11AA33);
  set.plate_sheet = solid(64, 16, 0xFF3355EE);
  set.faces = {{"la0", 0, 0, 0, 0, 60, 14},
               {"shn", 60, 0, 10, 10, 60, 14},                // face and plate outside their sheets
               {"zth", 50, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF}};  // a plate of disc words that overflow
  struct Case {
    const char* code;
    u32 face;
    bool plate;
  };
  const Case cases[] = {{"la0", 0xFF11AA33, true}, {"xyz", 0xFF11AA33, true},  // unknown: the first face
                        {"shn", 0xFF203040, false}, {"zth", 0xFF11AA33, false}};
  Canvas ground;
  canvas_fill_rect(ground, 0, 0, 1, 1, 0xB0F0ECE0);
  const u32 plate_ground = at(ground, 0, 0);
  for (const Case& c : cases) {
    Canvas canvas;
    draw_face(canvas, c.code, 20, 20, 50);
    draw_face(canvas, c.code, 100, 20, 16);
    draw_face_plate(canvas, c.code, 200, 100);
    EXPECT_EQ(at(canvas, 20, 20), c.face) << c.code;
    EXPECT_EQ(at(canvas, 69, 69), c.face) << c.code;
    EXPECT_EQ(at(canvas, 115, 35), c.face) << c.code;
    EXPECT_EQ(at(canvas, 200, 100), c.plate ? 0xFF3355EE : kBlack) << c.code;
    EXPECT_EQ(at(canvas, 198, 99), c.plate ? plate_ground : kBlack) << c.code;
  }
}

}  // namespace
}  // namespace talvok
