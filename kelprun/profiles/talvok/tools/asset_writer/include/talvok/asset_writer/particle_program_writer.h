#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"

// Particle programs of ".par" definitions written from mnemonics: each command's opcode and
// operand kinds come from one table, so tests spell programs as their commands.
namespace talvok::asset_writer {

// A command and its operands in the program's order. Axis and channel commands take their
// mask first ("pos_set" 5 x z), colour fades their frame count, then the mask; "bytes"
// writes its operands as raw bytes.
struct ParOp {
  std::string name;
  std::vector<double> operands = {};
};

// Throws std::invalid_argument for an unknown mnemonic or a wrong operand count.
std::vector<kelprun::u8> write_particle_program(const std::vector<ParOp>& ops);

}  // namespace talvok::asset_writer
