// The listing (where each program, instruction and operand word lies) and the C array.
#include <cstdio>
#include <sstream>

#include "talvok/seq_asm/seq_asm.h"

namespace talvok::seq_asm {
namespace {

// digits is a minimum width: larger values print in full, at most eight digits for 32 bits, which
// fits the buffer.
std::string hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// Assembles the word low byte first whatever the host's byte order: 8A 00 78 00 reads as
// 0x0078008A. The caller must ensure that four bytes exist from offset on.
uint32_t word_at(const std::vector<uint8_t>& bytes, uint32_t offset) {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) word |= uint32_t{bytes[offset + i]} << (8 * i);
  return word;
}

}  // namespace

std::string listing(const Assembly& assembly, const std::string& source) {
  std::vector<std::string> lines;
  std::istringstream in(source);
  // Split the same text that was assembled, so that a placed line number finds its source line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::ostringstream out;
  for (const PlacedProgram& program : assembly.programs) {
    // Effect programs are listed by name and offset alone; threads, globals and stack are printed
    // just for the others.
    if (program.effect) {
      out << "effect program " << program.name << " at +" << hex(program.offset, 4) << "\n";
      continue;
    }
    out << "program " << (program.name.empty() ? "-" : program.name) << " at +"
        << hex(program.offset, 4) << " threads " << program.threads << " globals "
        << program.globals << " stack " << program.stack << "\n";
  }
  for (const PlacedInstruction& placed : assembly.instructions) {
    out << "+" << hex(placed.offset, 4) << ":";
    // end is exclusive, so an instruction at 16 with end 32 prints four words.
    for (uint32_t at = placed.offset; at < placed.end; at += 4) {
      out << " " << hex(word_at(assembly.bytes, at), 8);
    }
    // Line numbers start at 1 while the vector starts at 0; a number past the last line prints an
    // empty source text.
    out << "  ; " << (placed.line <= lines.size() ? lines[placed.line - 1] : "") << "\n";
    for (std::size_t i = 0; i < placed.operands.size(); ++i) {
      const PlacedOperand& op = placed.operands[i];
      out << "    operand " << i << " descriptor 0x" << hex(op.descriptor, 2);
      // A negative extra_offset marks an operand without an extra word, so the sign has to be
      // tested before the cast to unsigned.
      if (op.extra_offset >= 0) {
        out << " extra +" << hex(static_cast<uint32_t>(op.extra_offset), 4) << " = 0x"
            << hex(op.extra, 8);
      }
      out << "\n";
    }
    out << "    next +" << hex(placed.end, 4) << "\n";
  }
  return out.str();
}

std::string c_array(const Assembly& assembly, const std::string& name) {
  std::ostringstream out;
  out << "/* Written by seq_asm. */\n"
      << "const unsigned " << name << "_size = " << assembly.bytes.size() << "u;\n";
  for (const PlacedProgram& program : assembly.programs) {
    // An unnamed program gets no constant, since there is nothing to complete the symbol with.
    if (!program.name.empty()) {
      out << "const unsigned " << name << "_" << program.name << " = " << program.offset << "u;\n";
    }
  }
  for (const auto& [label, offset] : assembly.labels) {
    // The _at_ infix keeps a label's constant distinct from that of a program with the same name:
    // x_at_main beside x_main.
    out << "const unsigned " << name << "_at_" << label << " = " << offset << "u;\n";
  }
  // A char array has no alignment of its own beyond one byte; the attribute puts it on a four-byte
  // boundary, matching the 32-bit words it holds.
  out << "__attribute__((aligned(4))) const unsigned char " << name << "[] = {";
  for (std::size_t i = 0; i < assembly.bytes.size(); ++i) {
    // A new row starts every 16 bytes. The comma after the last byte is valid in a C initializer.
    out << (i % 16 == 0 ? "\n  " : " ") << "0x" << hex(assembly.bytes[i], 2) << ",";
  }
  out << "\n};\n";
  return out.str();
}

}  // namespace talvok::seq_asm
