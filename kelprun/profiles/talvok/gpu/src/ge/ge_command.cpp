/*
 * Executes a display list word by using its top byte as an index into a table of 256 handlers. The
 * default handler just keeps the word in the register file; the others also latch an address, fill
 * a matrix element, mark the texture state as changed, load the CLUT or draw. Handlers depend on
 * what earlier words left in the register file, such as a matrix index or the CLUT address, so
 * words must arrive in list order. Each word is passed to the census after its handler has run.
 */
#include "ge/ge_command.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/ge_draw.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {

using kelprun::Runtime;

namespace {

using Handler = void (*)(Runtime&, GpuState&, u32 word, u32 operand);

constexpr u32 kClutBytesLimit = 1024;

// The 24-bit argument is the upper part of a 32-bit float, and the shift also pushes the command
// byte out: argument 0x3F8000 becomes 0x3F800000, which is 1.0.
float float_argument(u32 word) { return std::bit_cast<float>(word << 8); }

void store(Runtime&, GpuState& g, u32 word, u32) { g.registers.ge_registers[word >> 24] = word; }

// The flag is raised even when the word equals the one already stored; no comparison is made.
void texture_register(Runtime& runtime, GpuState& g, u32 word, u32 operand) {
  store(runtime, g, word, operand);
  g.texture.texture_dirty = true;
}

// The register keeps the raw word, while the address field gets the operand, to which the walker
// has already applied base and offset.
void vertex_address(Runtime& runtime, GpuState& g, u32 word, u32 operand) {
  store(runtime, g, word, operand);
  g.addresses.vertex_address = operand;
}

void index_address(Runtime& runtime, GpuState& g, u32 word, u32 operand) {
  store(runtime, g, word, operand);
  g.addresses.index_address = operand;
}

// One data word of a matrix upload: the register of the command before it holds the next
// element's index, which advances (wrapping at 256) even past the matrix's end.
u32 upload_element(GpuState& g, u32 word, std::span<float> matrix) {
  const u32 index_command = (word >> 24) - 1;
  u32& index_register = g.registers.ge_registers[index_command];
  const u32 k = index_register & 0xFF;
  if (k < matrix.size()) matrix[k] = float_argument(word);
  index_register = GE_COMMAND_WORD(index_command, (k + 1) & 0xFF);
  return k;
}

void bone_data(Runtime&, GpuState& g, u32 word, u32) { upload_element(g, word, g.matrices.bone_matrices); }
void world_data(Runtime&, GpuState& g, u32 word, u32) { upload_element(g, word, g.matrices.world_matrix); }
void projection_data(Runtime&, GpuState& g, u32 word, u32) {
  upload_element(g, word, g.matrices.projection_matrix);
}
void texgen_data(Runtime&, GpuState& g, u32 word, u32) { upload_element(g, word, g.matrices.texgen_matrix); }

void view_data(Runtime&, GpuState& g, u32 word, u32) {
  const u32 k = upload_element(g, word, g.matrices.view_matrix);
  // An index past the matrix wrote nothing, and going on would write outside uploaded_view.
  if (k >= g.matrices.view_matrix.size()) return;
  // uploaded_view keeps the guest's own value, taken before the lean below alters view_matrix. The
  // lean applies per upload and does not add up, since each upload overwrites the element first.
  g.matrices.uploaded_view[k] = g.matrices.view_matrix[k];
  const ViewLean& lean = live_switches().view_lean;
  // Element 9 is reduced by offsets[0] and element 10 by offsets[1].
  if (lean.on && (k == 9 || k == 10)) g.matrices.view_matrix[k] -= lean.offsets[k - 9];
}

void primitive(Runtime& runtime, GpuState& g, u32 word, u32 operand) {
  store(runtime, g, word, operand);
  ge_draw(runtime, word);
}

void clut_load(Runtime& runtime, GpuState& g, u32 word, u32 operand) {
  texture_register(runtime, g, word, operand);
  const auto& r = g.registers.ge_registers;
  // Bits 16 to 19 of the upper register become address bits 24 to 27, and the lower register
  // supplies bits 4 to 23, so the source is 16-byte aligned. For example 0x080000 and 0x123450
  // give 0x08123450.
  u32 source = ((r[GE_CMD_CLUT_ADDRESS_UPPER] & 0x0F0000) << 8) | (r[GE_CMD_CLUT_ADDRESS] & 0xFFFFF0);
  if (const auto alias = g.aliases.vram_aliases.find(source); alias != g.aliases.vram_aliases.end()) {
    source = alias->second;
  }
  // The low six bits count blocks of 32 bytes. A count of 63 would be 2016 bytes, so the cap
  // limits the copy to 1024, which is 32 blocks.
  const u32 bytes = std::min((word & 0x3F) * 32, kClutBytesLimit);
  g.statistics.clut_address = source;
  g.statistics.clut_bytes = bytes;
  g.statistics.largest_clut_load = std::max(g.statistics.largest_clut_load, bytes);
  // A zero count or a source outside guest memory leaves the previous CLUT contents in place,
  // although the statistics above already show the request.
  if (bytes != 0 && runtime.memory.in_range(source, bytes)) {
    runtime.memory.copy_out(source, std::span(g.addresses.clut.data(), bytes));
  }
}

constexpr std::array<Handler, 256> make_table() {
  std::array<Handler, 256> table{};
  // Filling the table with store first means no entry is null, so ge_command can call through it
  // for whatever top byte a list contains.
  for (Handler& h : table) h = store;
  table[GE_CMD_VERTEX_ADDRESS] = vertex_address;
  table[GE_CMD_INDEX_ADDRESS] = index_address;
  table[GE_CMD_PRIMITIVE] = primitive;
  table[GE_CMD_BONE_MATRIX_DATA] = bone_data;
  table[GE_CMD_WORLD_MATRIX_DATA] = world_data;
  table[GE_CMD_VIEW_MATRIX_DATA] = view_data;
  table[GE_CMD_PROJECTION_MATRIX_DATA] = projection_data;
  table[GE_CMD_TEXGEN_MATRIX_DATA] = texgen_data;
  for (u32 n = GE_CMD_TEXTURE_ADDRESS0; n <= GE_CMD_TEXTURE_SIZE7; ++n) table[n] = texture_register;
  for (const u32 n : {GE_CMD_TEXTURE_MODE, GE_CMD_TEXTURE_FORMAT, GE_CMD_CLUT_FORMAT, GE_CMD_TEXTURE_FLUSH}) {
    table[n] = texture_register;
  }
  table[GE_CMD_CLUT_LOAD] = clut_load;
  return table;
}

constexpr std::array<Handler, 256> kCommands = make_table();

}  // namespace

void ge_command(Runtime& runtime, u32 word, u32 operand) {
  GpuState& g = gpu_state();
  kCommands[word >> 24](runtime, g, word, operand);
  ge_command_census(g.census, g.registers.ge_registers, g.frame_number + 1, word);
}

}  // namespace talvok
