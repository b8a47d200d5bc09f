/*
 * Turns a list of named particle commands into bytecode. put_command looks a name up in kCommands,
 * writes the opcode and lets the row's operand letters say how the numbers are encoded; the two
 * wait commands have no row and go to put_wait. Operands hands the numbers out in order and throws
 * when they run out, and numbers left over throw too. The output is local to
 * write_particle_program, so a throw leaves no partial program behind.
 */
#include "talvok/asset_writer/particle_program_writer.h"

#include <bit>
#include <stdexcept>
#include <string_view>

#include "talvok/asset_writer/byte_writer.h"

namespace talvok::asset_writer {

namespace {

using kelprun::u32;

// Operand kinds: c a frame count (one byte below 128, else two), f f32, h u16, b u8; m an
// axis mask ored into the opcode, then one f per axis; k a channel mask ored into the
// opcode, then one b per channel; * the rest as bytes.
struct Command {
  std::string_view name;
  u32 opcode;
  std::string_view operands;
};

// Opcodes that take a mask leave its bits clear: pos_set covers 0x80 to 0x87 with three axes,
// colour1 covers 0xC0 to 0xCF with four channels. No row starts below 0x80, because those values
// belong to the waits.
constexpr Command kCommands[] = {
    {"pos_set", 0x80, "m"}, {"pos_add", 0x88, "m"}, {"vel_set", 0x90, "m"}, {"vel_add", 0x98, "m"},
    {"size_fade", 0xA0, "cf"}, {"cell_invalid", 0xA1, ""}, {"gravity", 0xA2, "f"}, {"drag", 0xA3, "f"},
    {"nop", 0xA4, ""}, {"life_rand", 0xA6, "hh"}, {"chance", 0xA7, "b"}, {"jitter", 0xA8, "fff"},
    {"cone", 0xA9, "f"}, {"child_rand", 0xAA, "hh"}, {"vel_scale", 0xAB, "f"}, {"size_fade_rand", 0xAC, "cff"},
    {"white", 0xAD, ""}, {"looks_0", 0xAE, ""}, {"looks_1", 0xAF, ""}, {"looks_2", 0xB0, ""}, {"looks_3", 0xB1, ""},
    {"unframe", 0xB2, ""}, {"pair_c", 0xB3, "cbbb"}, {"mark9", 0xB4, ""}, {"unmark9", 0xB5, ""},
    {"rotate", 0xB6, "cf"}, {"seek", 0xB7, "b"}, {"attract", 0xB8, "bff"}, {"child_motion", 0xB9, "h"},
    {"colour1_rand", 0xBA, "bbbb"}, {"colour2_rand", 0xBB, "bbbb"}, {"cell_rand", 0xBC, "bb"}, {"speed", 0xBD, "ff"},
    {"vel_mul", 0xBE, "fff"}, {"attach", 0xBF, "b"}, {"colour1", 0xC0, "ck"}, {"colour2", 0xD0, "ck"},
    {"colours_rand", 0xE0, "bbbb"}, {"per_frame", 0xE1, "b"}, {"mark3", 0xE2, ""}, {"user", 0xE3, "b"},
    {"mirror_u", 0xE4, "b"}, {"mirror_v", 0xE5, "b"}, {"turn_on", 0xE6, ""}, {"turn_off", 0xE7, ""},
    {"stretch", 0xE8, "f"}, {"colours_masked", 0xE9, "*"}, {"pair_a", 0xEA, "c*"}, {"pair_b", 0xEB, "c*"},
    {"param", 0xEC, "bf"}, {"spin", 0xED, "ffb"}, {"emitter", 0xF0, "hb"}, {"child_at", 0xF1, "h"},
    {"child_copy", 0xF2, "h"}, {"turn_axis", 0xF4, "ffff"}, {"mark29", 0xF7, ""}, {"repeat", 0xFA, "b"},
    {"repeat_end", 0xFB, ""}, {"loop", 0xFC, ""}, {"loop_end", 0xFD, ""}, {"end", 0xFF, ""},
};

const Command& find(const std::string& name) {
  for (const Command& c : kCommands) {
    if (c.name == name) return c;
  }
  throw std::invalid_argument("unknown particle command " + name);
}

// The operands from `at` on, as the command's table row says.
class Operands {
 public:
  // Keeps a reference, so the ParOp must outlive this reader.
  Operands(const ParOp& op) : op_(op) {}
  double next() {
    if (at_ >= op_.operands.size()) throw std::invalid_argument("too few operands for " + op_.name);
    return op_.operands[at_++];
  }
  bool done() const { return at_ == op_.operands.size(); }
  std::size_t left() const { return op_.operands.size() - at_; }

 private:
  const ParOp& op_;
  std::size_t at_ = 0;
};

// The top bit of the first byte marks the two-byte form, leaving 15 bits for the count, at most
// 32767. For example 300 (0x12C) becomes 0x81 0x2C.
void put_count(ByteWriter& out, u32 n) {
  if (n < 0x80) {
    out.u8_(n);
    return;
  }
  out.u8_(0x80 | (n >> 8));
  out.u8_(n & 0xFF);
}

// The first byte is opcode and count in one: 0x40 says a cell byte follows, 0x20 says the count
// goes on in a second byte. That leaves 13 bits for long counts, at most 8191. A wait of 300 is
// 0x21 0x2C, and with a cell 0x61 0x2C and then the cell.
void put_wait(ByteWriter& out, Operands& in, bool with_cell) {
  const u32 n = static_cast<u32>(in.next());
  const u32 cell_bits = with_cell ? 0x40 : 0;
  if (n < 0x20) {
    out.u8_(cell_bits | n);
  } else {
    out.u8_(cell_bits | 0x20 | (n >> 8));
    out.u8_(n & 0xFF);
  }
  if (with_cell) out.u8_(static_cast<u32>(in.next()));
}

void put_operand(ByteWriter& out, Operands& in, char kind, u32 mask) {
  switch (kind) {
    case 'c': put_count(out, static_cast<u32>(in.next())); break;
    case 'f': out.u32_(std::bit_cast<u32>(static_cast<float>(in.next()))); break;
    case 'h': out.u16_(static_cast<u32>(in.next())); break;
    case 'b': out.u8_(static_cast<u32>(in.next())); break;
    case 'm':
      for (u32 k = 0; k < 3; ++k) {
        if ((mask & (1u << k)) != 0) out.u32_(std::bit_cast<u32>(static_cast<float>(in.next())));
      }
      break;
    case 'k':
      for (u32 k = 0; k < 4; ++k) {
        if ((mask & (1u << k)) != 0) out.u8_(static_cast<u32>(in.next()));
      }
      break;
    default:
      while (in.left() > 0) out.u8_(static_cast<u32>(in.next()));
  }
}

void put_command(ByteWriter& out, const ParOp& op) {
  Operands in(op);
  if (op.name == "wait" || op.name == "wait_cell") {
    put_wait(out, in, op.name == "wait_cell");
  } else {
    const Command& c = find(op.name);
    // A mask operand comes first for axis commands, after the count for colour fades.
    const std::size_t mask_at = c.operands.find_first_of("mk");
    // The letters before a mask take one number each, so the mask's position in the row is also
    // its position in the operands. The opcode needs it before the operands are read in turn. A
    // missing mask counts as 0 here and then throws in the loop.
    const u32 mask = mask_at != std::string_view::npos && mask_at < op.operands.size()
                         ? static_cast<u32>(op.operands[mask_at]) : 0;
    out.u8_(c.opcode | mask);
    for (std::size_t i = 0; i < c.operands.size(); ++i) {
      const char kind = c.operands[i];
      // Steps over the mask, which is already in the opcode. For colour1 with 10, 5, 255, 128 the
      // bytes are 0xC5, 0x0A, 0xFF, 0x80: mask 5 selects channels 0 and 2.
      if (kind == 'm' || kind == 'k') in.next();
      put_operand(out, in, kind, mask);
    }
  }
  if (!in.done()) throw std::invalid_argument("too many operands for " + op.name);
}

}  // namespace

std::vector<kelprun::u8> write_particle_program(const std::vector<ParOp>& ops) {
  ByteWriter out;
  for (const ParOp& op : ops) put_command(out, op);
  return out.take();
}

}  // namespace talvok::asset_writer
