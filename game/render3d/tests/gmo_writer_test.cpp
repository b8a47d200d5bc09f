// The display-list writer's words, computed from the rules: render state over the layers'
// locks, blend factors, material colours, world and texture matrices, skinning, morphs, patch
// divisions and each geometry writer; the lists also run on the GE, whose registers must
// hold what the words say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "gmo_draw_guest.h"

namespace gmo_draw_test {
namespace {

// The state-group mask of the render-state commands alone (bits 0-9, 14, 15, 22).
constexpr u32 kRenderBits = 0x40C3FF;
// The tests of matrices, skinning, morphs and patch divisions begin in geometry mode; those of
// render state, blending, colours and texture transforms begin in render mode.
constexpr u32 kModeGeometry = 0x2, kModeRender = 0x4;
// The word that leads a flushed block of bone matrices or morph weights; the word counts below
// include it.
constexpr u32 kPad = 0xFF000000u;

// A GE word has the command in its top byte and 24 bits of argument. The mask drops the top byte
// of an address or vertex format, so an address needs a base word beside it.
u32 command(u32 cmd, u32 arg) { return cmd << 24 | (arg & 0xFFFFFF); }
u32 float_command(u32 cmd, float value) { return cmd << 24 | ge_float(value); }

// Per channel a x b / 255.
u32 colour_mul(u32 a, u32 b) {
  u32 out = 0;
  // The division cuts, never rounds: 0x80 x 0x80 / 255 is 64.25 and gives 0x40. The product of two
  // bytes over 255 is at most 255, so no channel spills into the next.
  for (int shift = 0; shift < 32; shift += 8) out |= (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) / 255) << shift;
  return out;
}

using Mat = std::array<float, 16>;
// Rows lie one after another and the translation is in the last row, elements 12 to 14. Points are
// row vectors, so in mul(a, b) a acts first.
constexpr Mat kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// a x b in rows.
Mat mul(const Mat& a, const Mat& b) {
  Mat out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      // Summing in double leaves one rounding to float per element, which keeps the expected
      // matrix well inside the tolerance of expect_matrix_near.
      for (int k = 0; k < 4; ++k) sum += static_cast<double>(a[4 * r + k]) * b[4 * k + c];
      out[4 * r + c] = static_cast<float>(sum);
    }
  }
  return out;
}

Mat translate_scale(float tx, float ty, float tz, float s) {
  // The scale acts before the translation: with (0.5, 0, 0, 2) the point x = 1 goes to 2.5.
  return {s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, tx, ty, tz, 1};
}

// A rotation about Z by `a` radians with a translation.
Mat turn_z(float a, float tx, float ty, float tz) {
  const float c = std::cos(a), s = std::sin(a);
  return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
}

// The GE keeps 24-bit floats: 15 bits of mantissa.
void expect_matrix_near(const std::vector<float>& got12, const Mat& m) {
  // The GE's matrices have four rows of three; the constant fourth column is not stored, hence 3 x
  // r + c on one side and 4 x r + c on the other.
  ASSERT_EQ(got12.size(), 12u);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      const float want = m[4 * r + c];
      // The tolerance is relative above 1 and absolute below it. One step of a 15-bit mantissa is
      // about 3.1e-5 of the value, just under the 4e-5 allowed.
      EXPECT_NEAR(got12[3 * r + c], want, 4e-5f * std::max(1.0f, std::fabs(want))) << r << "," << c;
    }
  }
}

// Each test gets its own guest. Tests that loop over cases call begin again for each one and count
// on it to forget the matrices, factors and colours of the case before.
class WriterTest : public ::testing::Test {
 protected:
  std::vector<u32> written() { return g.words(GmoDrawGuest::kList, (g.cursor() - GmoDrawGuest::kList) / 4); }
  // The words one flush adds.
  std::vector<u32> flush() {
    // The cursor is a byte address, so the difference over 4 is the word count. A flush that finds
    // nothing changed gives an empty vector.
    const u32 from = g.cursor();
    g.call(symbols::sym_GmoListFlush, {});
    return g.words(from, (g.cursor() - from) / 4);
  }
  // Narrows the flush to the state groups under test, so that a test can compare the whole output
  // and not search it for its own words.
  void begin_only(u32 group_mask, u32 mode) {
    g.begin(-1, mode);
    g.call(symbols::sym_GmoSetStateMask, {group_mask});
  }
  // A slot is 64 bytes, one 4x4 float matrix, so matrices in different slots can be in use
  // together. The area starts 0x1000 past the data the tests put at kData.
  u32 matrix(u32 slot, const Mat& m) { return g.put_floats(GmoDrawGuest::kData + 0x1000 + 64 * slot, {m.begin(), m.end()}); }

  GmoDrawGuest g;
};

TEST_F(WriterTest, RenderStateWritesOnlyChangedBitsAfterAllOfThem) {
  begin_only(kRenderBits, kModeRender);
  // Thirteen words: one for each of bits 0 to 7, three for bits 8 and 9, one that bits 14 and 15
  // share, and one for bit 22. Some run inverted: bit 7 set writes 0xE9 with 0, and bit 22 clear
  // writes 0x5E with 1.
  EXPECT_EQ(flush(), (std::vector<u32>{0x17000001, 0x1F000001, 0x1E000001, 0x1D000001, 0x23000001, 0xE7000000,
                                       0x22000001, 0xE9000000, 0x9B000000, 0x51000000, 0x38000001, 0xC7000000,
                                       0x5E000001}))
      << "unknown state: every command of 0xFCFF";
  struct Step {
    const char* what;
    u32 layer, lock, bits;
    std::vector<u32> words;
  };
  // The steps build on each other and must keep their order. Layer 0 is the model, 1 the material,
  // 2 the mesh; a lower layer's lock wins. So when the model locks bit 4 on, the depth test the
  // mesh turned off comes back, and the material's try at the same bit writes nothing. The last
  // step names 0x300 again with the bits still set, so only bits 7 and 22 give words.
  const Step steps[] = {
      {"the mesh turns the depth test off", 2, 0x10, 0, {0x23000000}},
      {"the same state again writes nothing", 2, 0x10, 0, {}},
      {"the model locks the depth test", 0, 0x10, 0xFCFF, {0x23000001}},
      {"the material cannot override a locked bit", 1, 0x10, 0, {}},
      {"the material clamps u and enables fog off", 1, 0x4002, 0, {0x1F000000, 0xC7000001}},
      {"the mesh flips the front face and normals", 2, 0x300, 0x300, {0x9B000001, 0x51000001, 0x38000000}},
      {"alpha writes off, light mode off", 2, 0x400380, 0x400300, {0xE90000FF, 0x5E000000}},
  };
  for (const Step& s : steps) {
    g.call(symbols::sym_GmoSetRenderState, {s.layer, s.lock, s.bits});
    EXPECT_EQ(flush(), s.words) << s.what;
  }
}

TEST_F(WriterTest, TheGroupMaskHoldsBackStateCommands) {
  begin_only(0x1, kModeRender);  // lighting alone
  // The state is as unknown here as in the test above, but of its thirteen words only that of bit
  // 0 passes the mask.
  EXPECT_EQ(flush(), (std::vector<u32>{0x17000001}));
}

TEST_F(WriterTest, EnvironmentMappingBitMarksTheMappingMode) {
  begin_only(kRenderBits | 0x1000000, kModeRender);
  // Drains the words of the unknown state, so that the next two flushes show the mapping bit
  // alone. Turning it on writes two words; turning it off writes only the mode.
  flush();
  g.call(symbols::sym_GmoSetRenderState, {1, 0x1000000, 0x1000000});
  EXPECT_EQ(flush(), (std::vector<u32>{0xC0000002, 0xC1000302}));
  g.call(symbols::sym_GmoSetRenderState, {1, 0x1000000, 0});
  EXPECT_EQ(flush(), (std::vector<u32>{0xC0000000}));
}

TEST_F(WriterTest, BlendFactorsAndFixedColours) {
  struct Case {
    u32 equation, source, destination, blend, fix_a, fix_b;
  };
  // The blend word is source | destination << 4 | equation << 8. Factors 0 and 1 have no code of
  // their own: both become the fixed colour, code 0xA, with black for 0 and white for 1. So (0, 1)
  // gives 0xAA with 0 and 0xFFFFFF, and (1, 0) swaps the two colours. Where no fixed colour is
  // used, white is written.
  const Case cases[] = {
      {0, 6, 7, 0x0032, 0xFFFFFF, 0xFFFFFF}, {0, 0, 1, 0x00AA, 0, 0xFFFFFF},  {1, 2, 3, 0x0110, 0xFFFFFF, 0xFFFFFF},
      {2, 4, 5, 0x0210, 0xFFFFFF, 0xFFFFFF}, {0, 8, 9, 0x0054, 0xFFFFFF, 0xFFFFFF}, {0, 1, 0, 0x00AA, 0xFFFFFF, 0},
  };
  for (const Case& c : cases) {
    begin_only(0x200000, kModeRender);
    g.call(symbols::sym_GmoSetBlend, {c.equation, c.source, c.destination});
    EXPECT_EQ(flush(), (std::vector<u32>{command(0xDF, c.blend), command(0xE0, c.fix_a), command(0xE1, c.fix_b)}))
        << c.source << " " << c.destination;
  }
}

TEST_F(WriterTest, MaterialColoursTakeTheModulation) {
  begin_only(0x100000, kModeRender);
  // No modulation is set yet, so the colours pass unchanged. The second colour is split: its low
  // 24 bits go to 0x55 and its alpha, 0x80, to 0x58. The power travels as the bit pattern of a
  // float.
  g.call(symbols::sym_draw_set_material, {0xFFFFFFFF, 0x80808080, 0xFF0000FF, bits(8.0f)});
  EXPECT_EQ(flush(), (std::vector<u32>{command(0x56, 0xFFFFFF), command(0x55, 0x808080), command(0x58, 0x80),
                                       command(0x57, 0x0000FF), float_command(0x5B, 8.0f)}));
  // Two modulation colours multiply: 0x80FF8040 x 0xFF80FFFF.
  g.put_words(GmoDrawGuest::kData, {0x80FF8040, 0xFF80FFFF});
  g.call(symbols::sym_GmoSetModulation, {0, GmoDrawGuest::kData});
  g.call(symbols::sym_GmoSetModulation, {1, GmoDrawGuest::kData + 4});
  g.call(symbols::sym_draw_set_material, {0xFFFFFFFF, 0x80808080, 0xFF0000FF, bits(8.0f)});
  const u32 mod = colour_mul(0x80FF8040, 0xFF80FFFF);
  // The alpha is modulated too. With mod 0x80808040, 0x80808080 becomes 0x40404020, so 0x55 takes
  // 0x404020 and 0x58 takes 0x40.
  const u32 ambient = colour_mul(0x80808080, mod);
  EXPECT_EQ(mod, 0x80808040u);
  EXPECT_EQ(flush(), (std::vector<u32>{command(0x56, mod), command(0x55, ambient), command(0x58, ambient >> 24),
                                       command(0x57, colour_mul(0xFF0000FF, mod)), float_command(0x5B, 8.0f)}));
}

TEST_F(WriterTest, WorldMatrixComposesOffsetBoneAndRoot) {
  const Mat root = turn_z(0.5f, 1, 2, 3), bone = turn_z(-0.25f, 4, 0, -1), offset = translate_scale(0.5f, 0, 0, 2);
  struct Case {
    const char* what;
    bool root, bone, offset;
    Mat expected;
  };
  // Slots 0, 1 and 2 are root, bone and offset, but the product runs the other way: a vertex meets
  // the offset first and the root last. An unset slot counts as identity.
  const Case cases[] = {
      {"none: identity", false, false, false, kIdentity},
      {"root", true, false, false, root},
      {"bone", false, true, false, bone},
      {"bone x root", true, true, false, mul(bone, root)},
      {"offset x bone x root", true, true, true, mul(offset, mul(bone, root))},
      {"offset x root", true, false, true, mul(offset, root)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin_only(0x10000, kModeGeometry);
    if (c.root) g.call(symbols::sym_GmoSetWorldMatrix, {0, matrix(0, root)});
    if (c.bone) g.call(symbols::sym_GmoSetWorldMatrix, {1, matrix(1, bone)});
    if (c.offset) g.call(symbols::sym_GmoSetWorldMatrix, {2, matrix(2, offset)});
    const std::vector<u32> words = flush();
    // One word sets the start index and twelve carry the values. The matrix is read back from the
    // GE and compared with a tolerance, since the products need not round to the same bits.
    ASSERT_EQ(words.size(), 13u);
    EXPECT_EQ(words[0], command(0x3A, 0));
    const GeRun run = g.run_written();
    ASSERT_EQ(run.error, "");
    expect_matrix_near({run.matrices.world_matrix.begin(), run.matrices.world_matrix.end()}, c.expected);
  }
}

TEST_F(WriterTest, SkinningWritesAtMostEightAndFollowsTheSubset) {
  std::vector<float> all;
  // Matrix i moves x by i, so the translation alone tells which matrix landed in a place. Nine are
  // made, one more than the GE has room for.
  for (int i = 0; i < 9; ++i) {
    const Mat m = translate_scale(static_cast<float>(i), 0, 0, 1);
    all.insert(all.end(), m.begin(), m.end());
  }
  const u32 matrices = g.put_floats(GmoDrawGuest::kData, all);
  begin_only(0x20000, kModeGeometry);
  g.call(symbols::sym_GmoSetSkinMatrices, {matrices, 9});
  std::vector<u32> words = flush();
  // The pad plus 8 x 13 words: for each matrix a start index, 12 x i, and twelve values. Value 9
  // is the first of the fourth row, the x translation, hence the offset 2 + 13 x i + 9 below.
  ASSERT_EQ(words.size(), 105u);
  EXPECT_EQ(words[0], kPad);
  for (u32 i = 0; i < 8; ++i) {
    EXPECT_EQ(words[1 + 13 * i], command(0x2A, 12 * i));
    EXPECT_EQ(words[2 + 13 * i + 9], float_command(0x2B, static_cast<float>(i))) << "translation x of " << i;
  }
  // A subset of three, its last index past the matrices: identity.
  const u32 subset = g.put_words(GmoDrawGuest::kData + 0x800, {5, 2, 20});
  // The subset picks and reorders: places 0, 1 and 2 get matrices 5, 2 and, as 20 is past the
  // nine, identity. Only these three are written again.
  g.call(symbols::sym_GmoSetSkinSubset, {subset, 3});
  words = flush();
  ASSERT_EQ(words.size(), 1u + 3 * 13);
  // The run covers the whole list, both flushes, so the three places show that the second flush
  // replaced what the first had loaded.
  const GeRun run = g.run_written();
  ASSERT_EQ(run.error, "");
  const auto& bones = run.matrices.bone_matrices;
  EXPECT_EQ(bones[9], 5.0f);
  EXPECT_EQ(bones[12 + 9], 2.0f);
  EXPECT_EQ(bones[24 + 9], 0.0f);
  EXPECT_EQ(bones[24 + 0], 1.0f);
}

TEST_F(WriterTest, MorphWeightsFromAPosition) {
  begin_only(0x40000, kModeGeometry);
  g.call(symbols::sym_draw_set_morph_position, {bits(2.5f)});
  const std::vector<u32> words = flush();
  // Position 2.5 lies half way between targets 2 and 3, so each gets 0.5. All eight weights are
  // written, zeros included.
  const float expected[8] = {0, 0, 0.5f, 0.5f, 0, 0, 0, 0};
  ASSERT_EQ(words.size(), 9u);
  EXPECT_EQ(words[0], kPad);
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(words[1 + i], float_command(0x2C + i, expected[i]));
  const GeRun run = g.run_written();
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(run.registers[0x2C + i] & 0xFFFFFF, ge_float(expected[i]));
}

TEST_F(WriterTest, MorphWeightArraysAreKeptToEight) {
  begin_only(0x40000, kModeGeometry);
  const u32 weights = g.put_floats(GmoDrawGuest::kData, {0.1f, 0.2f, 0.7f});
  g.call(symbols::sym_GmoSetMorphWeights, {weights, 3});
  // An array writes as many weights as it has: three words after the pad, and none for the other
  // five, unlike a position.
  EXPECT_EQ(flush(), (std::vector<u32>{kPad, float_command(0x2C, 0.1f), float_command(0x2D, 0.2f),
                                       float_command(0x2E, 0.7f)}));
}

TEST_F(WriterTest, PatchDivisionsAreClampedToOneToSixtyFour) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<float> factor, divisions;
    u32 expected;
  };
  // Each expected count is factor x division, cut to a whole number, plus 1, then held to 1 to 64:
  // 0.5 x 10 gives 6, and 3.7 gives 4. With nothing set the division is 16 and the factor 1, hence
  // 17. NaN and negatives end at 1, 1e30 at 64. The second count sits in bits 8 to 15.
  const Case cases[] = {
      {{}, {}, 17u | 17u << 8},           {{}, {100, 100}, 64u | 64u << 8}, {{}, {-5, nan}, 1u | 1u << 8},
      {{}, {3.7f, 0}, 4u | 1u << 8},      {{2, 0.5f}, {10, 10}, 21u | 6u << 8}, {{2, 2}, {}, 33u | 33u << 8},
      {{}, {1e30f, 62.9f}, 64u | 63u << 8},
  };
  for (const Case& c : cases) {
    begin_only(0x80000, kModeGeometry);
    // An empty list skips the call, which leaves the default in force. The factors take 8 bytes,
    // so the divisions at kData + 8 do not overwrite them.
    if (!c.factor.empty()) g.call(symbols::sym_GmoSetPatchDivision, {0, g.put_floats(GmoDrawGuest::kData, c.factor)});
    if (!c.divisions.empty()) {
      g.call(symbols::sym_GmoSetPatchDivision, {1, g.put_floats(GmoDrawGuest::kData + 8, c.divisions)});
    }
    EXPECT_EQ(flush(), (std::vector<u32>{command(0x36, c.expected)}));
  }
}

TEST_F(WriterTest, TextureTransformsComposeInSlotOrder) {
  begin_only(0x800000, kModeRender);
  EXPECT_EQ(flush(), (std::vector<u32>{float_command(0x4A, 0), float_command(0x4B, 0), float_command(0x48, 1),
                                       float_command(0x49, 1)}));
  // slot 0 (0.5, 0.25, 2, 4) applied after slot 2 (0.125, 1, 0.5, 0.5).
  g.call(symbols::sym_GmoSetUvTransform, {0, g.put_floats(GmoDrawGuest::kData, {0.5f, 0.25f, 2, 4})});
  g.call(symbols::sym_GmoSetUvTransform, {2, g.put_floats(GmoDrawGuest::kData + 16, {0.125f, 1, 0.5f, 0.5f})});
  // A transform is offset u, offset v, scale u, scale v. Slot 2 acts first, then slot 0 scales and
  // shifts its result: u offset 0.125 x 2 + 0.5 = 0.75, v offset 1 x 4 + 0.25 = 4.25, scales 0.5 x
  // 2 = 1 and 0.5 x 4 = 2.
  EXPECT_EQ(flush(), (std::vector<u32>{float_command(0x4A, 0.75f), float_command(0x4B, 4.25f),
                                       float_command(0x48, 1), float_command(0x49, 2)}));
}

TEST_F(WriterTest, ProjectedTexturesWriteTheirMatrixAndMappingMode) {
  const Mat projection = translate_scale(0.5f, 0.5f, 0, 0.5f);
  const Mat root = turn_z(0.5f, 1, 2, 3), bone = turn_z(-0.25f, 4, 0, -1);
  // The bone carries a scale of 3 so that the cases show it is kept; only the 0x8000 bit of the
  // next test strips it.
  const Mat scaled_bone = mul(translate_scale(0, 0, 0, 3), bone);
  // The matrix form of the transform (0.5, 0.25, 2, 4) set below, with the offsets in the last
  // row.
  const Mat layer_uv = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0, 1};
  struct Case {
    const char* what;
    u32 mode;
    Mat expected;
    u32 tmap;
  };
  // Mode 0 takes the projection away, so the plain-coordinates case sets a bit above the
  // source and world bits.
  const Case cases[] = {
      {"texture coordinates, no world", 0x10, mul(projection, layer_uv), 0x101},
      {"unit normals, bone only", 0x101, mul(scaled_bone, mul(projection, layer_uv)), 0x201},
      {"positions, both worlds", 0x202, mul(mul(scaled_bone, root), mul(projection, layer_uv)), 0x001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    begin_only(0x3000000, kModeRender);
    g.call(symbols::sym_GmoSetWorldMatrix, {0, matrix(0, root)});
    g.call(symbols::sym_GmoSetWorldMatrix, {1, matrix(1, scaled_bone)});
    g.call(symbols::sym_GmoSetUvTransform, {1, g.put_floats(GmoDrawGuest::kData, {0.5f, 0.25f, 2, 4})});
    g.call(symbols::sym_GmoSetProjection, {1, c.mode, matrix(3, projection)});
    const std::vector<u32> words = flush();
    // Thirteen words load the matrix, as for the world matrix, and the mapping mode comes last.
    ASSERT_EQ(words.size(), 14u);
    EXPECT_EQ(words[13], command(0xC0, c.tmap));
    const GeRun run = g.run_written();
    ASSERT_EQ(run.error, "");
    expect_matrix_near({run.matrices.texgen_matrix.begin(), run.matrices.texgen_matrix.end()}, c.expected);
  }
}

TEST_F(WriterTest, RotationOnlyStripsScaleAndTranslation) {
  const Mat root = turn_z(0.5f, 1, 2, 3);
  begin_only(0x3000000, kModeRender);
  g.call(symbols::sym_GmoSetWorldMatrix, {0, matrix(0, mul(translate_scale(0, 0, 0, 5), root))});
  // 0x8202 is the positions case with both worlds plus bit 0x8000. The null matrix address adds no
  // projection, so the result is the world matrix without its scale of 5 and its translation.
  g.call(symbols::sym_GmoSetProjection, {1, 0x8202, 0});
  flush();
  const GeRun run = g.run_written();
  Mat rotation = root;
  rotation[12] = rotation[13] = rotation[14] = 0;
  expect_matrix_near({run.matrices.texgen_matrix.begin(), run.matrices.texgen_matrix.end()}, rotation);
}

// Vertex-array data (format, three words, vertices) and draw-chunk data in guest memory.
class GeometryTest : public WriterTest {
 protected:
  // Array and chunk lie clear of the data and matrix slots of the base fixture and of each other.
  // The array's header is four words, so its vertices start at kArray + 16.
  static constexpr u32 kArray = GmoDrawGuest::kData + 0x4000;
  static constexpr u32 kChunk = GmoDrawGuest::kData + 0x8000;

  u32 array(u32 format) {
    g.put_words(kArray, {format, 0, 0, 0});
    return kArray;
  }
  // The chunk's data bytes: array index, primitive word, A, B, then the indices.
  u32 chunk(u32 primitive, u32 a, u32 b, const std::vector<u16>& indices) {
    g.put_words(kChunk, {0, primitive, a, b});
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const u32 at = kChunk + 16 + 2 * static_cast<u32>(i);
      g.runtime().memory.store16(at, indices[i]);
    }
    // This size is what the writer is told, so indices left in memory by a longer, earlier chunk
    // do not count as present.
    chunk_bytes_ = 16 + 2 * static_cast<u32>(indices.size());
    return kChunk;
  }
  std::vector<u32> write(u32 writer, u32 format, u32 primitive, u32 a, u32 b, const std::vector<u16>& indices) {
    g.begin(-1);
    // Built before the call because it also sets chunk_bytes_, which the call then passes on.
    const u32 data = chunk(primitive, a, b, indices);
    g.call(writer, {array(format), data, chunk_bytes_});
    return written();
  }
  // The upper address bits, 24 to 27, go into bits 16 to 19 of the base word: 0x08123456 gives
  // 0x10080000, and the address command that follows carries 0x123456.
  u32 base(u32 address) { return command(0x10, (address >> 8) & 0x0F0000); }

  u32 chunk_bytes_ = 0;
};

TEST_F(GeometryTest, DrawArraysWithIndicesAndSequential) {
  const u32 format = 0x10000000 | 0x1000 | 0x11C;  // 16 bytes a vertex, 16-bit indices
  // A is the vertex count of one primitive and B the number of primitives: two strips of 3 use all
  // six indices and give two equal draw words.
  EXPECT_EQ(write(symbols::sym_GmoWriteDrawArrays, format, 4, 3, 2, {0, 1, 2, 3, 4, 5}),
            (std::vector<u32>{command(0x12, format), base(kChunk + 16), command(0x02, kChunk + 16), base(kArray + 16),
                              command(0x01, kArray + 16), 0x04040003, 0x04040003}));
  // Sequential: the vertex address moves to the first vertex (times 2 morph targets), no
  // index address, bit 12 of the format cleared.
  const u32 morphed = format | 1u << 18;
  EXPECT_EQ(write(symbols::sym_GmoWriteDrawArrays, morphed, 0x103, 3, 1, {5}),
            (std::vector<u32>{command(0x12, morphed & ~0x1000u), base(0), command(0x02, 0),
                              base(kArray + 16 + 5 * 16 * 2), command(0x01, kArray + 16 + 5 * 16 * 2), 0x04030003}));
}

TEST_F(GeometryTest, RectMeshesBuildTheirIndexBlockInline) {
  const u32 format = 0x0C000000 | 0x1000 | 0x11C;
  const std::vector<u32> words = write(symbols::sym_GmoWriteRectMesh, format, 4, 3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  // Two words of jump, (3 - 1) x 3 of index block, five of set-up and one draw word for each of
  // the two strips: 15.
  ASSERT_EQ(words.size(), (3u - 1) * (3 + 1) + 7);
  // The block follows the two jump words. Without the jump the GE would read the index pairs as
  // commands. Each word pairs a point with the one below it, so a strip between two rows has 2 x 3
  // = 6 indices.
  const u32 block = GmoDrawGuest::kList + 8;
  const u32 after = block + 4 * 6;
  EXPECT_EQ(words[0], base(after));
  EXPECT_EQ(words[1], command(0x08, after));
  EXPECT_EQ(std::vector<u32>(words.begin() + 2, words.begin() + 8),
            (std::vector<u32>{0 | 3 << 16, 1 | 4 << 16, 2 | 5 << 16, 3 | 6 << 16, 4 | 7 << 16, 5 | 8 << 16}));
  EXPECT_EQ(std::vector<u32>(words.begin() + 8, words.end()),
            (std::vector<u32>{command(0x12, format), base(block), command(0x02, block), base(kArray + 16),
                              command(0x01, kArray + 16), 0x04040006, 0x04040006}));
  // Sequential: first vertex + r A + c.
  const std::vector<u32> seq = write(symbols::sym_GmoWriteRectMesh, format, 0x104, 2, 2, {10});
  EXPECT_EQ(std::vector<u32>(seq.begin() + 2, seq.begin() + 4), (std::vector<u32>{10 | 12 << 16, 11 | 13 << 16}));
  const GeRun run = g.run_written();
  EXPECT_EQ(run.error, "") << "the GE jumps over the block";
}

TEST_F(GeometryTest, SplinesAndBeziers) {
  const u32 indexed = 0x08000000 | 0x1000 | 0x180, plain = 0x0C000000 | 0x180;
  // The 0x6000 of the primitive word moves up four bits to become the edge types, 1 << 18 | 2 <<
  // 16. The index address is sent again between the one-index primitive and the spline itself.
  EXPECT_EQ(write(symbols::sym_GmoWriteSpline, indexed, 0x6000, 4, 5, std::vector<u16>(20, 0)),
            (std::vector<u32>{command(0x12, indexed), base(kChunk + 16), command(0x02, kChunk + 16), base(kArray + 16),
                              command(0x01, kArray + 16), 0x04030001, base(kChunk + 16), command(0x02, kChunk + 16),
                              command(0x06, 1u << 18 | 2u << 16 | 5u << 8 | 4u)}));
  // With no index bit in the format, three zero words stand in for that primitive and the second
  // index address, so both kinds take nine words.
  EXPECT_EQ(write(symbols::sym_GmoWriteBezier, plain, 0, 4, 4, {}),
            (std::vector<u32>{command(0x12, plain), base(kChunk + 16), command(0x02, kChunk + 16), base(kArray + 16),
                              command(0x01, kArray + 16), 0, 0, 0, command(0x05, 4u << 8 | 4u)}));
}

TEST_F(GeometryTest, CountsThatDoNotFitWriteNothing) {
  const u32 format = 0x10000000 | 0x1000 | 0x11C;
  struct Case {
    const char* what;
    u32 writer, primitive, a, b;
    std::size_t indices;
  };
  // Each row breaks one rule. Vertex counts must fit 16 bits, and a strip takes 2 x A indices, so
  // A = 0x8000 is already too many. Patch counts must fit 8 bits; those rows bring all 4 x 256
  // indices, so only the count is wrong. A rect mesh needs two rows to make a strip.
  const Case cases[] = {
      {"a primitive of 2^16 vertices", symbols::sym_GmoWriteDrawArrays, 0x103, 0x10000, 1, 1},
      {"indices past the chunk", symbols::sym_GmoWriteDrawArrays, 3, 3, 2, 5},
      {"a rect mesh of one row", symbols::sym_GmoWriteRectMesh, 4, 3, 1, 3},
      {"a rect mesh of no rows", symbols::sym_GmoWriteRectMesh, 4, 3, 0, 0},
      {"rect strips of 2^16 indices", symbols::sym_GmoWriteRectMesh, 0x104, 0x8000, 2, 1},
      {"a spline of 256 points", symbols::sym_GmoWriteSpline, 0, 256, 4, 1024},
      {"a Bezier of 256 rows", symbols::sym_GmoWriteBezier, 0, 4, 256, 1024},
      {"a spline's indices past the chunk", symbols::sym_GmoWriteSpline, 0, 4, 4, 15},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(write(c.writer, format, c.primitive, c.a, c.b, std::vector<u16>(c.indices, 0)).empty()) << c.what;
    EXPECT_EQ(g.end(), 1) << c.what << ": the list did not overflow";
  }
}

TEST_F(GeometryTest, TheBoundingTestJumpsPastTheMesh) {
  g.begin(-1);
  const u32 points = g.put_floats(GmoDrawGuest::kData, std::vector<float>(24, 1.0f));
  const u32 slot = g.call(symbols::sym_GmoWriteBoundingTest, {points, 8});
  // The test writes four words, then leaves two for a jump whose target is not known yet; the slot
  // is the address of that gap, 16 bytes in.
  EXPECT_EQ(slot, GmoDrawGuest::kList + 16);
  // A braced list is evaluated from left to right, so chunk() has set chunk_bytes_ by the time it
  // is read. Keep this order.
  g.call(symbols::sym_GmoWriteDrawArrays, {array(0x11C), chunk(0x103, 3, 1, {0}), chunk_bytes_});
  // The patch aims the jump at the cursor of this moment, so it must come after the mesh is
  // written; the jump then lands on the word behind the mesh.
  g.call(symbols::sym_GmoListPatchSkip, {slot});
  const u32 after = g.cursor();
  const std::vector<u32> words = written();
  ASSERT_GE(words.size(), 6u);
  EXPECT_EQ(std::vector<u32>(words.begin(), words.begin() + 6),
            (std::vector<u32>{command(0x12, 0x180), base(points), command(0x01, points), command(0x07, 8), base(after),
                              command(0x09, after)}));
  // The list is only read back here, not run, so the call target need not hold a list.
  g.call(symbols::sym_GmoWriteCall, {0x08123456});
  g.call(symbols::sym_GmoWriteReturn, {});
  const std::vector<u32> tail = g.words(after, 3);
  EXPECT_EQ(tail, (std::vector<u32>{base(0x08123456), command(0x0A, 0x123456), 0x0B000000}));
}

}  // namespace
}  // namespace gmo_draw_test
