/*
 * Builds the states and draw lists that the native path's tests render. Most generated cases go
 * through TiledCase, which lays tiles over the 480 x 272 target, each with a shaded background and
 * a draw in the state under test. The clears and the sprite fill their lists directly, and
 * scene_case loads its list from a file. Draws refer to their state by its index in the case's
 * state list, so the index has to match the position at which the state was added.
 */
#include "native_cases.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "raster_fixture.h"
#include "support/draw_scene_file.h"

namespace talvok::native_test {

namespace {


using raster_test::rectangle;
using raster_test::textured_vertex;
using raster_test::triangle;
using raster_test::vertex;

// A 16 x 16 texture of varied colours and alphas, alive for the whole run: the renderer keys
// kept textures by their pixels' address.
const std::vector<u32>& tile_texture() {
  // Built once on first use and not changed afterwards, so every case shares the same texel
  // address.
  static const std::vector<u32> texels = [] {
    std::vector<u32> t(16 * 16);
    for (u32 y = 0; y < 16; ++y) {
      for (u32 x = 0; x < 16; ++x) {
        // Each channel stays within its own byte: at x = y = 15 the lowest two are 248, the third
        // is 0 and the top one is 15 + 240 = 255.
        t[y * 16 + x] = (x * 16 + 8) | ((y * 16 + 8) << 8) | (((x ^ y) * 16) << 16) | (((x + y) * 8 + 15) << 24);
      }
    }
    return t;
  }();
  return texels;
}


// Sets only the texture's flag, texels and size; wrapping, filtering and the texture function stay
// as the caller has them.
void textured(DrawState& s) {
  s.flags.textured = 1;
  s.texture.texels = tile_texture().data();
  s.texture.texture_width = s.texture.texture_height = 16;
}

// A case of tiles 40 x 34 pixels, 12 to a row: each tile a shaded background rectangle, then
// the draw that the tile tests.
class TiledCase {
 public:
  explicit TiledCase(std::string name) { c_.name = std::move(name); }

  // Adds a tile whose test draw uses `state`; `draw` appends its records for the tile's origin.
  void tile(const DrawState& state, const std::function<void(DrawList&, u32, float, float)>& draw) {
    // Twelve tiles of 40 fill the width of 480 and eight rows of 34 fill the height of 272, so 96
    // tiles fit on the target. Tile number 13, counted from 0, lands at x = 40, y = 34.
    const float x = static_cast<float>(tiles_ % 12) * 40, y = static_cast<float>(tiles_ / 12) * 34;
    ++tiles_;
    // Taken before the push, so it is the index the background's state is about to get; the tested
    // state below gets the one after it.
    const auto background = static_cast<u32>(c_.states.size());
    DrawState shade = plain_state();
    c_.states.push_back(shade);
    // Varies the background from tile to tile. The counter has already been raised, so the first
    // tile uses 37 and 91, and the seventh wraps to 259 - 256 = 3 for red.
    const float r = static_cast<float>((tiles_ * 37) % 256), g = static_cast<float>((tiles_ * 91) % 256);
    c_.draws.append(triangle(vertex(x, y, 0, r, g, 40, 0), vertex(x + 40, y, 0, 250, g, 200, 255),
                             vertex(x, y + 34, 0, r, 10, 120, 255), background));
    // The second half repeats the colours of the two corners it shares with the first, so the
    // shading runs on across the diagonal.
    c_.draws.append(triangle(vertex(x + 40, y, 0, 250, g, 200, 255), vertex(x + 40, y + 34, 0, 30, 220, 90, 128),
                             vertex(x, y + 34, 0, r, 10, 120, 255), background));
    const auto index = static_cast<u32>(c_.states.size());
    c_.states.push_back(state);
    // Appended after the background, so the tested draw meets varied colours and alphas already in
    // the target.
    draw(c_.draws, index, x, y);
  }
  const NativeCase& get() const { return c_; }

 private:
  NativeCase c_;
  int tiles_ = 0;
};

// A textured triangle and rectangle in the tile, coloured by their vertices.
void textured_shapes(DrawList& draws, u32 state, float x, float y) {
  // The triangle squeezes the 16 x 16 texture's edges over about 34 x 28 pixels, while the
  // rectangle below takes 16 x 14 texels over 16 x 14 pixels, one to one. The triangle's slanted
  // edge passes x = 22 at about y = 17.2, just above the rectangle's corner at (22, 18), so the
  // two do not overlap.
  DrawVertex a = textured_vertex(x + 3, y + 3, 0, 0), b = textured_vertex(x + 37, y + 5, 16, 0),
             c = textured_vertex(x + 5, y + 31, 0, 16);
  a.r = 200, a.g = 120, a.b = 40, a.a = 160;
  b.r = 90, b.g = 250, b.b = 10, b.a = 230;
  c.r = 30, c.g = 60, c.b = 240, c.a = 100;
  draws.append(triangle(a, b, c, state));
  DrawVertex p = textured_vertex(x + 22, y + 18, 0, 0), q = textured_vertex(x + 38, y + 32, 16, 14);
  p.r = q.r = 180, p.g = q.g = 200, p.b = q.b = 90, p.a = q.a = 140;
  draws.append(rectangle(p, q, state));
}

// A Gouraud triangle over the tile with alpha from 0 to 255 and depth across the range.
void gradient_triangle(DrawList& draws, u32 state, float x, float y) {
  draws.append(triangle(vertex(x + 2, y + 2, 0, 250, 40, 30, 0), vertex(x + 38, y + 4, 40000, 20, 240, 60, 255),
                        vertex(x + 6, y + 32, 65535, 40, 60, 250, 128), state));
}

}  // namespace

// The scissor's last column and row are included, hence 479 and 271 rather than 480 and 272.
DrawState plain_state() {
  DrawState s;
  s.scissor = {0, 0, 479, 271};
  return s;
}

// Five functions, with and without alpha and doubling, make 20 tiles.
NativeCase texture_function_case() {
  TiledCase c("texture functions x alpha x doubling");
  for (int function = 0; function <= 4; ++function) {
    for (int alpha = 0; alpha <= 1; ++alpha) {
      for (int twice = 0; twice <= 1; ++twice) {
        DrawState s = plain_state();
        textured(s);
        s.function.texture_function = function;
        s.function.texture_alpha = static_cast<u8>(alpha);
        s.function.colour_double = static_cast<u8>(twice);
        // Three clearly different channel values, so a mix-up of the environment colour's channels
        // would show.
        s.function.env_r = 30, s.function.env_g = 140, s.function.env_b = 250;
        c.tile(s, textured_shapes);
      }
    }
  }
  return c.get();
}

// Sixteen tiles, with either the alpha test or the depth test on but not both, so a wrong tile
// points to one function.
NativeCase tests_case() {
  TiledCase c("alpha and depth functions");
  for (int function = 0; function < 8; ++function) {
    DrawState s = plain_state();
    s.flags.alpha_test = 1;
    s.tests.alpha_function = function;
    // The gradient's alpha runs from 0 to 255, so a reference of 128 lies inside it, and the
    // ordered comparisons split the triangle.
    s.tests.alpha_reference = 128;
    s.tests.alpha_mask = 0xFF;
    c.tile(s, gradient_triangle);
  }
  for (int function = 0; function < 8; ++function) {
    DrawState s = plain_state();
    s.flags.depth_test = 1;
    s.flags.depth_write = 1;
    s.tests.depth_function = function;
    c.tile(s, gradient_triangle);
  }
  return c.get();
}

// The number of tiles is sources times destinations times equations. With the default seven
// destinations and five equations each source takes 35, so two sources make 70 of the 96 that fit.
NativeCase blend_case(const std::vector<int>& sources, const std::vector<int>& destinations, int last_equation) {
  TiledCase c("blending");
  for (const int source : sources) {
    for (const int destination : destinations) {
      for (int equation = 0; equation <= last_equation; ++equation) {
        DrawState s = plain_state();
        s.flags.blend = 1;
        s.tests.blend_source = source;
        s.tests.blend_destination = destination;
        s.tests.blend_equation = equation;
        // Both fixed colours are the same because a native state holds a single one: a blend that
        // takes the fixed colour on both sides can be converted only when they agree.
        s.tests.fix_a_r = s.tests.fix_b_r = 200;
        s.tests.fix_a_g = s.tests.fix_b_g = 64;
        s.tests.fix_a_b = s.tests.fix_b_b = 16;
        c.tile(s, gradient_triangle);
      }
    }
  }
  return c.get();
}

NativeCase addressing_case() {
  TiledCase c("write masks, wrap and clamp, bilinear, flat and smooth, rectangles");
  // Includes the tile with both masks off, where the draw must leave the background's colour and
  // alpha as they were.
  for (int rgb = 0; rgb <= 1; ++rgb) {
    for (int alpha = 0; alpha <= 1; ++alpha) {
      DrawState s = plain_state();
      s.flags.write_rgb = static_cast<u8>(rgb);
      s.flags.write_alpha = static_cast<u8>(alpha);
      c.tile(s, gradient_triangle);
    }
  }
  for (int clamp = 0; clamp < 4; ++clamp) {
    DrawState s = plain_state();
    textured(s);
    // The low bit is u and the high bit v, so 0 to 3 covers wrapping on both, clamping on one or
    // the other, and clamping on both.
    s.texture.clamp_u = clamp & 1;
    s.texture.clamp_v = clamp >> 1;
    c.tile(s, [](DrawList& draws, u32 state, float x, float y) {
      // The texture coordinates run from -10 to 26 and from -6 to 24, past both edges of the
      // 16-texel texture, so wrapping and clamping give different pixels on each side.
      draws.append(rectangle(textured_vertex(x + 2, y + 2, -10, -6), textured_vertex(x + 38, y + 32, 26, 24), state));
    });
  }
  for (int perspective = 0; perspective <= 1; ++perspective) {
    DrawState s = plain_state();
    textured(s);
    s.texture.bilinear = 1;
    s.flags.perspective = static_cast<u8>(perspective);
    c.tile(s, textured_shapes);
  }
  for (int flat = 0; flat <= 1; ++flat) {
    DrawState s = plain_state();
    s.flags.flat = static_cast<u8>(flat);
    c.tile(s, gradient_triangle);
  }
  c.tile(plain_state(), [](DrawList& draws, u32 state, float x, float y) {
    // The corners at 2.25, 30.75 and 21.5 fall between pixels, so the tile shows how a rectangle's
    // edges are rounded.
    draws.append(rectangle(vertex(x + 2.25f, y + 3, 0, 90, 200, 30, 255), vertex(x + 30.75f, y + 21.5f, 0, 90, 200, 30, 255),
                           state));
  });
  return c.get();
}

// Both rectangles cover the whole target and the scissors divide it: columns 0 to 239 are cleared
// without depth, 240 to 479 with it.
NativeCase clears_case() {
  NativeCase c;
  c.name = "clears with and without depth";
  for (int depth = 0; depth <= 1; ++depth) {
    DrawState s = plain_state();
    s.flags.clear = 1;
    s.flags.depth_write = static_cast<u8>(depth);
    s.scissor = {depth * 240, 0, depth * 240 + 239, 271};
    c.states.push_back(s);
    c.draws.append(rectangle(vertex(0, 0, 1234, 10, 200, 90, 255), vertex(480, 272, 1234, 10, 200, 90, 255),
                             static_cast<u32>(c.states.size() - 1)));
  }
  // A depth-tested draw after the clears shows which half's depth the clear wrote.
  DrawState test = plain_state();
  test.flags.depth_test = 1;
  // On the right half the clear stored 1234, and 2000 is not less, so this draw is rejected there.
  // On the left the outcome depends on the depth from before the clear.
  test.tests.depth_function = 4;  // less
  c.states.push_back(test);
  c.draws.append(rectangle(vertex(20, 20, 2000, 250, 30, 30, 255), vertex(460, 250, 2000, 250, 30, 30, 255),
                           static_cast<u32>(c.states.size() - 1)));
  return c;
}

NativeCase scene_case(const char* file) {
  static std::vector<test_support::DrawSceneFile> scenes;  // their texels live for the run
  std::string error;
  std::optional<test_support::DrawSceneFile> scene =
      test_support::load_draw_scene(std::filesystem::path(TALVOK_BENCH_SCENES) / file, &error);
  EXPECT_TRUE(scene.has_value()) << error;
  // The scene moves into the static list before it is aimed, so the draws are made from the kept
  // scene and not from a local that ends with this function.
  scenes.push_back(std::move(*scene));
  test_support::DrawSceneFile& s = scenes.back();
  NativeCase c;
  c.name = file;
  u16 unused_depth = 0;
  u8 unused_colour = 0;
  const test_support::AimedScene aimed = test_support::aim_draw_scene(s, &unused_colour, &unused_depth, 1);
  c.states = aimed.states;
  c.draws = aimed.draws;
  return c;
}

NativeCase sprite(float now, float between, kelprun::u16 colour, bool clear) {
  NativeCase c;
  c.name = "a sprite";
  c.with_depth = false;
  // The lowest five bits give red and bits 10 to 14 blue, each either full or absent: 0x001F
  // becomes pure red and 0x7C00 pure blue. Green is ignored.
  const float r = (colour & 31) != 0 ? 255 : 0, b = (colour & 0x7C00) != 0 ? 255 : 0;
  DrawState cleared = plain_state();
  cleared.flags.clear = 1;
  // Both states are present even without a clear, so the sprite's state index is 1 either way.
  c.states = {cleared, plain_state()};
  if (clear) {
    c.draws.append(rectangle(vertex(0, 0, 0, 0, 0, 0, 255), vertex(480, 272, 0, 0, 0, 0, 255), 0));
    // The in-between list gets the same clear, because each list must begin from its own empty
    // target.
    c.in_between_draws.append(c.draws[0]);
  }
  c.draws.append(rectangle(vertex(now, 100, 0, r, 0, b), vertex(now + 20, 120, 0, r, 0, b), 1));
  c.in_between_draws.append(rectangle(vertex(between, 100, 0, r, 0, b), vertex(between + 20, 120, 0, r, 0, b), 1));
  return c;
}

}  // namespace talvok::native_test
