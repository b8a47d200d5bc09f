/*
 * Counts which GE commands and which render settings a game uses over a range of frames. For a
 * command inside the range, ge_command_census updates the plain tallies and, for primitives,
 * palette loads and block transfers, has ge_feature_census describe the register state as short
 * texts that are counted by their wording. The registers are an array indexed by command number,
 * with the argument in the low 24 bits. All results gather in the caller's GeCensus, which
 * ge_census_text turns into the report. The state hash at the end stands apart and touches no
 * census.
 */
#include "talvok/gpu/ge_census.h"

#include <cstdarg>
#include <cstdio>

#include "shared/ge_commands.h"

namespace talvok {
namespace {

using kelprun::u32;
using Registers = std::array<u32, 256>;

// The buffer holds 159 characters and the terminator; vsnprintf cuts anything longer, so a new
// feature text has to stay under that or two different states could be counted as one.
std::string text(const char* format, ...) {
  char buffer[160];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return buffer;
}

// The address is split over two registers: bits 16 to 21 of the upper one become address bits 24
// to 29. Upper 0x040000 with low 0x088000 gives 0x04088000, which is VRAM. The mask drops the two
// bits above, so an upper byte of 0x44 counts as 0x04.
const char* memory_name(u32 address_register, u32 upper_register) {
  const u32 address = ((upper_register & 0x3F0000) << 8) | (address_register & 0xFFFFFF);
  return address >= 0x04000000 && address <= 0x047FFFFF ? "VRAM" : "RAM";
}

// Matrix uploads are left out of the census altogether, even out of the per-command counts.
bool is_matrix_data(u32 command) {
  return command == GE_CMD_BONE_MATRIX_DATA || command == GE_CMD_WORLD_MATRIX_DATA ||
         command == GE_CMD_VIEW_MATRIX_DATA || command == GE_CMD_PROJECTION_MATRIX_DATA ||
         command == GE_CMD_TEXGEN_MATRIX_DATA;
}

bool on(const Registers& r, u32 n) { return (r[n] & 1) != 0; }

// Counts features for one command and, for a primitive, also builds a text of the settings that
// matter together. start_combination has to come before the first combine and finish after the
// last, because finish counts the text as it then stands.
class Features {
 public:
  explicit Features(GeCensus& census) : census_(census) {}
  void add(const std::string& feature) { ++census_.features[feature]; }
  // A feature that is also part of the combination text.
  void combine(const std::string& feature) {
    add(feature);
    combination_ += " | " + feature;
  }
  void start_combination(const char* dimension) { combination_ = dimension; }
  void finish() { add("combination: " + combination_); }

 private:
  GeCensus& census_;
  std::string combination_;
};

// Runs last before finish, so the texture function closes the combination text. With texturing off
// the other texture registers are not read, since what they hold has no bearing on the draw.
void texture_features(Features& f, const Registers& r) {
  if (!on(r, 30)) {
    f.combine("texture: off");
    return;
  }
  const u32 function = r[201];
  f.combine(text("texture: func %u alpha %u doubling %u", function & 7, (function >> 8) & 1, (function >> 16) & 1));
  const u32 format = r[195] & 15;
  f.add(text("texture format %u, swizzled %u", format, r[194] & 1));
  // Sizes are stored as powers of two: a register value of 0x0908 gives 1 << 8 by 1 << 9,
  // "256x512".
  f.add(text("texture size %ux%u", 1u << (r[184] & 15), 1u << ((r[184] >> 8) & 15)));
  f.add(text("texture levels: max %u, mode %u", (r[194] >> 16) & 7, (r[194] >> 8) & 1));
  f.add(text("texture filter: min %u mag %u", r[198] & 7, (r[198] >> 8) & 1));
  f.add(text("texture wrap: s %s t %s", (r[199] & 1) ? "clamp" : "repeat", ((r[199] >> 8) & 1) ? "clamp" : "repeat"));
  f.add(text("texture coordinates: mode %u projection %u", r[192] & 3, (r[192] >> 8) & 3));
  if (std::string(memory_name(r[160], r[168])) == "VRAM") {
    f.add(text("texture source: VRAM+%06X (a framebuffer)", r[160] & 0x1FFFF0));
  } else {
    f.add("texture source: RAM");
  }
  // Only formats 4 to 7 pass, the ones that look their colours up in a palette; for the others the
  // palette register would be noise.
  if (format > 3 && (format & 8) == 0) {
    const u32 clut = r[197];
    f.add(text("clut: format %u shift %u mask %02X start %u", clut & 3, (clut >> 2) & 31, (clut >> 8) & 0xFF,
               (clut >> 16) & 31));
  }
  if ((function & 7) == 2 || (function & 7) == 4) f.add(text("texture env colour %06X", r[202] & 0xFFFFFF));
}

void primitive_features(Features& f, const Registers& r, u32 word) {
  const u32 t = r[18];
  const bool two_d = ((t >> 23) & 1) != 0;
  const char* d = two_d ? "2D" : "3D";
  f.add(text("prim type %u %s", (word >> 16) & 7, d));
  // The count field holds one less than the number of weights, and it means something only when a
  // weight format is set: field 3 gives 4 weights with a format and 0 without. The morph count
  // below is stored one less in the same way.
  const u32 weights = ((t >> 9) & 3) != 0 ? ((t >> 14) & 7) + 1 : 0;
  f.add(text("vertex: %s tc%u col%u nrm%u pos%u weight%u x%u idx%u morph%u", d, t & 3, (t >> 2) & 7, (t >> 5) & 3,
             (t >> 7) & 3, (t >> 9) & 3, weights, (t >> 11) & 3, ((t >> 18) & 7) + 1));
  f.add(text("target: colour at VRAM+%06X stride %u format %u", r[156] & 0x1FFFF0, r[157] & 0x7FC, r[210] & 3));
  f.add(text("scissor %u,%u to %u,%u", r[212] & 0x3FF, (r[212] >> 10) & 0x3FF, r[213] & 0x3FF, (r[213] >> 10) & 0x3FF));
  // A clear draw stops here, before start_combination and finish, so clears add no combination
  // entry and their blend, test and texture settings are not counted.
  if (on(r, 211)) {
    f.add(text("clear mode: colour %u alpha/stencil %u depth %u", (r[211] >> 8) & 1, (r[211] >> 9) & 1,
               (r[211] >> 10) & 1));
    return;
  }
  f.start_combination(d);
  if (on(r, 33)) {
    const u32 src = r[223] & 15, dst = (r[223] >> 4) & 15;
    f.combine(text("blend: eq %u src %u dst %u", (r[223] >> 8) & 7, src, dst));
    // Factor 10 selects the fixed colour, so the two colour registers are recorded only when a
    // factor uses them.
    if (src == 10) f.add(text("blend fixed A %06X", r[224] & 0xFFFFFF));
    if (dst == 10) f.add(text("blend fixed B %06X", r[225] & 0xFFFFFF));
  } else {
    f.combine("blend: off");
  }
  if (on(r, 34)) {
    f.combine(text("alpha test: func %u ref %u mask %02X", r[219] & 7, (r[219] >> 8) & 0xFF, (r[219] >> 16) & 0xFF));
  } else {
    f.combine("alpha test: off");
  }
  // The register is a mask: bit 0 set turns depth writing off.
  const bool depth_write = !on(r, 231);
  // A 2D draw gets a depth entry only when the test is on, and never one for culling, fog,
  // lighting or depth range. This keeps 2D combinations from splitting on registers left over from
  // 3D draws.
  if (two_d) {
    if (on(r, 35)) f.combine(text("depth test in 2D: func %u, write %s", r[222] & 7, depth_write ? "on" : "off"));
  } else {
    f.combine(on(r, 35) ? text("depth test: func %u", r[222] & 7) : std::string("depth test: off"));
    f.combine(depth_write ? "depth write: on" : "depth write: off");
    f.add(text("depth buffer at VRAM+%06X stride %u", r[158] & 0x1FFFF0, r[159] & 0x7FC));
    f.add(text("depth range: min %u max %u", r[214] & 0xFFFF, r[215] & 0xFFFF));
    f.combine(on(r, 29) ? text("cull: on, face %u", r[155] & 1) : std::string("cull: off"));
    f.add(on(r, 31) ? "fog: on" : "fog: off");
    if (on(r, 23)) {
      f.add(text("lighting: on, lights %u%u%u%u, types %u %u %u %u, mode %u, material update %u", r[24] & 1, r[25] & 1,
                 r[26] & 1, r[27] & 1, r[95] & 0x3FF, r[96] & 0x3FF, r[97] & 0x3FF, r[98] & 0x3FF, r[94] & 1, r[83] & 7));
    } else {
      f.add("lighting: off");
    }
    f.add(on(r, 28) ? "depth clip/clamp: on" : "depth clip/clamp: off");
  }
  if (on(r, 36)) {
    f.combine(text("stencil: func %u ref %u mask %02X, ops %u %u %u", r[220] & 7, (r[220] >> 8) & 0xFF,
                   (r[220] >> 16) & 0xFF, r[221] & 7, (r[221] >> 8) & 7, (r[221] >> 16) & 7));
  } else {
    // Added without combine: stencil, colour test, logic op and write mask enter the combination
    // only when in use, which keeps the common texts short. Blend and alpha test are named there
    // even when off.
    f.add("stencil: off");
  }
  if (on(r, 39)) {
    f.combine(text("colour test: func %u", r[216] & 3));
  } else {
    f.add("colour test: off");
  }
  if (on(r, 40)) {
    f.combine(text("logic op: %u", r[230] & 15));
  } else {
    f.add("logic op: off");
  }
  f.add(on(r, 32) ? "dither: on" : "dither: off");
  f.add(on(r, 37) ? "antialias: on" : "antialias: off");
  f.add(on(r, 80) ? "shade model: gouraud" : "shade model: flat");
  if ((r[232] & 0xFFFFFF) != 0 || (r[233] & 0xFF) != 0) {
    f.combine(text("write mask: rgb %06X alpha %02X", r[232] & 0xFFFFFF, r[233] & 0xFF));
  } else {
    f.add("write mask: none");
  }
  texture_features(f, r);
  f.finish();
}

}  // namespace

// Other commands fall through and count nothing. For a transfer, bit 0 of the word picks 4 or 2
// bytes a pixel.
void ge_feature_census(GeCensus& census, const Registers& r, u32 command, u32 word) {
  Features f(census);
  if (command == GE_CMD_TRANSFER_START) {
    f.add(text("transfer %s -> %s, %u bytes a pixel", memory_name(r[178], r[179]), memory_name(r[180], r[181]),
               (word & 1) != 0 ? 4u : 2u));
  } else if (command == GE_CMD_CLUT_LOAD) {
    f.add(text("clut load from %s, format %u", memory_name(r[176], r[177]), r[197] & 3));
  } else if (command == GE_CMD_PRIMITIVE) {
    primitive_features(f, r, word);
  }
}

void ge_command_census(GeCensus& census, const Registers& r, kelprun::u64 frame, u32 word) {
  const u32 n = word >> 24;
  // Both ends of the range are included: first 10 and last 12 cover three frames.
  if (!census.on || frame < census.first || frame > census.last || is_matrix_data(n)) return;
  ++census.commands[n];
  if (n == GE_CMD_PRIMITIVE || n == GE_CMD_CLUT_LOAD || n == GE_CMD_TRANSFER_START) ge_feature_census(census, r, n, word);
  if (n == GE_CMD_PRIMITIVE) {
    // The type is in bits 16 to 18 and the vertex count in the low 16 bits: a word ending in
    // 0x030006 adds one draw and 6 vertices to type 3.
    const u32 type = (word >> 16) & 7;
    ++census.primitive_draws[type];
    census.primitive_vertices[type] += word & 0xFFFF;
    ++census.vertex_types[r[18] & 0xFFFFFF];
    // Each primitive lands in exactly one of these three tallies. Clear mode is asked first, so a
    // clear with texturing enabled does not show up under a texture format.
    if (on(r, 211)) {
      ++census.clear_draws;
    } else if (on(r, 30)) {
      ++census.texture_formats[r[195] & 15];
    } else {
      ++census.untextured_draws;
    }
    ++census.framebuffer_formats[r[210] & 3];
  }
  if (n == GE_CMD_TRANSFER_START) ++census.transfers;
}

// Feature lines come first, one feature a line, then one line for each tally. Zero entries are
// skipped, so a number missing from a line means it was not seen. Two draws of type 3 with 12
// vertices in all print as " 3:2/12".
std::string ge_census_text(const GeCensus& census) {
  std::string out;
  for (const auto& [feature, count] : census.features) out += "GE feature | " + feature + " | " + std::to_string(count) + "\n";
  out += "GE commands used (command: count):";
  for (u32 n = 0; n < 256; ++n) {
    if (census.commands[n] != 0) out += text(" %x:", n) + std::to_string(census.commands[n]);
  }
  out += "\nGE primitives (type: draws/vertices):";
  for (u32 type = 0; type < census.primitive_draws.size(); ++type) {
    if (census.primitive_draws[type] == 0) continue;
    out += " " + std::to_string(type) + ":" + std::to_string(census.primitive_draws[type]) + "/" +
           std::to_string(census.primitive_vertices[type]);
  }
  out += "\nGE vertex types (word: draws):";
  for (const auto& [type, draws] : census.vertex_types) out += text(" 0x%08X:", type) + std::to_string(draws);
  out += "\nGE textured draws by format:";
  for (u32 format = 0; format < census.texture_formats.size(); ++format) {
    if (census.texture_formats[format] != 0) out += " " + std::to_string(format) + ":" + std::to_string(census.texture_formats[format]);
  }
  out += "; untextured " + std::to_string(census.untextured_draws) + ", clear-mode " + std::to_string(census.clear_draws) +
         ", block transfers " + std::to_string(census.transfers);
  out += "\nGE framebuffer formats (format: draws):";
  for (u32 format = 0; format < census.framebuffer_formats.size(); ++format) {
    if (census.framebuffer_formats[format] != 0) {
      out += " " + std::to_string(format) + ":" + std::to_string(census.framebuffer_formats[format]);
    }
  }
  return out + "\n";
}

// Folds the listed registers into one number with the FNV-1a constants, taking a whole 24-bit
// argument at each step instead of a byte. The order of the list is part of the result, so
// reordering or extending it changes every hash. Registers outside it do not count: two draws that
// differ only in texture address (160) or colour target (156) hash alike. Different states can
// also share a hash, as with any 32-bit one.
u32 ge_state_hash(const Registers& r) {
  static constexpr u32 kRegisters[] = {23, 29, 155, 81, 80, 83, 84, 85, 86, 88, 30, 201, 202,
                                       72, 73, 74, 75, 33, 223, 224, 225, 34, 219, 35, 222, 231};
  u32 h = 0x811C9DC5u;
  // The mask drops the command byte, leaving only the argument; the product wraps at 32 bits, as
  // FNV expects.
  for (const u32 n : kRegisters) h = (h ^ (r[n] & 0xFFFFFF)) * 16777619u;
  return h;
}

}  // namespace talvok
