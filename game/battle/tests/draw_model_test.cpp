// A fighter's body model drawn: a model file made by the asset writer, the colour given handed
// to the model and tinting its material, each bone's own world matrix in the list, the simple
// pass of two-player battles (and of the story tables) against the full one, and the
// not-drawn mark after a list too small for the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_guest.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace battle_test {
namespace {

namespace aw = talvok::asset_writer;

// The file has 0x10000 bytes before the list begins, and the list of 0x4000 words is as long; a
// larger model would run into the list.
constexpr u32 kFile = GuestCall::kInput + 0x60000, kList = GuestCall::kInput + 0x70000, kColour = BattleGuest::kScratch;
constexpr u32 kListWords = 0x4000;
constexpr u32 kSetupWord = 4844;
// Command numbers, found in the top byte of a list word; the low 24 bits are the argument.
constexpr u32 kDiffuseCommand = 0x56, kWorldMatrixCommand = 0x3B, kColourTestCommand = 39;
constexpr u32 kBones = 3;

// A list word has 24 bits for its argument, so a float loses its lowest 8 mantissa bits: 1.0,
// 0x3F800000, becomes 0x3F8000. Expected values must be cut the same way before they are compared.
u32 ge_float(float value) { return bits(value) >> 8; }

// Three bones one apart along x, each drawing its own part: one strip of four vertices.
std::vector<kelprun::u8> three_bone_model() {
  aw::GmoModelSpec m;
  for (u32 b = 0; b < kBones; ++b) {
    aw::GmoBoneSpec bone;
    bone.translation = aw::Vec3{static_cast<float>(b), 0, 0};
    // Bone b names part b, which works because this loop adds one part for each bone in the same
    // order.
    bone.draw_parts = {b};
    m.bones.push_back(bone);
    aw::GmoMeshSpec mesh;
    mesh.material = 0;
    mesh.draws = {{aw::kGmoDrawArrays, 0, 0x104, 4, 1, {0}}};  // a strip of four vertices
    aw::GmoArraySpec array;
    array.format = 0x10000000 | 0x11C;
    // The vertices can stay zero because the tests read the commands of the list and not the shape
    // drawn.
    array.vertices.assign(16 * 4, 0);
    aw::GmoPartSpec part;
    part.meshes = {mesh};
    part.arrays = {array};
    m.parts.push_back(part);
  }
  aw::GmoMaterialSpec material;
  // Red, green and blue differ, so a tint applied to the wrong channel changes the result.
  material.diffuse = aw::GmoColour{aw::Vec4{0.5f, 0.25f, 1.0f, 1.0f}, 0};
  m.materials = {material};
  return aw::write_gmo_model(m);
}

// Picks the arguments of one command in list order, which lets the tests use the first or last
// entry as the first or last setting made.
std::vector<u32> of_command(const std::vector<u32>& words, u32 command) {
  std::vector<u32> out;
  for (const u32 w : words) {
    if (w >> 24 == command) out.push_back(w & 0xFFFFFF);
  }
  return out;
}

// Holds a guest, one fighter and the model made from the file. The guest must stay declared before
// the fighter, whose initialiser already calls it; a model of 0 means that the set-up failed, and
// each test asserts on it first.
struct ModelField {
  BattleGuest g;
  u32 f = g.add(0, 0);
  u32 model = 0;

  ModelField() {
    const std::vector<kelprun::u8> file = three_bone_model();
    g.guest().runtime().memory.copy_in(kFile, file);
    model = g.call(symbols::sym_draw_fixture_model, {f, kFile, static_cast<u32>(file.size())});
  }
  // The list's words; none when it ran out.
  std::vector<u32> draw(const u32* colour, u32 words = kListWords) {
    // Without a colour the guest is given address 0 instead of a pointer, which is a different
    // case from passing white.
    if (colour != nullptr) g.store(kColour, *colour);
    // The count is kept signed, so a negative answer leaves the loop unrun and the list empty.
    const int32_t n = static_cast<int32_t>(
        g.call(symbols::sym_draw_fixture_draw, {f, colour != nullptr ? kColour : 0, kList, words}));
    std::vector<u32> list;
    for (int32_t i = 0; i < n; ++i) list.push_back(g.load(kList + 4 * static_cast<u32>(i)));
    return list;
  }
};

// The diffuse tinted by the colour word's red, green and blue (0xAABBGGRR).
u32 tinted(u32 diffuse, u32 colour) {
  // Each channel is multiplied and divided by 255, cutting the fraction: 128 tinted by 192 gives
  // 24576 / 255 = 96. A channel of 255 leaves the diffuse as it was, and alpha is left out because
  // the argument has no room for it.
  u32 out = 0;
  for (u32 shift = 0; shift < 24; shift += 8) out |= (((diffuse >> shift) & 0xFF) * ((colour >> shift) & 0xFF) / 255) << shift;
  return out;
}

// The draws share one model on purpose, as each step relies on the colour left by the one before;
// reordering them changes what is expected.
TEST(DrawModel, TheColourGivenTintsTheModelsMaterialAndStays) {
  ModelField d;
  ASSERT_NE(d.model, 0u);
  const std::vector<u32> untinted = of_command(d.draw(nullptr), kDiffuseCommand);
  ASSERT_EQ(untinted.size(), 2u) << "the material's diffuse, then the defaults";
  const u32 diffuse = untinted[0];
  // Guards the test itself: with equal channels a swap of red and green would go unseen.
  EXPECT_NE(diffuse & 0xFF, (diffuse >> 8) & 0xFF) << "the material's channels differ";

  const u32 colour = 0xFF4080C0;
  EXPECT_EQ(of_command(d.draw(&colour), kDiffuseCommand), (std::vector<u32>{tinted(diffuse, colour), 0xFFFFFF}));
  EXPECT_EQ(of_command(d.draw(nullptr), kDiffuseCommand).at(0), tinted(diffuse, colour)) << "the colour stays the model's";
  const u32 white = 0xFFFFFFFF;
  EXPECT_EQ(of_command(d.draw(&white), kDiffuseCommand).at(0), diffuse) << "white takes the tint away";

  // Sets the colour without drawing, so the draw that follows, given none, can only have it from
  // the model.
  d.g.store(kColour, 0xFF808080);
  d.g.call(symbols::sym_ChrSetModelParam, {d.f, kColour});
  EXPECT_EQ(of_command(d.draw(nullptr), kDiffuseCommand).at(0), tinted(diffuse, 0xFF808080)) << "the colour set alone";
}

TEST(DrawModel, EachBoneIsDrawnWithItsOwnWorldMatrixInEitherPass) {
  for (const u32 battle_flags : {0u, kFourPlayers}) {
    ModelField d;
    ASSERT_NE(d.model, 0u);
    d.g.store(d.g.battle(kBattleFlags), battle_flags);
    const std::vector<u32> matrices = of_command(d.draw(nullptr), kWorldMatrixCommand);
    for (u32 b = 0; b < kBones; ++b) {
      // Twelve values make a matrix: three axes, here unturned, and then the position. Bone 2
      // therefore ends in 2, 0, 0.
      const std::vector<u32> bone = {ge_float(1), ge_float(0), ge_float(0), ge_float(0), ge_float(1), ge_float(0),
                                     ge_float(0), ge_float(0), ge_float(1), ge_float(static_cast<float>(b)),
                                     ge_float(0), ge_float(0)};
      bool found = false;
      // Steps over whole matrices, so a match cannot begin in the middle of one, and the bound
      // keeps the comparison inside the list. Any matrix may match, since the order of the bones
      // is not what is tested.
      for (std::size_t at = 0; at + 12 <= matrices.size() && !found; at += 12) {
        found = std::equal(bone.begin(), bone.end(), matrices.begin() + static_cast<std::ptrdiff_t>(at));
      }
      EXPECT_TRUE(found) << "bone " << b << (battle_flags != 0 ? ", the full pass" : ", the simple pass");
    }
  }
}

TEST(DrawModel, TheBattleKindPicksThePassAndAShortListMarksTheFighter) {
  struct Case {
    const char* name;
    u32 battle_flags, mode, sub_mode;
    int32_t setup_word;
    u32 words;
    bool simple, drawn;
  };
  // With four players the simple pass needs mode 2, sub-mode 1 and a set-up word from 0 to 2; 3
  // and -1 lie just outside on either side. The last case gives 24 words, too few for even the
  // simple pass.
  const Case cases[] = {
      {"two players: the simple pass", 0, 1, 0, 0, kListWords, true, true},
      {"four players: the full pass", kFourPlayers, 1, 0, 0, kListWords, false, true},
      {"four players, story sub-mode 1, set-up 0", kFourPlayers, 2, 1, 0, kListWords, true, true},
      {"four players, story sub-mode 1, set-up 2", kFourPlayers, 2, 1, 2, kListWords, true, true},
      {"four players, story sub-mode 1, set-up 3", kFourPlayers, 2, 1, 3, kListWords, false, true},
      {"four players, story sub-mode 1, set-up -1", kFourPlayers, 2, 1, -1, kListWords, false, true},
      {"four players, story sub-mode 0", kFourPlayers, 2, 0, 0, kListWords, false, true},
      {"the simple pass out of list: not drawn", 0, 1, 0, 0, 24, true, false},
  };
  for (const Case& c : cases) {
    ModelField d;
    ASSERT_NE(d.model, 0u);
    d.g.store(d.g.battle(kBattleFlags), c.battle_flags);
    d.g.store(d.g.battle(kMode), c.mode);
    d.g.store(d.g.battle(kSubMode), c.sub_mode);
    d.g.store(d.g.battle(kSetupWord), static_cast<u32>(c.setup_word));
    // The mark starts as the opposite of what is expected, so a draw that never touched it would
    // fail in both directions.
    d.g.store(d.f + kState, c.drawn ? kNotDrawn : 0);
    const std::vector<u32> drawn = d.draw(nullptr, c.words);
    EXPECT_EQ(d.g.load(d.f + kState), c.drawn ? 0u : kNotDrawn) << c.name;
    // A draw that ran out gives no words, so there are no commands to look at.
    if (!c.drawn) continue;
    const std::vector<u32> colour_test = of_command(drawn, kColourTestCommand);
    ASSERT_FALSE(colour_test.empty()) << c.name;
    // The last setting decides, because the colour test may be switched more than once within a
    // list.
    EXPECT_EQ(colour_test.back(), c.simple ? 1u : 0u) << c.name << ": the simple pass ends with the colour test on";
    EXPECT_EQ(of_command(drawn, kDiffuseCommand).size(), 2u) << c.name << ": the model's material drawn";
  }
}

}  // namespace
}  // namespace battle_test
