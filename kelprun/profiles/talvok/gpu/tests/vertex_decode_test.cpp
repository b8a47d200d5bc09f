// Vertex formats: every component format, the layouts the game's draws use, and decoding.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "talvok/gpu/vertex_decode.h"

namespace talvok {
namespace {

using kelprun::u16;

// Vertex-type words from their fields.
constexpr u32 vtype(u32 tex, u32 colour, u32 normal, u32 position, u32 weight = 0, u32 weights = 1,
                    u32 index = 0, bool through = false) {
  // The weight count is stored less one and left out when there is no weight format. Skinned8Bit,
  // with four 8-bit weights, gives 0xC322, where 0xC000 is the stored 3.
  return tex | colour << 2 | normal << 5 | position << 7 | weight << 9 | index << 11 |
         (weight != 0 ? (weights - 1) << 14 : 0) | (through ? 1u << 23 : 0);
}

// Little-endian vertex bytes written at the offsets the format gives.
struct Bytes {
  // Unwritten bytes are 0xEE rather than 0, so reading from a wrong offset gives a visibly wrong
  // value instead of a plausible zero.
  std::vector<u8> data = std::vector<u8>(64, 0xEE);
  template <typename T>
  void at(u32 offset, T value) {
    // Copies bytes because an offset need not be aligned for T. T sets how many bytes are written,
    // so callers name it where a plain literal would be an int. Nothing checks the bound: offset
    // plus size must stay within 64.
    std::memcpy(data.data() + offset, &value, sizeof value);
  }
};

// An offset given as 0 for a component the type lacks is a filler and is not compared.
struct LayoutCase {
  const char* name;
  u32 type;
  u32 size, weight_offset, texture_offset, colour_offset, normal_offset, position_offset;
};

// Components follow in the order weights, texture, colour, normal, position, each aligned to its
// own component size. In Skinned8Bit the normal's three bytes end at 11, so the 16-bit position
// starts at 12 and the size is 18. A type with no components still has size 1.
const LayoutCase kLayouts[] = {
    {"EffectFloat24", vtype(3, 7, 0, 3), 24, 0, 0, 8, 0, 12},
    {"Effect16", vtype(2, 7, 0, 2), 16, 0, 0, 4, 0, 8},
    {"Skinned8Bit", vtype(2, 0, 1, 2, 1, 4), 18, 0, 4, 0, 8, 12},
    {"Skinned16Bit", vtype(2, 0, 2, 3, 2, 4), 32, 0, 8, 0, 12, 20},
    {"ThroughSprite", vtype(2, 7, 0, 2, 0, 1, 0, true), 16, 0, 0, 4, 0, 8},
    {"PositionOnlyS8", vtype(0, 0, 0, 1), 3, 0, 0, 0, 0, 0},
    {"Colour565AndS8Normal", vtype(1, 4, 1, 1), 10, 0, 0, 2, 4, 7},
    {"FloatWeightsThree", vtype(0, 0, 3, 3, 3, 3), 36, 0, 0, 0, 12, 24},
    {"Nothing", 0, 1, 0, 0, 0, 0, 0},
};

class VertexLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(VertexLayouts, SizeAndOffsets) {
  const LayoutCase& c = GetParam();
  const VertexFormat f = vertex_format(c.type);
  EXPECT_EQ(f.size, c.size);
  if (f.weight != 0) {
    EXPECT_EQ(f.weight_offset, c.weight_offset);
  }
  if (f.texture != 0) {
    EXPECT_EQ(f.texture_offset, c.texture_offset);
  }
  // Asks has_colour() rather than testing for zero, since colour format 2 is a non-zero field that
  // takes up no bytes.
  if (f.has_colour()) {
    EXPECT_EQ(f.colour_offset, c.colour_offset);
  }
  if (f.normal != 0) {
    EXPECT_EQ(f.normal_offset, c.normal_offset);
  }
  if (f.position != 0) {
    EXPECT_EQ(f.position_offset, c.position_offset);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, VertexLayouts, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VertexFormat, FieldsOfTheTypeWord) {
  // Weight and morph counts are stored less one: 3 at bit 18 means four morph targets. The bits
  // from 24 up are set to show that they do not leak into a field.
  const VertexFormat f = vertex_format(vtype(1, 6, 2, 3, 2, 8, 2, true) | 3u << 18 | 0xFF000000u);
  EXPECT_EQ(f.texture, 1u);
  EXPECT_EQ(f.colour, 6u);
  EXPECT_EQ(f.normal, 2u);
  EXPECT_EQ(f.position, 3u);
  EXPECT_EQ(f.weight, 2u);
  EXPECT_EQ(f.weight_count, 8u);
  EXPECT_EQ(f.index, 2u);
  EXPECT_EQ(f.index_size(), 2u);
  EXPECT_EQ(f.morph_count, 4u);
  EXPECT_TRUE(f.through);
  EXPECT_EQ(vertex_format(vtype(0, 0, 0, 3, 0, 5)).weight_count, 0u);  // no weight format
  // Index format 3 stands for 4-byte indices, so the size is not simply the field's value.
  EXPECT_EQ(vertex_format(3u << 11).index_size(), 4u);
}

TEST(VertexDecode, ColourFormat2ReadsNoBytesAndIsWhite) {
  const VertexFormat f = vertex_format(vtype(0, 2, 0, 3));
  // Three floats make 12 bytes, so the colour field has added nothing to the layout.
  EXPECT_EQ(f.size, 12u);
  EXPECT_FALSE(f.has_colour());
  Bytes b;
  b.at(0, 1.5f);
  const DecodedVertex d = decode_vertex(b.data.data(), f);
  EXPECT_EQ(d.x, 1.5f);
  EXPECT_EQ(d.r, 255);
  EXPECT_EQ(d.a, 255);
}

TEST(VertexDecode, ThroughPositionsAreUnscaledAndWeightsAreNotRead) {
  // Two weight bytes come first, then the texture pair at 2 and the position at 6. The weights
  // still take up their space although through mode does not read them.
  const VertexFormat f = vertex_format(vtype(2, 0, 0, 2, 1, 2, 0, true));
  Bytes b;
  b.at<u8>(f.weight_offset, 64);
  b.at<u16>(f.texture_offset, 300);
  b.at<u16>(f.texture_offset + 2, 7);
  b.at<kelprun::i16>(f.position_offset, -5);
  b.at<kelprun::i16>(f.position_offset + 2, -7);
  // In through mode z is unsigned while x and y are signed: 65535 must stay 65535 and not become
  // -1.
  b.at<u16>(f.position_offset + 4, 65535);
  const DecodedVertex d = decode_vertex(b.data.data(), f);
  EXPECT_EQ(d.x, -5);
  EXPECT_EQ(d.y, -7);
  EXPECT_EQ(d.z, 65535);
  EXPECT_EQ(d.u, 300);
  EXPECT_EQ(d.v, 7);
  // The stored 64 would be 0.5 in a transformed vertex.
  EXPECT_EQ(d.weights[0], 0);
}


// One buffer serves every format and is refilled before each, so bytes of the previous format
// cannot satisfy the next check.
TEST(VertexDecode, EveryPositionNormalTextureAndWeightFormat) {
  Bytes b;
  // Positions (transformed): s8 / 128, s16 / 32768, float.
  b = {};
  b.at<kelprun::i8>(0, -128);
  b.at<kelprun::i8>(1, 64);
  b.at<kelprun::i8>(2, 127);
  DecodedVertex d = decode_vertex(b.data.data(), vertex_format(vtype(0, 0, 0, 1)));
  // Exact comparison holds because dividing by 128 or 32768 only changes a float's exponent.
  EXPECT_EQ(d.x, -1.0f);
  EXPECT_EQ(d.y, 0.5f);
  EXPECT_EQ(d.z, 127.0f / 128);
  b = {};
  b.at<kelprun::i16>(0, -32768);
  b.at<kelprun::i16>(2, 16384);
  b.at<kelprun::i16>(4, 1);
  d = decode_vertex(b.data.data(), vertex_format(vtype(0, 0, 0, 2)));
  EXPECT_EQ(d.x, -1.0f);
  EXPECT_EQ(d.y, 0.5f);
  EXPECT_EQ(d.z, 1.0f / 32768);
  // Normals: s16 32767 is exactly 1, s8 -127 is -1; float as is.
  b = {};
  b.at<kelprun::i16>(0, 32767);
  b.at<kelprun::i16>(2, -32767);
  d = decode_vertex(b.data.data(), vertex_format(vtype(0, 0, 2, 0)));
  // Normals scale by the largest positive value, unlike positions: 32767 gives 1 here, but 32767 /
  // 32768 as a position.
  EXPECT_EQ(d.nx, 1.0f);
  EXPECT_EQ(d.ny, -1.0f);
  b = {};
  b.at<kelprun::i8>(0, -127);
  d = decode_vertex(b.data.data(), vertex_format(vtype(0, 0, 1, 0)));
  EXPECT_EQ(d.nx, -1.0f);
  // Texture coordinates (transformed): u16 32768 is 1, u8 64 is 0.5; float as is.
  b = {};
  b.at<u16>(0, 32768);
  b.at<u16>(2, 65535);
  d = decode_vertex(b.data.data(), vertex_format(vtype(2, 0, 0, 0)));
  EXPECT_EQ(d.u, 1.0f);
  // Coordinates above 1 are not clamped; 65535 comes out just under 2.
  EXPECT_EQ(d.v, 65535.0f / 32768);
  b = {};
  b.at<u8>(0, 64);
  b.at<u8>(1, 255);
  d = decode_vertex(b.data.data(), vertex_format(vtype(1, 0, 0, 0)));
  EXPECT_EQ(d.u, 0.5f);
  EXPECT_EQ(d.v, 255.0f / 128);
  b = {};
  b.at(0, 0.25f);
  b.at(4, -3.0f);
  d = decode_vertex(b.data.data(), vertex_format(vtype(3, 0, 0, 0)));
  EXPECT_EQ(d.u, 0.25f);
  EXPECT_EQ(d.v, -3.0f);
  // Weights: u8 / 128, u16 / 32768, float.
  b = {};
  b.at<u8>(0, 128);
  b.at<u8>(1, 32);
  d = decode_vertex(b.data.data(), vertex_format(vtype(0, 0, 0, 0, 1, 2)));
  // An 8-bit weight of 128 is a full 1, and 32 is a quarter.
  EXPECT_EQ(d.weights[0], 1.0f);
  EXPECT_EQ(d.weights[1], 0.25f);
  b = {};
  b.at<u16>(0, 16384);
  d = decode_vertex(b.data.data(), vertex_format(vtype(0, 0, 0, 0, 2, 1)));
  EXPECT_EQ(d.weights[0], 0.5f);
  b = {};
  b.at(0, 0.75f);
  d = decode_vertex(b.data.data(), vertex_format(vtype(0, 0, 0, 0, 3, 1)));
  EXPECT_EQ(d.weights[0], 0.75f);
}

TEST(VertexDecode, ColourFormats) {
  struct Case {
    u32 format;
    u32 bytes;
    std::array<float, 4> rgba;
  };
  // Red sits in the lowest bits in each format. Five-bit channels repeat their top bits below, so
  // red 16 becomes 16 * 8 + 4 = 132, and green 1 becomes 8. Four-bit channels are multiplied by
  // 17: 0xF1A3 reads 3, 10, 1, 15 from the low end. In format 5 the top bit alone gives alpha 0 or
  // 255.
  const Case cases[] = {
      {7, 0x80402010, {0x10, 0x20, 0x40, 0x80}},
      {4, 0xFFFF, {255, 255, 255, 255}},
      {4, 0x07E0 | 0x10, {16 * 8 + 4, 255, 0, 255}},  // red 16, green 63
      {5, 0x8000 | 1u << 5, {0, 8, 0, 255}},
      {5, 0x7FFF, {255, 255, 255, 0}},
      {6, 0xF1A3, {3 * 17, 10 * 17, 1 * 17, 15 * 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Bytes b;
    b.at<u32>(0, c.bytes);
    if (c.format != 7) b.at<u16>(0, static_cast<u16>(c.bytes));
    const DecodedVertex d = decode_vertex(b.data.data(), vertex_format(vtype(0, c.format, 0, 0)));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array<float, 4>{d.r, d.g, d.b, d.a}), c.rgba);
  }
}

// Bone 0 takes x from 0.5 to 2.5, bone 1 takes it to 1 and y to 4. Half of each gives (1.75, 2,
// 0), and the world matrix then adds 10 to z.
TEST(VertexDecode, WorldPositionSkinsWithTheBonesThenTheWorld) {
  const VertexFormat f = vertex_format(vtype(0, 0, 0, 2, 1, 2));
  Bytes b;
  b.at<u8>(0, 64);  // 0.5
  b.at<u8>(1, 64);
  b.at<kelprun::i16>(f.position_offset, 16384);  // (0.5, 0, 0)
  b.at<kelprun::i16>(f.position_offset + 2, 0);
  b.at<kelprun::i16>(f.position_offset + 4, 0);
  // Slots 0 to 7 are the bones and slot 8 is the world matrix. Each holds three rows of three and
  // then the translation.
  std::array<std::array<float, 12>, 9> m{};
  m[0] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0};   // translate x by 2
  m[1] = {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 4, 0};   // scale 2, translate y by 4
  m[8] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 10};  // world: z + 10
  const auto p = vertex_world_position(b.data.data(), f, m);
  EXPECT_FLOAT_EQ(p[0], 0.5f * 2.5f + 0.5f * 1.0f);
  EXPECT_FLOAT_EQ(p[1], 2.0f);
  EXPECT_FLOAT_EQ(p[2], 10.0f);
}

}  // namespace
}  // namespace talvok
