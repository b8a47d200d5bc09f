// The command executor: the register file, matrix uploads with their index registers, the
// view lean, the CLUT load and the texture-stale flag.
#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ge/ge_command.h"
#include "ge_fixture.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok::test {
namespace {

u32 word(u32 command, u32 argument) { return GE_COMMAND_WORD(command, argument); }
// The argument carries the upper 24 bits of the float: 1.0f is 0x3F800000 and travels as 0x3F8000.
u32 float_word(u32 command, float value) {
  return word(command, GE_FLOAT_ARGUMENT(std::bit_cast<u32>(value)));
}
// Float values with a zero low byte survive the 24-bit argument exactly.
float element(u32 i) { return static_cast<float>(i + 1) * 0.5f; }

constexpr u32 kClutSource = 0x08200000;

// One run of the executor: `setup` prepares memory and state, `words` are executed in order, and
// `check` looks at the state after the last one. `setup` may be left empty; `check` may not.
struct CommandCase {
  const char* name;
  std::function<void(kelprun::Runtime&)> setup;
  std::vector<u32> words;  // each executed with its own address operand 0
  std::function<void(const GpuState&)> check;
};

// Builds the index command followed by `count` data words. It relies on each matrix's data command
// being numbered one above its index command.
std::vector<u32> upload(u32 index_command, u32 count, u32 first_index = 0) {
  std::vector<u32> words = {word(index_command, first_index)};
  for (u32 i = 0; i < count; ++i) words.push_back(float_word(index_command + 1, element(i)));
  return words;
}

// Byte i holds seed + i modulo 256, so a copied byte shows both its offset and which source it
// came from. The 2048 bytes cover the largest load, 63 blocks of 32.
void fill_clut_source(kelprun::Runtime& rt, u32 at, kelprun::u8 seed) {
  std::vector<kelprun::u8> bytes(2048);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<kelprun::u8>(seed + i);
  rt.memory.copy_in(at, bytes);
}

// Splits the address as the registers hold it: 0x08200000 becomes 0x200000 and 0x080000, and only
// bits 24 to 27 survive in the upper part. The load word has to come last because it starts the
// copy from the address set before it.
std::vector<u32> clut_load(u32 source, u32 blocks) {
  return {word(GE_CMD_CLUT_ADDRESS, source & 0xFFFFFF), word(GE_CMD_CLUT_ADDRESS_UPPER, (source >> 8) & 0x0F0000),
          word(GE_CMD_CLUT_LOAD, blocks)};
}

const CommandCase kCommandCases[] = {
    {"ThirteenWorldWordsFillTwelveAndDropTheLast", {}, upload(GE_CMD_WORLD_MATRIX_INDEX, 13),
     [](const GpuState& g) {
       for (u32 i = 0; i < 12; ++i) EXPECT_EQ(g.matrices.world_matrix[i], element(i)) << i;
       // The index counts the thirteenth word although that word was dropped, so it ends at 13 and
       // not at 12.
       EXPECT_EQ(g.registers.ge_registers[GE_CMD_WORLD_MATRIX_INDEX], word(GE_CMD_WORLD_MATRIX_INDEX, 13));
       EXPECT_EQ(g.registers.ge_registers[GE_CMD_WORLD_MATRIX_DATA], 0u);  // data words are not stored
     }},
    {"UploadIndexWrapsFrom255To0", {},
     [] {
       // Only the low byte of 0xFFFFFF counts, so the upload starts at index 255. After two words
       // the register holds index 1, with the upper bits gone.
       std::vector<u32> words = upload(GE_CMD_PROJECTION_MATRIX_INDEX, 2, 0xFFFFFF);
       return words;
     }(),
     [](const GpuState& g) {
       // Index 255 is past the matrix (dropped); the wrap brings the next word to element 0.
       EXPECT_EQ(g.matrices.projection_matrix[0], element(1));
       EXPECT_EQ(g.registers.ge_registers[GE_CMD_PROJECTION_MATRIX_INDEX],
                 word(GE_CMD_PROJECTION_MATRIX_INDEX, 1));
     }},
    {"BoneIndexKeepsOnlyItsLowByte", {}, upload(GE_CMD_BONE_MATRIX_INDEX, 2, 0x12305E),
     [](const GpuState& g) {
       // 0x12305E is cut to 0x5E, which is 94. The two words fill the last two of the 96 bone
       // elements and leave the index at 0x60.
       EXPECT_EQ(g.matrices.bone_matrices[94], element(0));
       EXPECT_EQ(g.matrices.bone_matrices[95], element(1));
       EXPECT_EQ(g.registers.ge_registers[GE_CMD_BONE_MATRIX_INDEX], word(GE_CMD_BONE_MATRIX_INDEX, 0x60));
     }},
    {"TexgenAndViewUploads", {},
     [] {
       std::vector<u32> words = upload(GE_CMD_TEXGEN_MATRIX_INDEX, 12);
       const std::vector<u32> view = upload(GE_CMD_VIEW_MATRIX_INDEX, 12);
       words.insert(words.end(), view.begin(), view.end());
       return words;
     }(),
     [](const GpuState& g) {
       for (u32 i = 0; i < 12; ++i) {
         EXPECT_EQ(g.matrices.texgen_matrix[i], element(i));
         EXPECT_EQ(g.matrices.view_matrix[i], element(i));
         EXPECT_EQ(g.matrices.uploaded_view[i], element(i));
       }
     }},
    {"ViewLeanSubtractsFromTheTranslationOnly",
     [](kelprun::Runtime&) {
       live_switches().view_lean = {true, 2, {0.25f, -1.5f}};
     },
     upload(GE_CMD_VIEW_MATRIX_INDEX, 12),
     [](const GpuState& g) {
       for (u32 i = 0; i < 12; ++i) {
         // Elements 9 and 10 are the x and y of the translation. With element(9) = 5 and
         // element(10) = 5.5 the leaned view holds 4.75 and 7, while uploaded_view keeps the
         // values as they were sent.
         const float lean = i == 9 ? 0.25f : i == 10 ? -1.5f : 0.0f;
         EXPECT_EQ(g.matrices.view_matrix[i], element(i) - lean) << i;
         EXPECT_EQ(g.matrices.uploaded_view[i], element(i)) << i;
       }
     }},
    {"ClutLoadOf63BlocksCopies1024Bytes", [](kelprun::Runtime& rt) { fill_clut_source(rt, kClutSource, 3); },
     clut_load(kClutSource, 0x3F),
     [](const GpuState& g) {
       // 63 blocks of 32 bytes would be 2016 bytes; the copy stops at the table's 1024, and the
       // statistics record the shortened size.
       for (u32 i = 0; i < 1024; ++i) ASSERT_EQ(g.addresses.clut[i], static_cast<kelprun::u8>(3 + i)) << i;
       EXPECT_EQ(g.statistics.clut_address, kClutSource);
       EXPECT_EQ(g.statistics.clut_bytes, 1024u);
       EXPECT_EQ(g.statistics.largest_clut_load, 1024u);
       EXPECT_TRUE(g.texture.texture_dirty);
     }},
    {"ClutLoadOfZeroBlocksRecordsButCopiesNothing",
     [](kelprun::Runtime& rt) {
       fill_clut_source(rt, kClutSource, 3);
       gpu_state().texture.texture_dirty = false;
       gpu_state().statistics.largest_clut_load = 64;
     },
     [] {
       std::vector<u32> words = clut_load(kClutSource + 0x10, 0x40);  // only the low six bits count
       return words;
     }(),
     [](const GpuState& g) {
       EXPECT_EQ(g.addresses.clut[0], 0u);
       EXPECT_EQ(g.statistics.clut_address, kClutSource + 0x10);
       EXPECT_EQ(g.statistics.clut_bytes, 0u);
       // The largest load is a running maximum, so a load of nothing leaves the 64 from the setup.
       // The texture still becomes stale.
       EXPECT_EQ(g.statistics.largest_clut_load, 64u);
       EXPECT_TRUE(g.texture.texture_dirty);
     }},
    {"ClutLoadReadsFromAnAliasedAddress",
     [](kelprun::Runtime& rt) {
       fill_clut_source(rt, kClutSource, 1);
       fill_clut_source(rt, 0x04100000, 100);
       // The two places are filled from different seeds, so clut[0] == 1 proves that the bytes
       // came from the alias's target. Copying from the address as given would yield 100.
       gpu_state().aliases.vram_aliases[0x04100000] = kClutSource;
     },
     clut_load(0x04100000, 2),
     [](const GpuState& g) {
       EXPECT_EQ(g.addresses.clut[0], 1u);
       EXPECT_EQ(g.addresses.clut[63], 64u);
       EXPECT_EQ(g.addresses.clut[64], 0u);
       EXPECT_EQ(g.statistics.clut_address, kClutSource);
       EXPECT_EQ(g.statistics.clut_bytes, 64u);
     }},
    {"ClutLoadOutsideMemoryKeepsTheTable",
     [](kelprun::Runtime&) { gpu_state().addresses.clut[5] = 9; },
     clut_load(0x0A000000 - 32, 2),
     [](const GpuState& g) {
       // The first of the two blocks still lies in RAM and the second begins at its end. Nothing
       // is copied, not even the part that fits, but the requested 64 bytes are still recorded.
       EXPECT_EQ(g.addresses.clut[5], 9u);
       EXPECT_EQ(g.statistics.clut_bytes, 64u);
     }},
    {"TextureRegistersMarkTheTextureStale",
     [](kelprun::Runtime&) { gpu_state().texture.texture_dirty = false; },
     {word(GE_CMD_TEXTURE_FORMAT, 5)},
     [](const GpuState& g) {
       EXPECT_TRUE(g.texture.texture_dirty);
       EXPECT_EQ(g.registers.ge_registers[GE_CMD_TEXTURE_FORMAT], word(GE_CMD_TEXTURE_FORMAT, 5));
     }},
    {"OtherRegistersLeaveTheTextureAlone",
     [](kelprun::Runtime&) { gpu_state().texture.texture_dirty = false; },
     {word(GE_CMD_TEXTURE_FILTER, 1), word(GE_CMD_PRIMITIVE, 0x030003), word(GE_CMD_BLEND, 0x123)},
     [](const GpuState& g) {
       EXPECT_FALSE(g.texture.texture_dirty);
       EXPECT_EQ(g.registers.ge_registers[GE_CMD_PRIMITIVE], word(GE_CMD_PRIMITIVE, 0x030003));
       EXPECT_EQ(g.registers.ge_registers[GE_CMD_BLEND], word(GE_CMD_BLEND, 0x123));
     }},
};

class GeCommands : public GeTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(GeCommands, Execute) {
  const CommandCase& c = GetParam();
  // Calling an empty std::function throws, and several cases have no setup.
  if (c.setup) c.setup(rt);
  for (const u32 w : c.words) ge_command(rt, w, 0);
  c.check(gpu_state());
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GeCommands, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeTest, TextureRegisterRangesMarkTheTextureStale) {
  std::vector<u32> stale;
  for (u32 n = 0; n < 256; ++n) {
    // Data words are not stored in the register file, so the comparison of the stored word below
    // would fail for these five.
    if (n == GE_CMD_BONE_MATRIX_DATA || n == GE_CMD_WORLD_MATRIX_DATA || n == GE_CMD_VIEW_MATRIX_DATA ||
        n == GE_CMD_PROJECTION_MATRIX_DATA || n == GE_CMD_TEXGEN_MATRIX_DATA) {
      continue;
    }
    // The flag stays set once raised, so it is lowered before each command to tie it to that
    // command alone.
    gpu_state().texture.texture_dirty = false;
    ge_command(rt, word(n, 0), 0);
    EXPECT_EQ(gpu_state().registers.ge_registers[n], word(n, 0));
    if (gpu_state().texture.texture_dirty) stale.push_back(n);
  }
  std::vector<u32> expected;
  // Expected are 160 to 191, 194 to 197 and 203. Registers 192 and 193 fall inside the range but
  // leave the texture alone.
  for (u32 n = 160; n <= 197; ++n) {
    if (n < 192 || n == 194 || n == 195 || n == 196 || n == 197) expected.push_back(n);
  }
  expected.push_back(203);
  EXPECT_EQ(stale, expected);
}

}  // namespace
}  // namespace talvok::test
