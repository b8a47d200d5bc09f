/*
 * Checks the census of graphics commands: how a command is counted by number, primitive and
 * format, which descriptive texts its registers yield, the hash over part of the register file,
 * and the report at exit. The tests fill a plain array of 256 register words by hand and pass it
 * in with one command word, so no command executor runs. sprite_registers() supplies the common
 * starting state, which single tests then change.
 */
#include "talvok/gpu/ge_census.h"

#include <gtest/gtest.h>

#include "shared/ge_commands.h"

namespace talvok {
namespace {

using kelprun::u32;
using Registers = std::array<u32, 256>;

// The argument is not masked, so it must fit in 24 bits or it would spill into the command number.
u32 word(u32 command, u32 argument) { return command << 24 | argument; }

// A 2D sprite: blending (equation 0, factors 2 and 3), alpha test, texturing with the alpha bit.
Registers sprite_registers() {
  Registers r{};
  r[18] = 1u << 23 | 2 << 7 | 7 << 2 | 3;  // through mode, float positions, 8888 colours, float uv
  r[33] = 1;
  r[223] = 0 << 8 | 3 << 4 | 2;
  r[34] = 1;
  r[219] = 0xFF << 16 | 0x10 << 8 | 4;
  r[30] = 1;
  r[201] = 1 << 8;
  r[195] = 3;
  r[210] = 1;
  return r;
}

TEST(GeCensus, CommandsAreCountedOnlyInTheirFramesAndNeverTheMatrixData) {
  GeCensus census;
  census.on = true;
  census.first = 10;
  census.last = 20;
  const Registers r = sprite_registers();
  // Both ends of the range count: frames 10 and 20 are taken, 9 and 21 are not. That gives two
  // draws of primitive type 6 and, at two vertices each, four vertices.
  for (const kelprun::u64 frame : {9u, 10u, 20u, 21u}) {
    ge_command_census(census, r, frame, word(GE_CMD_PRIMITIVE, 6 << 16 | 2));
    ge_command_census(census, r, frame, word(GE_CMD_WORLD_MATRIX_DATA, 0));
    ge_command_census(census, r, frame, word(GE_CMD_BONE_MATRIX_DATA, 0));
    ge_command_census(census, r, frame, word(GE_CMD_TRANSFER_START, 1));
  }
  EXPECT_EQ(census.commands[GE_CMD_PRIMITIVE], 2u);
  EXPECT_EQ(census.commands[GE_CMD_WORLD_MATRIX_DATA], 0u);
  EXPECT_EQ(census.commands[GE_CMD_BONE_MATRIX_DATA], 0u);
  EXPECT_EQ(census.primitive_draws[6], 2u);
  EXPECT_EQ(census.primitive_vertices[6], 4u);
  EXPECT_EQ(census.texture_formats[3], 2u);
  EXPECT_EQ(census.framebuffer_formats[1], 2u);
  EXPECT_EQ(census.transfers, 2u);
  EXPECT_EQ(census.features.at("transfer RAM -> RAM, 4 bytes a pixel"), 2u);
  GeCensus off;
  ge_command_census(off, r, 1, word(GE_CMD_PRIMITIVE, 0));
  EXPECT_EQ(off.commands[GE_CMD_PRIMITIVE], 0u);
}

TEST(GeCensus, ASpriteCountsItsCombination) {
  GeCensus census;
  ge_feature_census(census, sprite_registers(), GE_CMD_PRIMITIVE, word(GE_CMD_PRIMITIVE, 6 << 16 | 2));
  // The texts are exact map keys, so a changed space or word fails here. The alpha test register
  // 0xFF1004 reads from its low byte upward: function 4, reference 16, mask FF.
  for (const char* feature :
       {"prim type 6 2D", "vertex: 2D tc3 col7 nrm0 pos2 weight0 x0 idx0 morph1",
        "target: colour at VRAM+000000 stride 0 format 1", "scissor 0,0 to 0,0",
        "combination: 2D | blend: eq 0 src 2 dst 3 | alpha test: func 4 ref 16 mask FF | texture: func 0 alpha 1 doubling 0",
        "stencil: off", "colour test: off", "logic op: off", "write mask: none", "texture format 3, swizzled 0",
        "texture source: RAM", "shade model: flat"}) {
    EXPECT_EQ(census.features.count(feature), 1u) << feature;
  }
  EXPECT_EQ(census.features.count("depth write: on"), 0u) << "2D draws name no depth write";
}

TEST(GeCensus, AClearCountsOnlyItsBasicTexts) {
  GeCensus census;
  Registers r = sprite_registers();
  // Bit 0 turns clear mode on, bit 8 clears colour and bit 10 depth. Bit 9 stays 0, hence
  // "alpha/stencil 0" in the text.
  r[211] = 1 | 1 << 8 | 1 << 10;
  r[156] = 0x088000;
  r[157] = 512;
  r[212] = 0;
  r[213] = 271 << 10 | 479;
  ge_feature_census(census, r, GE_CMD_PRIMITIVE, word(GE_CMD_PRIMITIVE, 6 << 16 | 2));
  std::vector<std::string> texts;
  for (const auto& [feature, count] : census.features) texts.push_back(feature);
  // The whole list is compared, in the map's alphabetical order. Blending, alpha test and
  // texturing are still on in the registers, yet a clear must add no text for them.
  EXPECT_EQ(texts, (std::vector<std::string>{"clear mode: colour 1 alpha/stencil 0 depth 1", "prim type 6 2D",
                                             "scissor 0,0 to 479,271",
                                             "target: colour at VRAM+088000 stride 512 format 1",
                                             "vertex: 2D tc3 col7 nrm0 pos2 weight0 x0 idx0 morph1"}));
  GeCensus clut;
  // The address is split over two registers: the low 24 bits here, the top byte in bits 16 to 23
  // of the next. Together they give 0x04088000, which lies in video memory.
  r[176] = 0x088000;
  r[177] = 0x040000;
  r[197] = 3;
  ge_feature_census(clut, r, GE_CMD_CLUT_LOAD, word(GE_CMD_CLUT_LOAD, 1));
  EXPECT_EQ(clut.features.count("clut load from VRAM, format 3"), 1u);
}

TEST(GeCensus, TheStateHashSeesOnlyItsRegisters) {
  Registers a = sprite_registers();
  Registers b = a;
  b[160] = 0x123450;  // the texture address
  EXPECT_EQ(ge_state_hash(a), ge_state_hash(b));
  b[GE_CMD_MATERIAL_DIFFUSE] = 0x00FF00;
  EXPECT_NE(ge_state_hash(a), ge_state_hash(b));
  Registers c = a;
  c[223] |= 0xFF000000u;  // the command byte is not part of it
  EXPECT_EQ(ge_state_hash(a), ge_state_hash(c));
  Registers zero{};
  // The start value and multiplier are those of 32-bit FNV. XOR with zero changes nothing, so
  // all-zero registers leave just the 26 multiplications; hashing one register more or fewer
  // breaks this value.
  u32 h = 0x811C9DC5u;
  for (int i = 0; i < 26; ++i) h *= 16777619u;
  EXPECT_EQ(ge_state_hash(zero), h);
}

TEST(GeCensus, TheExitTextListsOnlyWhatWasUsedInAscendingOrder) {
  GeCensus census;
  census.commands[0xD3] = 1;
  census.commands[GE_CMD_PRIMITIVE] = 3;
  census.primitive_draws[6] = 2;
  census.primitive_vertices[6] = 4;
  census.primitive_draws[3] = 1;
  census.primitive_vertices[3] = 3;
  // The larger key goes in first, so the ascending order in the report cannot come from the order
  // of insertion.
  census.vertex_types[0x80019C] = 2;
  census.vertex_types[0x19C] = 1;
  census.texture_formats[5] = 2;
  census.untextured_draws = 1;
  census.clear_draws = 1;
  census.transfers = 4;
  census.framebuffer_formats[3] = 3;
  census.features["prim type 6 2D"] = 2;
  census.features["blend: off"] = 3;
  // Command numbers are printed in hexadecimal, primitive types and formats in decimal. Entries
  // with a count of zero are left out of the lists.
  EXPECT_EQ(ge_census_text(census),
            "GE feature | blend: off | 3\n"
            "GE feature | prim type 6 2D | 2\n"
            "GE commands used (command: count): 4:3 d3:1\n"
            "GE primitives (type: draws/vertices): 3:1/3 6:2/4\n"
            "GE vertex types (word: draws): 0x0000019C:1 0x0080019C:2\n"
            "GE textured draws by format: 5:2; untextured 1, clear-mode 1, block transfers 4\n"
            "GE framebuffer formats (format: draws): 3:3\n");
}

}  // namespace
}  // namespace talvok
