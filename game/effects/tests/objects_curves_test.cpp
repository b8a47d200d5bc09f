// The curve beam on the recompiled code: its three curve modes against the curves worked out
// here, the two mirrored strips it draws, its life and fade by whole frames, the hit code and
// its kill codes, and the blocks it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// Runs two strip effects, the beam and the chain band, in guest memory and checks what they leave
// there. A test writes a parameter block and a point or node list as raw words, passes their
// addresses to a create call, and then steps frames by running all tasks. A draw is a message sent
// to one effect after a display list is begun; the vertices are then read back through that list.
// The helpers put their inputs at fixed offsets, so a later create overwrites the input of an
// earlier one.
constexpr u32 kPoolBeam = 14;
// EftBeam words.
constexpr u32 kBeamState = 4, kBeamCurve = 148, kBeamHidden = 152, kBeamStrength = 184, kBeamHalfWidth = 224;

// A beam block: flags, n, s, colours, delay, life, kill code, half-width, end ratio, fade-out,
// draw repeat, offset, node.
std::vector<u32> beam_block(i32 n, i32 s, i32 life = 0, i32 code = 0, u32 flags = 0x8, i32 fade = 4) {
  // Floats travel as bit patterns in u32 words. Half-width and end ratio are in hundredths: 40
  // becomes 0.4, which the start halves to the 0.2 the tests expect, and 50 becomes 0.5.
  return {flags, u32(n), u32(s), 0xFF0000FF, 0x4000FF00, 0, u32(life), u32(code), fbits(40.0f), fbits(50.0f),
          u32(fade), 1, fbits(0.0f), fbits(0.0f), fbits(0.0f), 0};
}

class BeamTest : public EffectObjectsTest {
 protected:
  // Returns the guest address of the new beam, or 0 when it is refused. List entries take four
  // words, the last one 0, while the finished curve that point() reads has three words a point.
  // The block's 16 words end at 0x440, clear of the list at 0x500.
  u32 beam(u32 owner, i32 mode, const std::vector<u32>& b, const std::vector<V3>& entries) {
    std::vector<u32> list;
    for (const V3& e : entries) list.insert(list.end(), {fbits(e.x), fbits(e.y), fbits(e.z), 0});
    const u32 at = block(b, 0x400), points = block(list, 0x500);
    return call(symbols::sym_EftBeamCreate, {owner, 0, u32(mode), at, points});
  }
  // The beam holds a pointer to its curve, so the buffer address is loaded first. The index is not
  // checked: a beam of n points and s subdivisions ends at (n - 1) * s.
  V3 point(u32 b, i32 i) {
    const u32 at = word(b + kBeamCurve) + 12 * static_cast<u32>(i);
    return {real(at), real(at + 4), real(at + 8)};
  }
  void frame() { call(symbols::sym_TaskRunAll, {}); }
};

// The weights are indexed by the number of points, so there must be at least one weight for each
// point.
V3 mix(const std::vector<V3>& p, const std::vector<float>& w) {
  V3 out{0, 0, 0};
  for (size_t i = 0; i < p.size(); ++i) {
    out.x += w[i] * p[i].x, out.y += w[i] * p[i].y, out.z += w[i] * p[i].z;
  }
  return out;
}

// For n = 3 the modes take 3, 5 and 7 entries: n, 2(n - 1) + 1 and 3(n - 1) + 1. All three give
// two segments that meet at (4, 2, 0), and s = 4 makes nine curve points, 0 to 8.
TEST_F(BeamTest, TheThreeModesWeighTheirPointsAsTheirCurvesDo) {
  const std::vector<V3> points = {{0, 0, 0}, {4, 2, 0}, {8, 0, 2}};
  const std::vector<V3> quadratic = {{0, 0, 0}, {2, 4, 0}, {4, 2, 0}, {6, -2, 1}, {8, 0, 2}};
  const std::vector<V3> cubic = {{0, 0, 0}, {1, 3, 0}, {3, 3, 0}, {4, 2, 0}, {5, 1, 1}, {7, -1, 2}, {8, 0, 2}};
  constexpr i32 s = 4;
  for (i32 mode = 0; mode < 3; ++mode) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 b = beam(0, mode, beam_block(3, s), mode == 0 ? points : mode == 1 ? quadratic : cubic);
    ASSERT_NE(b, 0u) << mode;
    frame();
    EXPECT_EQ(word(b + kBeamState), 1u);
    EXPECT_FLOAT_EQ(real(b + kBeamHalfWidth), 0.2f) << "halved when it starts";
    for (i32 k = 0; k < 2; ++k) {
      for (i32 j = 0; j < s; ++j) {
        const float u = static_cast<float>(j) / s, v = 1.0f - u;
        V3 want;
        if (mode == 0) {
          // The end points stand in for missing neighbours: segment 0 uses points 0, 0, 1, 2. At t
          // = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625, so x = 0.5625 * 4 - 0.0625
          // * 8 = 1.75.
          const auto at = [&](i32 i) { return points[std::clamp(i, 0, 2)]; };
          const float t = u;
          want = mix({at(k - 1), at(k), at(k + 1), at(k + 2)},
                     {-0.5f * t * t * t + t * t - 0.5f * t, 1.5f * t * t * t - 2.5f * t * t + 1.0f,
                      -1.5f * t * t * t + 2.0f * t * t + 0.5f * t, 0.5f * t * t * t - 0.5f * t * t});
        } else if (mode == 1) {
          // A quadratic Bezier segment that shares its end entry with the next one, hence the step
          // of 2: segment 1 uses entries 2, 3 and 4. At u = 0.5 in segment 0 the weights are 0.25,
          // 0.5 and 0.25, so y = 0.5 * 4 + 0.25 * 2 = 2.5.
          want = mix({quadratic[2 * k], quadratic[2 * k + 1], quadratic[2 * k + 2]}, {v * v, 2 * u * v, u * u});
        } else {
          want = mix({cubic[3 * k], cubic[3 * k + 1], cubic[3 * k + 2], cubic[3 * k + 3]},
                     {v * v * v, 3 * u * v * v, 3 * u * u * v, u * u * u});
        }
        const V3 got = point(b, k * s + j);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << mode << " " << k << " " << j;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << mode << " " << k << " " << j;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << mode << " " << k << " " << j;
      }
    }
    // The loops stop one short of each segment's end, so point 8 is checked here, and exactly: the
    // curve has to finish on the last entry without rounding.
    const V3 end = point(b, 2 * s);
    EXPECT_EQ(end.x, 8.0f) << mode;
    EXPECT_EQ(end.z, 2.0f) << mode;
  }
}

// Two points with s = 2 give three curve points at y = 0, 2 and 4; the middle one is 0.5625 * 4 -
// 0.0625 * 4 = 2. Each strip holds an edge and a centre vertex per point, six in all.
TEST_F(BeamTest, ItDrawsTwoMirroredStripsThatCloseOnTheLastPoint) {
  call(symbols::sym_eft_objects_view, {});
  const u32 b = beam(0, 0, beam_block(2, 2), {{0, 0, 0}, {0, 4, 0}});
  frame();
  poke(word(b + kBeamHidden) + 4, 1);  // hide flag 1: the first pair of the first strip
  poke(b + kBeamStrength, fbits(0.5f));
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(b, 0x40), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 2u);
  for (u32 strip = 0; strip < 2; ++strip) {
    ASSERT_EQ(drawn[strip].count, 6u);
    EXPECT_EQ(drawn[strip].type, 4u);
    // The view looks down -Z from its eye: the side of an upward curve is along X.
    // T = 3: the profile is 0 at the first point and (2 - 1) / 2 at the second, over b = 0.5.
    const float widths[3] = {0.2f * 0.5f, 0.2f * (0.5f + 0.5f * 0.5f), 0.0f};
    for (u32 j = 0; j < 3; ++j) {
      const u32 edge = drawn[strip].vertices + 32 * j, centre = edge + 16;
      // Strength 0.5 scales both alphas and the fraction is cut: 0x40 gives 0x20, and 0xFF gives
      // 127.5, stored as 0x7F. The hidden pair only loses its alpha; its positions are still
      // checked below.
      const u32 edge_alpha = strip == 0 && j == 0 ? 0 : 0x20;
      const u32 centre_alpha = strip == 0 && j == 0 ? 0 : 0x7F;
      EXPECT_EQ(word(edge), 0x0000FF00u | edge_alpha << 24) << strip << j;
      EXPECT_EQ(word(centre), 0x000000FFu | centre_alpha << 24) << strip << j;
      EXPECT_FLOAT_EQ(real(centre + 8), 2.0f * static_cast<float>(j)) << "centre on the curve";
      EXPECT_NEAR(std::fabs(real(edge + 4)), widths[j], 1e-6f) << strip << j;
    }
    // The first edge is compared because it is 0.1 wide. The last edge has width 0 and so no sign
    // to compare.
    EXPECT_EQ(real(drawn[0].vertices + 4) * real(drawn[1].vertices + 4) < 0.0f, true) << "mirrored";
  }
}

TEST_F(BeamTest, ItLivesItsFramesThenFadesByWholeFrames) {
  const u32 b = beam(0, 0, beam_block(2, 2, 3, 0, 0x8, 4), {{0, 0, 0}, {0, 1, 0}});
  // Life 3 gives three frames in state 1, then one in 239. State 240 holds full strength for two
  // frames and then loses 1 / 4 a frame, from the fade-out of 4. Quarters are exact in binary, so
  // the strengths can be compared for equality.
  const std::array<std::pair<u32, float>, 9> want = {{{1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {239, 1.0f}, {240, 1.0f},
                                                       {240, 1.0f}, {240, 0.75f}, {240, 0.5f}, {240, 0.25f}}};
  for (size_t i = 0; i < want.size(); ++i) {
    frame();
    EXPECT_EQ(word(b + kBeamState), want[i].first) << i;
    EXPECT_EQ(real(b + kBeamStrength), want[i].second) << i;
  }
  frame();
  EXPECT_FALSE(live(b)) << "the timer below 0: released";
}

// own_code goes into the beam's block, while id and code are what is broadcast. state and handled
// are the results: 241 is an immediate end, 239 the start of the fade and 1 a beam left running.
struct BeamKillRow {
  const char* what;
  u32 flags;
  i32 own_code, id, code;
  u32 state, handled;
};

TEST_F(BeamTest, TheHitCodeEndsItForItsOwnerAndKillCodesMatchById) {
  const i32 owner_id = 120;  // slot 20
  const BeamKillRow rows[] = {
      {"kill-all", 0x8, 5, 0, 1001, 241, 1},
      {"kill-all survived, its code 0 answers 1001 by id", 0x80008, 0, owner_id, 1001, 239, 1},
      {"kill-all survived, another id", 0x80008, 0, 7, 1001, 1, 0},
      {"the hit code for its owner: at once, not counted", 0x8, 5, owner_id, 1117, 241, 0},
      {"the hit code for another", 0x8, 5, 121, 1117, 1, 0},
      {"its code and id", 0x8, 5, owner_id, 5, 239, 1},
  };
  for (const BeamKillRow& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 b = beam(owner_, 0, beam_block(2, 2, 0, r.own_code, r.flags), {{0, 0, 0}, {0, 1, 0}});
    // owner_ was fetched once in the constructor, so this loop relies on each set-up leaving the
    // owner at the same address.
    poke(owner_ + 532 + 4, 0x2000);  // in its action
    frame();
    EXPECT_EQ(word(b + kBeamState), 1u) << r.what;
    EXPECT_EQ(kill(r.id, r.code), r.handled) << r.what;
    EXPECT_EQ(word(b + kBeamState), r.state) << r.what;
  }
}

TEST_F(BeamTest, BadBlocksAndAFullPoolGiveNull) {
  const std::vector<V3> two = {{0, 0, 0}, {0, 1, 0}};
  EXPECT_EQ(beam(0, 0, beam_block(1, 2), two), 0u) << "one point";
  EXPECT_EQ(beam(0, 0, beam_block(2, 0), two), 0u) << "no subdivisions";
  EXPECT_EQ(beam(0, 3, beam_block(2, 2), two), 0u) << "mode 3";
  // (2 - 1) * 32767 + 1 = 32768, one more than a signed 16-bit count can hold.
  EXPECT_EQ(beam(0, 0, beam_block(2, 32767), two), 0u) << "32,768 points overflow the count";
  EXPECT_EQ(beam(0, 0, beam_block(1 << 20, 1 << 10), two), 0u) << "a block past the heap";
  // All 32 slots are still free, so none of the refusals above kept one. The heap is read next,
  // before the first beam that succeeds, as the baseline for the last check.
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolBeam}), 32u);
  const u32 heap = call(symbols::sym_eft_objects_heap_used, {});
  for (int i = 0; i < 32; ++i) ASSERT_NE(beam(0, 0, beam_block(2, 2), two), 0u) << i;
  EXPECT_EQ(beam(0, 0, beam_block(2, 2), two), 0u);
  kill(0, 1001);
  // The kill only moves the beams to their end state; it takes a frame to give back their slots
  // and heap blocks.
  frame();
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolBeam}), 32u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap);
}

}  // namespace

namespace {

// EftChainBand words.
constexpr u32 kChainFlags = 0, kChainState = 8, kChainColour = 64, kChainStrength = 88;

// A chain band block: flags, pass mask, -, list, root node and point, half-width, s, texture 1,
// rate, colour, life, kill code, fade-in, fade-out, J, texture 2, split, taper.
std::vector<u32> chain_block(u32 flags, i32 s, i32 j, i32 life = -1, i32 fade_in = 0, i32 fade_out = 0,
                             i32 taper_first = 0, float f1 = 1.0f, i32 taper_last = 0, float f2 = 1.0f) {
  // The pass mask 0x80 is the message the draw tests send, and 44 is the kill code the tint test
  // uses. Texture 1 sits at words 10 to 12, texture 2 at 20 to 22 and the split at 23; the spawn
  // test overwrites them by index, so the order must stay.
  return {flags, 0x80, 0, 18, 0, fbits(0.0f), fbits(0.0f), fbits(0.0f), fbits(20.0f), u32(s), 0, 0, 0,
          fbits(1.0f), 0xFF204060, u32(life), 44, u32(fade_in), u32(fade_out), u32(j), 0, 0, 0, 0,
          u32(taper_first), fbits(f1), u32(taper_last), fbits(f2)};
}

// Derives from BeamTest only to share frame(). The root bone and the J listed nodes are the
// spline's points, so two nodes give three points and two segments.
class ChainBandTest : public BeamTest {
 protected:
  // A model of three bones along X at 0, 1 and 2; the chain's nodes are bones 1 and 2.
  u32 chain(const std::vector<u32>& b, u32 owner = 0) {
    model_ = call(symbols::sym_eft_objects_model, {3});
    // Byte 48 of a node's matrix is its x translation, so bone n stands at x = n.
    for (u32 n = 0; n < 3; ++n) poke(call(symbols::sym_MdlNodeMatrix, {model_, n}) + 48, fbits(static_cast<float>(n)));
    const std::vector<u32> nodes = {1, 0, 0, 0, 2, 0, 0, 0};
    return call(symbols::sym_EftChainBandCreate, {owner, model_, block(b, 0x400), block(nodes, 0x500)});
  }
  u32 model_ = 0;
};

TEST_F(ChainBandTest, ItsStripFollowsTheSplineWithATaperedWidth) {
  // The tapers read as factor 2 at point 2 and factor 0 from point 3 on to the end.
  const u32 c = chain(chain_block(0x4 | 0x8000000, 2, 2, -1, 0, 0, 2, 2.0f, 3, 0.0f));
  ASSERT_NE(c, 0u);
  frame();
  frame();  // state 2: the first update
  call(symbols::sym_eft_objects_view, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(c, 0x80), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].count, 10u) << "T = s J + 1 = 5 points, two vertices each";
  // The width factor climbs evenly from 1 to 2 at point 2, holds through point 3 and closes to 0
  // at the last point. Times the half-width 0.2 this gives 0.2, 0.3, 0.4, 0.4 and 0.
  const float factors[5] = {1.0f, 1.5f, 2.0f, 2.0f, 0.0f};
  const float xs[3] = {0, 1, 2};
  for (u32 i = 0; i < 5; ++i) {
    // The last point would start a third segment that does not exist, so seg is held at 1 and x is
    // given as 2 directly. For i = 3, seg = 1 and t = 0.5: x = 0.5625 * 1 + 0.5625 * 2 - 0.0625 *
    // 2 = 1.5625.
    const i32 seg = std::min<i32>(static_cast<i32>(i) / 2, 1), j = static_cast<i32>(i) - 2 * seg;
    const float t = j / 2.0f;
    const auto at = [&](i32 k) { return xs[std::clamp(k, 0, 2)]; };
    const float x = i == 4 ? 2.0f
                           : (-0.5f * t * t * t + t * t - 0.5f * t) * at(seg - 1) +
                                 (1.5f * t * t * t - 2.5f * t * t + 1.0f) * at(seg) +
                                 (-1.5f * t * t * t + 2.0f * t * t + 0.5f * t) * at(seg + 1) +
                                 (0.5f * t * t * t - 0.5f * t * t) * at(seg + 2);
    for (u32 e = 0; e < 2; ++e) {
      const u32 v = drawn[0].vertices + 16 * (2 * i + e);
      EXPECT_EQ(word(v), 0xFF204060u) << i;
      EXPECT_NEAR(real(v + 4), x, 1e-5f) << i;
      EXPECT_NEAR(real(v + 8), (e == 0 ? 1.0f : -1.0f) * 0.2f * factors[i], 1e-6f) << i << e;
    }
  }
}

// Textured with references that find no image, it binds the plain default, never whatever an
// earlier draw left bound.
TEST_F(ChainBandTest, WithoutAnImageItsTexturedStripBindsTheDefaultImage) {
  const u32 texels = default_texels();
  // bound_texels() gives 0 when nothing is bound, so a default of 0 would let the last check pass
  // on a list that binds no image.
  ASSERT_NE(texels, 0u);
  const u32 c = chain(chain_block(0x4 | 0x8000000 | 0x800000, 2, 2));
  ASSERT_NE(c, 0u);
  frame();
  frame();
  call(symbols::sym_eft_objects_view, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(c, 0x80), 1u);
  ASSERT_FALSE(primitives(list).empty());
  EXPECT_EQ(bound_texels(list), texels);
}

TEST_F(ChainBandTest, ItFadesInLivesAndFadesOutByWholeFrames) {
  const u32 c = chain(chain_block(0x4, 2, 2, 3, 2, 2));
  // Fade-in 2 raises the strength by a half a frame from 0, and the life of 3 starts only once it
  // is full. Two frames in state 2 and one in 239 follow, then fade-out 2 takes a half off; the
  // eighth frame releases it.
  const std::pair<u32, float> want[] = {{1, 0.0f}, {1, 0.5f}, {1, 1.0f}, {2, 1.0f}, {2, 1.0f}, {239, 1.0f}, {240, 0.5f}};
  for (const auto& [state, strength] : want) {
    frame();
    EXPECT_EQ(word(c + kChainState), state);
    EXPECT_EQ(real(c + kChainStrength), strength) << state;
  }
  frame();
  EXPECT_FALSE(live(c));
}

TEST_F(ChainBandTest, TintsScaleTheBaseColourAndItsCodeFadesItOnce) {
  const u32 heap = call(symbols::sym_eft_objects_heap_used, {});
  const u32 c = chain(chain_block(0x4, 2, 2), owner_);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap + 2) << "its task and its buffers from the main heap";
  frame();
  const u32 floats_at = sys_ + 0x270;
  const float half[4] = {0.5f, 1.0f, 2.0f, 0.5f}, ones[4] = {1, 1, 1, 1};
  for (u32 i = 0; i < 4; ++i) poke(floats_at + 4 * i, fbits(half[i]));
  EXPECT_EQ(kill(120, 1110), 1u);
  // The base 0xFF204060 holds alpha, blue, green and red from the top byte down. Red 0x60 becomes
  // 0x30, green stays 0x40, blue 0x20 becomes 0x40, and alpha 127.5 is cut to 0x7F.
  EXPECT_EQ(word(c + kChainColour + 4), 0x7F404030u) << "red x 0.5, green x 1, blue x 2, alpha x 0.5";
  for (u32 i = 0; i < 4; ++i) poke(floats_at + 4 * i, fbits(ones[i]));
  EXPECT_EQ(kill(120, 1110), 1u);
  // Tints apply to the stored base and not to the last result; otherwise factors of 1 would leave
  // 0x7F404030 here.
  EXPECT_EQ(word(c + kChainColour + 4), 0xFF204060u) << "the base colour back";
  EXPECT_EQ(kill(121, 44), 0u) << "another owner's id";
  EXPECT_EQ(kill(120, 44), 1u);
  EXPECT_EQ(word(c + kChainState), 239u);
  EXPECT_EQ(word(c + kChainFlags) & 0x10000000u, 0u);
  EXPECT_EQ(kill(120, 1110), 0u) << "answers nothing once fading by its code";
  kill(0, 1001);
  frame();
  EXPECT_FALSE(live(c));
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap);
}

TEST_F(ChainBandTest, ItsSpawnLooksItsTexturesUpInTheResourceSets) {
  constexpr u32 kTexture1 = 52, kTexture2 = 56, kItem = 20;
  const u32 items = call(symbols::sym_eft_objects_res_set, {120});  // the owner's own set
  model_ = call(symbols::sym_eft_objects_model, {3});
  const std::vector<u32> nodes = {1, 0, 0, 0, 2, 0, 0, 0};
  // Each reference is a set id, a dictionary and an entry. The bands of earlier rows stay alive,
  // since no set-up runs between them.
  auto spawn = [&](u32 flags, std::array<i32, 3> first, std::array<i32, 3> second) {
    std::vector<u32> b = chain_block(flags, 2, 2);
    for (int i = 0; i < 3; ++i) b[10 + i] = static_cast<u32>(first[i]), b[20 + i] = static_cast<u32>(second[i]);
    b[23] = 2;  // the split: the second pass's strip begins at point 2 of 5
    return call(symbols::sym_EftSpawnChainBand, {owner_, model_, block(b, 0x400), block(nodes, 0x500)});
  };
  struct Row {
    const char* what;
    u32 flags;
    std::array<i32, 3> first, second;
    u32 texture_1, texture_2;
  };
  // Dictionaries hold four items each, so dictionary 1, entry 2 is item 4 + 2 = 6. Entry 4 of
  // dictionary 0 must give none and not run on into item 4, the first of the next dictionary. In
  // the first row the second reference is valid, but without flag 0x4000000 it is not looked up.
  const Row rows[] = {
      {"a negative set id is the owner's; no second pass, no second texture", 0x4 | 0x800000, {-1, 0, 1}, {-1, 1, 2},
       items + kItem * 1, 0},
      {"the second texture with the textured second pass", 0x4 | 0x800000 | 0x4000000, {-1, 0, 1}, {120, 1, 2}, items + kItem * 1,
       items + kItem * 6},
      {"a set not taken gives none", 0x4 | 0x800000 | 0x4000000, {7, 0, 1}, {-1, 1, 3}, 0, items + kItem * 7},
      {"an entry past the dictionary gives none", 0x4 | 0x800000 | 0x4000000, {-1, 0, 4}, {-1, 2, 0}, 0, 0},
  };
  for (const Row& r : rows) {
    const u32 c = spawn(r.flags, r.first, r.second);
    ASSERT_NE(c, 0u) << r.what;
    EXPECT_EQ(word(c + kTexture1), r.texture_1) << r.what;
    EXPECT_EQ(word(c + kTexture2), r.texture_2) << r.what;
  }
}

TEST_F(ChainBandTest, BadNodeListsGiveNullAndKeepTheHeap) {
  const u32 heap = call(symbols::sym_eft_objects_heap_used, {});
  EXPECT_EQ(chain(chain_block(0x4, 2, -1)), 0u) << "a negative node count";
  const std::vector<u32> outside = {1, 0, 0, 0, 9, 0, 0, 0};
  const u32 m = call(symbols::sym_eft_objects_model, {3});
  EXPECT_EQ(call(symbols::sym_EftChainBandCreate, {0, m, block(chain_block(0x4, 2, 2), 0x400), block(outside, 0x500)}), 0u)
      << "a node without a matrix";
  // s * J is 2^30 points. At two 16-byte vertices each that is 2^35 bytes, beyond what a 32-bit
  // size can hold, so the size must not wrap to a small one that fits.
  EXPECT_EQ(chain(chain_block(0x4, 1 << 20, 1 << 10)), 0u) << "buffers past the heap";
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap);
}

}  // namespace
