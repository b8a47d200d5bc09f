// The script assembler: text into a .seq file of one or more programs for the game's script
// machine, with a listing that says where every operand's words lie. `.effect` programs are
// written for the effect-script machine: its own forms, operands and relative labels.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvok::seq_asm {

// A command form: its group and sub-command and the shape of what follows, one letter an
// item: '2' two operands as SeqFetch2 reads them (descriptor A in byte 2), '1' one operand
// whose descriptor is byte 3 of the instruction word ('r' the same without an extra word, for
// forms that read an inline word where that word would stand), 'o' a further operand (a word
// with the descriptor in byte 3, then its extra word), 'c' a code offset the machine rounds
// up to a word (it must be one), 'p' a byte offset used as it stands, 'w' a word, 't' an
// inline text, 'h' a 16-bit value in bytes 2-3, 'H' a word of two 16-bit values (the low
// half first), 'b' and 'B' an 8-bit value in byte 2 and byte 3, 'f' a float word. In an
// effect program '2' places B's descriptor in the head only when A has no extra words (else
// in the low byte of a word after them) and 'c' is a label word relative to its own address.
struct CommandForm {
  std::string name;
  uint32_t group;
  uint32_t sub;  // bits 8-23 of the head word: "c.s" in a row gives c in byte 1 and s in byte 2
  std::string shape;
};

// Rows "name,group,sub,shape" ('#' starts a comment); the error names the line.
std::vector<CommandForm> parse_forms(const std::string& text);

struct AsmError : std::runtime_error {
  AsmError(uint32_t line, const std::string& message);
  uint32_t line;
};

// One operand as placed: its descriptor and where its extra word lies (none: -1).
struct PlacedOperand {
  uint32_t descriptor;
  int64_t extra_offset;
  uint32_t extra;
};

struct PlacedInstruction {
  uint32_t line;
  uint32_t offset;
  uint32_t end;  // the offset behind the instruction and all it reads
  std::vector<PlacedOperand> operands;
};

struct PlacedProgram {
  std::string name;
  uint32_t offset;
  uint32_t threads, globals, stack;
  bool effect;  // an effect program: no header words
};

struct Assembly {
  std::vector<uint8_t> bytes;
  std::vector<PlacedProgram> programs;
  std::vector<PlacedInstruction> instructions;
  std::map<std::string, uint32_t> labels;
};

// Throws AsmError for the first line that cannot be assembled. `effect_forms` serve the
// lines of `.effect` programs.
Assembly assemble(const std::string& source, const std::vector<CommandForm>& forms,
                  const std::vector<CommandForm>& effect_forms = {});

std::string listing(const Assembly& assembly, const std::string& source);
// A C file defining `const unsigned char <name>[]`, `const unsigned <name>_size` and
// `const unsigned <name>_<program>` (each named program's offset) and
// `const unsigned <name>_at_<label>` (each label's).
std::string c_array(const Assembly& assembly, const std::string& name);

}  // namespace talvok::seq_asm
