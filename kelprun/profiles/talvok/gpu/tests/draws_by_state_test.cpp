/*
 * Checks the accounting that groups draws by their state: the pixel area of one record, the text
 * that describes a state, and the table of totals with its report. The text is the table's key, so
 * two draws add up exactly when their texts are equal. note_draws_by_state gets the whole growing
 * draw list and the index of the draw's first record, and counts from there to the end; it
 * therefore has to be called after a draw's records are appended and before those of the next.
 */
#include "talvok/gpu/draws_by_state.h"

#include <gtest/gtest.h>

#include "shared/ge_commands.h"

namespace talvok {
namespace {

using Registers = std::array<u32, 256>;

DrawRecord rectangle(float x0, float y0, float x1, float y1) {
  DrawRecord r;
  r.rectangle = 1;
  r.vertices[0].x = x0;
  r.vertices[0].y = y0;
  r.vertices[1].x = x1;
  r.vertices[1].y = y1;
  return r;
}

// The rectangle field keeps its default, which makes this a triangle record and all three vertices
// count.
DrawRecord triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
  DrawRecord r;
  r.vertices[0].x = x0;
  r.vertices[0].y = y0;
  r.vertices[1].x = x1;
  r.vertices[1].y = y1;
  r.vertices[2].x = x2;
  r.vertices[2].y = y2;
  return r;
}

// The right and bottom edges are inclusive, so this covers 480 by 272 pixels.
constexpr DrawScissor kScreen{0, 0, 479, 271};

TEST(DrawsByState, ARecordsAreaIsItsBoxClippedToTheScissorAtMostItsTriangle) {
  // The expected area is the smaller of the clipped box and the triangle's own area. The thin
  // triangle covers 400 * 200 / 2 = 40000, but its box clipped to 0..9 both ways is 10 * 10 = 100,
  // so 100 is taken. The scissor {10, 20, 19, 29} also holds 10 * 10 pixels because its edges are
  // inside.
  struct Case {
    const char* what;
    DrawRecord record;
    DrawScissor scissor;
    double area;
  } cases[] = {
      {"the whole screen", rectangle(0, 0, 480, 272), kScreen, 480.0 * 272},
      {"corners in the other order", rectangle(60, 40, 10, 20), kScreen, 50.0 * 20},
      {"the scissor's right and bottom edges are inside", rectangle(0, 0, 480, 272), {10, 20, 19, 29}, 100},
      {"beyond the scissor", rectangle(100, 100, 120, 120), {0, 0, 99, 99}, 0},
      {"a triangle: half its box", triangle(0, 0, 10, 0, 0, 10), kScreen, 50},
      {"a thin triangle's box is clipped below its area", triangle(0, 0, 400, 0, 0, 200), {0, 0, 9, 9}, 100},
      {"a degenerate triangle", triangle(0, 0, 10, 10, 20, 20), kScreen, 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(record_area(c.record, c.scissor), c.area) << c.what;
}

// The values differ from each other so that a swapped field shows in the text. The reference 0x10
// is printed in decimal, as 16.
DrawState sprite_state() {
  DrawState s;
  s.scissor = kScreen;
  s.flags.textured = 1;
  s.flags.blend = 1;
  s.flags.alpha_test = 1;
  s.tests.alpha_function = 4;
  s.tests.alpha_reference = 0x10;
  s.tests.blend_source = 2;
  s.tests.blend_destination = 3;
  s.texture.bilinear = 1;
  return s;
}

Registers sprite_registers() {
  Registers r{};
  // The size is held as powers of two, width in the low byte and height in the next: 1 << 6 = 64
  // by 1 << 5 = 32.
  r[GE_CMD_TEXTURE_SIZE0] = 6 | 5 << 8;
  // The low bits give the function number, and bit 8 shows as "+a" in the text.
  r[GE_CMD_TEXTURE_FUNCTION] = 3 | 1 << 8;
  return r;
}

TEST(DrawsByState, TheStateTextNamesKindTextureTestsBlendAndShading) {
  EXPECT_EQ(draw_state_text(sprite_state(), sprite_registers()),
            "2D draw tex 64x32 func 3+a bilinear | alpha test on f4 ref 16 | depth off | blend on 0/2/3 | gouraud");
  // This state is not textured, so its size reads 0x0 although the registers still describe 64x32.
  // The function is printed from the registers all the same.
  DrawState plain;
  plain.flags.perspective = 1;
  plain.flags.depth_test = 1;
  plain.flags.depth_write = 1;
  plain.flags.flat = 1;
  EXPECT_EQ(draw_state_text(plain, sprite_registers()),
            "3D draw tex 0x0 func 3+a nearest | alpha test off f0 ref 0 | depth test+write | blend off 0/0/0 | flat");
}

TEST(DrawsByState, DrawsOfOneStateAddUpAndTheReportListsTheLargestAreaFirst) {
  DrawsByState table;
  DrawList draws;
  draws.append(rectangle(0, 0, 480, 136));  // drawn before: not this draw's
  draws.append(triangle(0, 0, 10, 0, 0, 10));
  draws.append(triangle(10, 0, 10, 10, 0, 10));
  const Registers r = sprite_registers();
  // Start index 1 leaves out the first rectangle. The two triangles add 50 each.
  note_draws_by_state(table, sprite_state(), r, draws, 1);
  draws.append(rectangle(0, 0, 20, 10));
  // The same state again, from record 3 on: 20 * 10 = 200 more, which makes 300 pixels in 2 draws
  // and 3 primitives.
  note_draws_by_state(table, sprite_state(), r, draws, 3);
  DrawState clear;
  clear.flags.clear = 1;
  clear.scissor = kScreen;
  draws.append(rectangle(0, 0, 480, 272));
  note_draws_by_state(table, clear, r, draws, 4);
  ASSERT_EQ(table.size(), 2u);
  const StateDraws& sprites = table.at(draw_state_text(sprite_state(), r));
  EXPECT_EQ(sprites.draws, 2u);
  EXPECT_EQ(sprites.primitives, 3u);
  EXPECT_DOUBLE_EQ(sprites.area, 300);
  // A screen is 480 * 272 = 130560 pixels. The sprites' 300 are 0.002 of it and print as 0.00,
  // below the clear's 1.00 although they were noted first.
  EXPECT_EQ(draws_by_state_report(table, 7, 1),
            "[gpu] frame 7 draws by state, largest area first:\n"
            "[gpu]      1.00 screens      1 draws      1 primitives  " + draw_state_text(clear, r) + "\n"
            "[gpu]      0.00 screens      2 draws      3 primitives  " + draw_state_text(sprite_state(), r) + "\n");
  // At render scale 2 a screen has four times the pixels.
  EXPECT_NE(draws_by_state_report(table, 7, 2).find("[gpu]      0.25 screens      1 draws"), std::string::npos);
  // An empty table still gives the heading line.
  EXPECT_EQ(draws_by_state_report({}, 3, 1), "[gpu] frame 3 draws by state, largest area first:\n");
}

}  // namespace
}  // namespace talvok
