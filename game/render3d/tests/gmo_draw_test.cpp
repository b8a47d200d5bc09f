// Models drawn bone by bone through the writer: skinning matrices from the blend bones,
// meshes hidden by their group, bones drawn late, material passes and the modulation colour,
// compiled lists against inline geometry, and lists too small for the draw.
#include <gtest/gtest.h>

#include <algorithm>

#include "gmo_draw_guest.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace gmo_draw_test {
namespace {

namespace aw = talvok::asset_writer;

// The top byte is the vertex size, which array_of() relies on; the low 24 bits are the GE's vertex
// type.
constexpr u32 kFormat = 0x10000000 | 0x11C;  // 16 bytes a vertex, no indices
// The top byte is 24 here, and bit 14 holds the weight count less one.
constexpr u32 kWeightsFormat = 0x18000000 | 0x11C | 1u << 9 | 1u << 14;  // two weights (8-bit)

// One strip starting at vertex 0. It reaches the list as a primitive word with type 4 above bit 16
// and the vertex count below, so four vertices read 0x040004.
aw::GmoDrawSpec strip(u32 array, u32 vertices) {
  aw::GmoDrawSpec d;
  d.kind = aw::kGmoDrawArrays;
  d.array = array;
  d.primitive = 0x104;  // sequential triangle strip
  d.count_a = vertices;
  d.count_b = 1;
  d.indices = {0};
  return d;
}

aw::GmoArraySpec array_of(u32 format, u32 vertices) {
  aw::GmoArraySpec a;
  a.format = format;
  // Zeros are enough, as the tests compare commands, registers and matrices and no pixels. Four
  // vertices of 24 bytes make 96 bytes.
  a.vertices.assign(static_cast<std::size_t>(format >> 24) * vertices, 0);
  return a;
}

aw::GmoMaterialSpec plain_material(float alpha = 1) {
  aw::GmoMaterialSpec m;
  m.diffuse = aw::GmoColour{aw::Vec4{0.5f, 0.25f, 1.0f, alpha}, 0};
  return m;
}

aw::Mat4 identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Bones 0 and 1 an arm, bone 2 the skin over both (one mesh with a blend subset).
aw::GmoModelSpec skinned_arm() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec shoulder, elbow, skin;
  shoulder.translation = aw::Vec3{1, 0, 0};
  elbow.parent = 0;
  elbow.translation = aw::Vec3{0, 2, 0};
  elbow.angles_zyx = aw::Vec3{0, 0, 0.5f};
  skin.blend_bones = {0, 1};
  aw::Mat4 unbind = identity();
  // Element 13 is y in the translation row. Moving down by 2 cancels the elbow's rest offset, so
  // the skin turns about the elbow and not about the shoulder.
  unbind[13] = -2;
  skin.blend_matrices = {identity(), unbind};
  // The two arm bones have no parts; they matter just through the matrices they lend to the skin.
  skin.draw_parts = {0};
  m.bones = {shoulder, elbow, skin};
  aw::GmoPartSpec part;
  aw::GmoMeshSpec mesh;
  mesh.material = 0;
  mesh.blend_subset = {0, 1};
  mesh.draws = {strip(0, 4)};
  part.meshes = {mesh};
  part.arrays = {array_of(kWeightsFormat, 4)};
  m.parts = {part};
  m.materials = {plain_material()};
  return m;
}

// Three bones drawing one part each, bone 0 late; each part's mesh its own array.
aw::GmoModelSpec three_parts(u32 late_bone, bool hide_second) {
  aw::GmoModelSpec m;
  for (u32 b = 0; b < 3; ++b) {
    aw::GmoBoneSpec bone;
    bone.translation = aw::Vec3{static_cast<float>(b), 0, 0};
    bone.draw_parts = {b};
    // A late_bone beyond 2, such as the 5 some tests pass, matches no bone, so none is drawn late.
    if (b == late_bone) bone.draw_late = 1;
    m.bones.push_back(bone);
    aw::GmoPartSpec part;
    aw::GmoMeshSpec mesh;
    mesh.material = 0;
    // The strips have 3, 4 and 5 vertices, so the count in a primitive word tells which bone drew
    // it.
    mesh.draws = {strip(0, 3 + b)};
    if (hide_second && b == 1) mesh.group_low = 0x2;
    part.meshes = {mesh};
    part.arrays = {array_of(kFormat, 3 + b)};
    m.parts.push_back(part);
  }
  m.materials = {plain_material()};
  return m;
}

// Loads a model, draws it at kList and picks commands out of the words. Another draw starts at
// kList again, so words must be copied, and a list run, before the next draw.
class DrawTest : public ::testing::Test {
 protected:
  u32 load(const aw::GmoModelSpec& spec) {
    const u32 model = g.load(aw::write_gmo_model(spec));
    EXPECT_NE(model, 0u);
    // Builds the world matrices once; the draws and bone_world() read them as they stand.
    g.call(symbols::sym_GmoUpdateAll, {model});
    return model;
  }
  // The draw into an unbounded list; its words.
  std::vector<u32> draw(u32 model, u32 mode = 0xFFFF) {
    // The writer advances this holder, so it has to be set back before another draw. The 0 passed
    // as size holder below means no limit.
    g.set_word(GmoDrawGuest::kHolder, GmoDrawGuest::kList);
    EXPECT_EQ(g.call(symbols::sym_GmoDrawModel, {model, GmoDrawGuest::kHolder, 0, mode}), 1u);
    return g.words(GmoDrawGuest::kList, g.words_written());
  }
  static std::vector<u32> of_command(const std::vector<u32>& words, u32 command) {
    std::vector<u32> out;
    for (u32 w : words) {
      // A GE word has its command in the top byte and its argument in the other 24 bits.
      if (w >> 24 == command) out.push_back(w & 0xFFFFFF);
    }
    return out;
  }
  std::vector<float> bone_world(u32 model, u32 bone) {
    return g.floats(g.call(symbols::sym_GmoGetBone, {model, bone}) + g.call(symbols::sym_draw_bone_field, {kWorld}), 16);
  }

  GmoDrawGuest g;
};

TEST_F(DrawTest, SkinningMatricesAreTheOffsetsTimesTheBones) {
  const u32 model = load(skinned_arm());
  const std::vector<u32> words = draw(model);
  const GeRun run = g.run_ge(GmoDrawGuest::kList, static_cast<u32>(words.size()));
  ASSERT_EQ(run.error, "");
  const std::vector<float> shoulder = bone_world(model, 0), elbow = bone_world(model, 1);
  // Offset 0 is the identity, offset 1 moves down by 2 first.
  for (int r = 0; r < 4; ++r) {
    // The GE keeps four rows of three per matrix, leaving out the fourth column, so the second
    // bone's matrix starts at element 12.
    for (int c = 0; c < 3; ++c) {
      // The GE keeps 24-bit floats.
      EXPECT_NEAR(run.matrices.bone_matrices[3 * r + c], shoulder[4 * r + c], 4e-5f);
      // The offset's last row is 0, -2, 0, 1, so the product's last row is the elbow's translation
      // minus twice its y row; the other rows are the elbow's own.
      const float unbound = elbow[4 * r + c] + (r == 3 ? -2 * elbow[4 + c] : 0);
      EXPECT_NEAR(run.matrices.bone_matrices[12 + 3 * r + c], unbound, 8e-5f);
    }
  }
  const auto& world = run.matrices.world_matrix;
  EXPECT_EQ(std::vector<float>(world.begin(), world.end()),
            (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})) << "skinned: no bone in the world matrix";
  // The two blend bones must not split the skin: one mesh gives one primitive.
  EXPECT_EQ(of_command(words, 0x04).size(), 1u);
}

TEST_F(DrawTest, LateBonesDrawLastAndGroupMasksHideMeshes) {
  const u32 model = load(three_parts(0, false));
  // The low half is the vertex count: 4 and 5 come from bones 1 and 2, and 3 from bone 0, which
  // moved to the end.
  std::vector<u32> prims = of_command(draw(model), 0x04);
  EXPECT_EQ(prims, (std::vector<u32>{0x040004, 0x040005, 0x040003})) << "bones 1, 2, then the late bone 0";
  const u32 hidden = load(three_parts(5, true));
  prims = of_command(draw(hidden), 0x04);
  EXPECT_EQ(prims, (std::vector<u32>{0x040003, 0x040005})) << "the second mesh's group is not the model's";
}

TEST_F(DrawTest, MeshesOfOneStateWriteTheStateOnce) {
  const u32 model = load(three_parts(5, false));
  const std::vector<u32> words = draw(model);
  EXPECT_EQ(of_command(words, 0x17).size(), 1u) << "lighting";
  EXPECT_EQ(of_command(words, 0x56).size(), 2u) << "the material pass is cached across meshes; then the defaults";
  // A world matrix is twelve data words, so three bones write 36.
  EXPECT_EQ(of_command(words, 0x3B).size(), 3u * 12) << "one world matrix per bone";
}

TEST_F(DrawTest, ATransparentDiffuseWithoutLayersDrawsNothing) {
  aw::GmoModelSpec spec = three_parts(5, false);
  spec.materials = {plain_material(0)};
  EXPECT_TRUE(of_command(draw(load(spec)), 0x04).empty());
}

TEST_F(DrawTest, TheModelColourTintsTheMaterial) {
  const u32 model = load(three_parts(5, false));
  // The colour's alpha is FF, so only red, green and blue change.
  g.call(symbols::sym_GmoSetColor, {model, 0xFF808080});
  const std::vector<u32> words = draw(model);
  const u32 material = g.call(symbols::sym_GmoGetMaterial, {model, 0});
  const u32 diffuse = g.word(material + g.call(symbols::sym_draw_material_colours, {}) + 4);
  u32 tinted = 0;
  // Integer arithmetic that cuts the fraction, as the runtime's must: FF becomes 0x80, and 0x7F
  // gives 127 * 128 / 255 = 63, or 0x3F. Alpha is left out because command 0x56 carries three
  // channels.
  for (int shift = 0; shift < 24; shift += 8) tinted |= (((diffuse >> shift) & 0xFF) * 0x80 / 255) << shift;
  EXPECT_EQ(of_command(words, 0x56), (std::vector<u32>{tinted, 0xFFFFFF})) << "then the untinted defaults";
}

TEST_F(DrawTest, AutomaticPassesFollowTheLayers) {
  aw::GmoModelSpec spec = three_parts(5, false);
  aw::GmoMaterialSpec m = plain_material();
  m.emission = aw::GmoColour{std::nullopt, 0xFF204060};
  m.reflection = 0.5f;
  aw::GmoLayerSpec layer;
  layer.preset = 0x85;
  m.layers = {layer};
  spec.materials = {m};
  const u32 model = load(spec);
  const u32 material = g.call(symbols::sym_GmoGetMaterial, {model, 0});
  // One pass each for the base, the layer, the emission and the reflection.
  EXPECT_EQ(g.call(symbols::sym_GmoMaterialPassCount, {material}), 4u);
  const std::vector<u32> blends = of_command(draw(model), 0xDF);
  // Per mesh: base (alpha, one minus alpha), layer 0x85 (alpha, one), emission (alpha, one),
  // reflection (alpha, one minus alpha); then the defaults.
  std::vector<u32> expected;
  for (int mesh = 0; mesh < 3; ++mesh) expected.insert(expected.end(), {0x32, 0xA2, 0xA2, 0x32});
  expected.push_back(0x32);
  EXPECT_EQ(blends, expected);
  // 0xFFFB clears bit 0x4 of the mode. The extra passes go with the render state, so three
  // primitives remain where the full draw has twelve.
  EXPECT_EQ(of_command(draw(model, 0xFFFB), 0x04).size(), 3u) << "without render state: one pass a mesh";
}

TEST_F(DrawTest, CompiledListsDrawAsInlineGeometry) {
  const u32 model = load(skinned_arm());
  const std::vector<u32> inline_words = draw(model);
  // Has to run before the model is prepared and drawn again, since the second draw overwrites this
  // list.
  const GeRun inline_run = g.run_ge(GmoDrawGuest::kList, static_cast<u32>(inline_words.size()));
  ASSERT_EQ(g.call(symbols::sym_GmoPrepare, {model, 1}), 1u);
  const std::vector<u32> compiled = draw(model);
  EXPECT_EQ(of_command(compiled, 0x0A).size(), 1u) << "a CALL of the mesh's list";
  EXPECT_TRUE(of_command(compiled, 0x04).empty());
  const GeRun compiled_run = g.run_ge(GmoDrawGuest::kList, static_cast<u32>(compiled.size()));
  ASSERT_EQ(compiled_run.error, "");
  EXPECT_EQ(compiled_run.matrices, inline_run.matrices);
  // Vertex address, vertex type and primitive: the GE follows the CALL, so it must end with the
  // same values as after the inline words.
  for (u32 reg : {0x01u, 0x12u, 0x04u}) EXPECT_EQ(compiled_run.registers[reg], inline_run.registers[reg]) << reg;
  const u32 blocks = g.call(symbols::sym_draw_slot_blocks, {1});
  g.call(symbols::sym_GmoUnprepare, {model, 1});
  EXPECT_EQ(g.call(symbols::sym_draw_slot_blocks, {1}), blocks - 1);
}

// Every writer asks for all the words it may write, so the smallest list that takes the draw
// can be longer than the words written; every smaller one leaves the caller's words alone.
TEST_F(DrawTest, ListsTooSmallLeaveTheCallersWordsAndTheirGuards) {
  const u32 model = load(skinned_arm());
  const u32 written = static_cast<u32>(draw(model).size());
  constexpr u32 kGuard = 0xDEADBEEF;
  u32 smallest = 0;
  // Grows the limit a word at a time and stops at the first list the draw accepts. If none is
  // accepted, smallest stays 0 and the last check fails.
  for (u32 words = 0; words <= written + 64 && smallest == 0; ++words) {
    // The guards are laid anew because the end of the list moves with the limit and the previous
    // round, or the draw above, left other words there.
    for (u32 i = 0; i < 8; ++i) g.set_word(GmoDrawGuest::kList + 4 * (words + i), kGuard);
    g.set_word(GmoDrawGuest::kHolder, GmoDrawGuest::kList);
    // Three odd bytes that do not make a word: they must not let another word in, and they must
    // still be there in the remaining size.
    g.set_word(GmoDrawGuest::kSize, 4 * words + 3);
    const u32 ok = g.call(symbols::sym_GmoDrawModel, {model, GmoDrawGuest::kHolder, GmoDrawGuest::kSize, 0xFFFF});
    SCOPED_TRACE("words " + std::to_string(words));
    if (ok == 1) {
      smallest = words;
      EXPECT_EQ(g.word(GmoDrawGuest::kHolder), GmoDrawGuest::kList + 4 * written);
      EXPECT_EQ(g.word(GmoDrawGuest::kSize), 4 * (words - written) + 3);
    } else {
      EXPECT_EQ(ok, 0u);
      // A refused draw may have written inside the list, but the holder and the size must read as
      // if it had not begun.
      EXPECT_EQ(g.word(GmoDrawGuest::kHolder), GmoDrawGuest::kList);
      EXPECT_EQ(g.word(GmoDrawGuest::kSize), 4 * words + 3);
    }
    // Checked after success and refusal alike: nothing may be written past the limit in either
    // case.
    for (u32 i = 0; i < 8; ++i) ASSERT_EQ(g.word(GmoDrawGuest::kList + 4 * (words + i)), kGuard);
  }
  EXPECT_GE(smallest, written);
}

TEST_F(DrawTest, CompiledListsAreExactlyFull) {
  const u32 model = load(three_parts(5, false));
  const u32 before = g.call(symbols::sym_draw_slot_blocks, {1});
  ASSERT_EQ(g.call(symbols::sym_GmoPrepare, {model, 1}), 1u);
  // Three parts of one mesh each give three compiled lists, one block apiece in slot 1.
  EXPECT_EQ(g.call(symbols::sym_draw_slot_blocks, {1}), before + 3);
  for (u32 p = 0; p < 3; ++p) {
    const u32 mesh = g.call(symbols::sym_GmoPartGetMesh, {g.call(symbols::sym_GmoGetPart, {model, p}), 0});
    // The mesh's word at offset 12 holds the address of its compiled list.
    const u32 list = g.word(mesh + 12);
    // Vertex type, two addresses and one primitive (a strip of 3 + p), then RET.
    EXPECT_EQ(g.word(list + 4 * 5), 0x04040003u + p);
    EXPECT_EQ(g.word(list + 4 * 6), 0x0B000000u);
  }
}

TEST_F(DrawTest, ThroughTheGraphicsLibrary) {
  const u32 model = load(skinned_arm());
  const u32 alone = static_cast<u32>(draw(model).size());
  // The model, then the library's model matrix written again.
  i32 words = static_cast<i32>(g.call(symbols::sym_draw_through_gu, {model, GmoDrawGuest::kList, 4096}));
  // The library's matrix takes 13 words: the 0x3A command that selects the first element, then
  // twelve data words.
  ASSERT_EQ(words, static_cast<i32>(alone + 13));
  EXPECT_EQ(g.word(GmoDrawGuest::kList + 4 * alone), 0x3A000000u);
  // Too little room for the model: its words are refused, the library's list goes on.
  words = static_cast<i32>(g.call(symbols::sym_draw_through_gu, {model, GmoDrawGuest::kList, 20}));
  EXPECT_EQ(words, 13);
  EXPECT_EQ(g.word(GmoDrawGuest::kList), 0x3A000000u);
  words = static_cast<i32>(g.call(symbols::sym_draw_through_gu, {model, GmoDrawGuest::kList, 5}));
  EXPECT_EQ(words, -1) << "the library's own matrix overflows its list";
}

TEST_F(DrawTest, VideoMemoryGeometryDrawsTheSame) {
  const u32 model = load(skinned_arm());
  const std::vector<u32> words = draw(model);
  // The plain run comes first, as preparing the model changes the addresses the next draw writes.
  const GeRun plain = g.run_ge(GmoDrawGuest::kList, static_cast<u32>(words.size()));
  ASSERT_EQ(g.call(symbols::sym_GmoPrepare, {model, 4}), 1u);
  const std::vector<u32> moved = draw(model);
  const GeRun video = g.run_ge(GmoDrawGuest::kList, static_cast<u32>(moved.size()));
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.matrices, plain.matrices);
  const u32 part = g.call(symbols::sym_GmoGetPart, {model, 0});
  const u32 copy = g.word(part + 20);
  // The vertex address command and the base word before it.
  const auto at = std::find_if(moved.begin() + 1, moved.end(), [](u32 w) { return w >> 24 == 0x01; });
  ASSERT_NE(at, moved.end());
  // The base word holds address bits 24 to 27 in its bits 16 to 19. A base of 0x040000 moved up by
  // 8 and an address of 0x000800 give 0x04000800.
  const u32 vertices = (*at & 0xFFFFFF) | (*(at - 1) & 0x0F0000) << 8;
  // Strictly greater, because the arrays do not begin at the first byte of the part's copy.
  EXPECT_GT(vertices, copy) << "the vertices are read from the part's copy";
  EXPECT_LT(vertices, copy + 0x1000);
  EXPECT_NE(video.registers[0x01], plain.registers[0x01]);
  g.call(symbols::sym_GmoUnprepare, {model, 4});
}

// The plain draw of a hand-built instance: hidden, drawn, and drawn under the game state's
// flag 0x100 that takes the fog bit away.
TEST_F(DrawTest, DrawSimpleHonoursTheInstanceFlags) {
  const u32 model = load(three_parts(5, false));
  const u32 instance = GmoDrawGuest::kData + 0x3000;
  for (u32 i = 0; i < 24; ++i) g.set_word(instance + 4 * i, 0);
  // Of the 24 cleared words the test fills two: the flags at offset 0 and the model's address at
  // 56.
  g.set_word(instance + 56, model);
  const auto fog_words = [&](u32 flags, u32 state_flags) {
    g.set_word(instance, flags);
    g.set_word(symbols::sym_GameState, state_flags);
    const i32 n = static_cast<i32>(g.call(symbols::sym_draw_simple, {instance, GmoDrawGuest::kList, 8192}));
    EXPECT_GE(n, 0);
    // The expectation above does not end the lambda, so a negative result is raised to 0 before it
    // could turn into a huge word count.
    return of_command(g.words(GmoDrawGuest::kList, static_cast<u32>(std::max(n, 0))), 0x1F);
  };
  // A hidden instance writes no fog word at all, not even the defaults that follow a drawn model.
  EXPECT_TRUE(fog_words(0x1, 0).empty()) << "hidden";
  // One word is enough: the defaults want fog on as well, and a state already set is not written
  // again.
  EXPECT_EQ(fog_words(0, 0), (std::vector<u32>{1}));
  EXPECT_EQ(fog_words(0x10, 0x100), (std::vector<u32>{1})) << "the instance keeps the bit";
  EXPECT_EQ(fog_words(0, 0x100), (std::vector<u32>{0, 1})) << "off for the model, on again with the defaults";
}

}  // namespace
}  // namespace gmo_draw_test
