/*
 * Translates single guest instructions into C++ statements that work on local variables, and
 * writes the statements that move those locals to and from the context. Writer asks RegisterUse
 * for the name of each general, HI, LO or FPU register, and asking also marks it as used.
 * RegisterUse::set turns the marks into a RegisterSet, from which declarations, reload_statements
 * and write_back_statements are made. kept_register is the one mapping these three share, so a
 * local is loaded from and stored to the same context word.
 */
#include "operation_translator.h"

#include "code_text.h"

namespace kelprun::generator {
namespace {

// Indexes into ctx.words. General registers take words 0 to 31 and FPU registers 35 to 66, so
// these numbers must agree with the context's layout.
constexpr u32 kHiWord = 32;
constexpr u32 kLoWord = 33;
constexpr u32 kFprWord = 35;
constexpr u32 kFcr31Word = 67;

// An empty destination stands for r0 and drops the whole statement. Registers named in the
// expression are marked as used even then, since the text was built before the call.
std::string assign(const std::string& destination, const std::string& expression) {
  return destination.empty() ? std::string() : destination + " = " + expression + ";";
}

std::string as_signed(const std::string& value) { return "static_cast<i32>(" + value + ")"; }
std::string as_unsigned(const std::string& value) { return "static_cast<u32>(" + value + ")"; }
std::string as_float(const std::string& bits) { return "as_float(" + bits + ")"; }
std::string as_word(const std::string& value) { return "as_word(" + value + ")"; }

// The statement that leaves the body after an overflowing ADD, ADDI or SUB. The part writer
// puts the write-back of the locals in place of the KP_FLUSH() mark.
std::string overflow_exit(u32 pc, u32 word) {
  // The address and instruction word become literals, so the report does not depend on a guest pc
  // kept at run time. The braces let the text serve as the body of an if.
  return "{ KP_FLUSH(); report_arithmetic_overflow(runtime, " + hex_literal(pc) + ", " +
         hex_literal(word) + "); return kPartFailed; }";
}

// Holds the operands of one instruction while its text is built. The accessors are not const in
// effect: each may add a mark to regs_, so a register should be named only when the generated text
// needs it.
class Writer {
 public:
  Writer(const Instruction& in, u32 pc, RegisterUse& regs) : in_(in), pc_(pc), regs_(regs) {}

  std::optional<std::string> write();

 private:
  std::string rs() { return regs_.gpr(in_.rs); }
  std::string rt() { return regs_.gpr(in_.rt); }
  std::string rd() { return regs_.gpr(in_.rd); }
  // Destinations: r0 is never written.
  std::string rd_out() { return in_.rd == 0 ? std::string() : regs_.gpr(in_.rd); }
  std::string rt_out() { return in_.rt == 0 ? std::string() : regs_.gpr(in_.rt); }
  std::string fs() { return regs_.fpr(in_.rd); }
  std::string ft() { return regs_.fpr(in_.rt); }
  std::string fd() { return regs_.fpr(in_.sa); }
  std::string address() { return plus_offset(rs(), in_.simm); }
  std::string imm() { return std::to_string(in_.uimm) + "u"; }
  std::string simm_u() { return hex_literal(static_cast<u32>(in_.simm)); }
  std::string sa() { return std::to_string(in_.sa); }

  // A load into r0 still performs the memory access and discards only the value; dropping the
  // statement would also drop any effect of that access.
  std::string load(const std::string& expression) {
    return in_.rt == 0 ? "(void)" + expression + ";" : assign(rt(), expression);
  }
  std::string checked_add(const std::string& a, const std::string& b, const std::string& out);
  // FPU registers live in float locals; the raw bits are taken only where they matter.
  std::string float_op(const char* op) { return assign(fd(), fs() + " " + op + " " + ft()); }
  // The integer result is kept as raw bits in a float local, because integer words and floats
  // share the FPU registers.
  std::string to_word(const std::string& function) {
    return assign(fd(), as_float(function + "(" + fs() + ")"));
  }

  const Instruction& in_;
  u32 pc_;
  RegisterUse& regs_;
};

std::string Writer::checked_add(const std::string& a, const std::string& b,
                                const std::string& out) {
  // The builtin reports signed overflow without undefined behaviour. The destination is assigned
  // only after the test, so on overflow it keeps its old value for the write-back, also when it is
  // one of the operands.
  std::string text = "{ i32 sum; if (__builtin_add_overflow(" + as_signed(a) + ", " + as_signed(b) +
                     ", &sum)) " + overflow_exit(pc_, in_.word);
  if (!out.empty()) text += " " + out + " = static_cast<u32>(sum);";
  return text + " }";
}

std::optional<std::string> Writer::write() {
  switch (in_.op) {
    case Op::sll: return assign(rd_out(), rt() + " << " + sa());
    case Op::srl: return assign(rd_out(), rt() + " >> " + sa());
    // Shifting as signed copies the sign bit down: 0x80000000 by 4 gives 0xF8000000, where an
    // unsigned shift would give 0x08000000.
    case Op::sra: return assign(rd_out(), as_unsigned(as_signed(rt()) + " >> " + sa()));
    // The guest uses only the low five bits of the count, while a C++ shift by 32 or more is
    // undefined.
    case Op::sllv: return assign(rd_out(), rt() + " << (" + rs() + " & 31)");
    case Op::srlv: return assign(rd_out(), rt() + " >> (" + rs() + " & 31)");
    case Op::srav: return assign(rd_out(), as_unsigned(as_signed(rt()) + " >> (" + rs() + " & 31)"));
    case Op::mfhi: return assign(rd_out(), regs_.hi_name());
    case Op::mflo: return assign(rd_out(), regs_.lo_name());
    case Op::mthi: return assign(regs_.hi_name(), rs());
    case Op::mtlo: return assign(regs_.lo_name(), rs());
    case Op::mult:
      // Both factors are signed before widening, so -1 times 2 gives -2, with LO = 0xFFFFFFFE and
      // HI = 0xFFFFFFFF. The braces keep p local to this statement.
      return "{ const i64 p = static_cast<i64>(" + as_signed(rs()) + ") * " + as_signed(rt()) +
             "; " + regs_.lo_name() + " = static_cast<u32>(p); " + regs_.hi_name() +
             " = static_cast<u32>(static_cast<u64>(p) >> 32); }";
    case Op::multu:
      // Widening one factor is enough to make the product 64 bits; without it the high half would
      // be lost.
      return "{ const u64 p = static_cast<u64>(" + rs() + ") * " + rt() + "; " + regs_.lo_name() +
             " = static_cast<u32>(p); " + regs_.hi_name() + " = static_cast<u32>(p >> 32); }";
    case Op::div:
    case Op::divu:
      // A plain C++ division is undefined for a zero divisor and for the lowest value divided by
      // -1, so the operands go to a helper. Both results are held in q before LO and HI change.
      return std::string("{ const Division q = ") +
             (in_.op == Op::div ? "divide_signed(" : "divide_unsigned(") + rs() + ", " + rt() +
             "); " + regs_.lo_name() + " = q.quotient; " + regs_.hi_name() + " = q.remainder; }";
    case Op::add: return checked_add(rs(), rt(), rd_out());
    case Op::addu: return assign(rd_out(), rs() + " + " + rt());
    case Op::sub: {
      std::string text = "{ i32 difference; if (__builtin_sub_overflow(" + as_signed(rs()) + ", " +
                         as_signed(rt()) + ", &difference)) " + overflow_exit(pc_, in_.word);
      // As in checked_add, rd changes only once the difference is known to fit.
      if (in_.rd != 0) text += " " + rd() + " = static_cast<u32>(difference);";
      return text + " }";
    }
    case Op::subu: return assign(rd_out(), rs() + " - " + rt());
    case Op::and_: return assign(rd_out(), rs() + " & " + rt());
    case Op::or_: return assign(rd_out(), rs() + " | " + rt());
    case Op::xor_: return assign(rd_out(), rs() + " ^ " + rt());
    case Op::nor: return assign(rd_out(), "~(" + rs() + " | " + rt() + ")");
    case Op::slt: return assign(rd_out(), "(" + as_signed(rs()) + " < " + as_signed(rt()) + ") ? 1u : 0u");
    case Op::sltu: return assign(rd_out(), "(" + rs() + " < " + rt() + ") ? 1u : 0u");
    // An empty string means translated with nothing to do, unlike nullopt, which means not
    // translated here.
    case Op::sync: return std::string();
    case Op::addi: return checked_add(rs(), simm_u(), rt_out());
    // Unlike ADDI this wraps without a check. With rs = r0 and an immediate of -1 the text is "0u
    // - 1u", which is 0xFFFFFFFF.
    case Op::addiu: return assign(rt_out(), plus_offset(rs(), in_.simm));
    case Op::slti:
      return assign(rt_out(), "(" + as_signed(rs()) + " < " + std::to_string(in_.simm) + ") ? 1u : 0u");
    // The immediate is sign-extended first and then compared as unsigned, so -1 stands for
    // 0xFFFFFFFF.
    case Op::sltiu: return assign(rt_out(), "(" + rs() + " < " + simm_u() + ") ? 1u : 0u");
    case Op::andi: return assign(rt_out(), rs() + " & " + imm());
    case Op::ori: return assign(rt_out(), rs() + " | " + imm());
    case Op::xori: return assign(rt_out(), rs() + " ^ " + imm());
    // Computed at generation time: an immediate of 0x0880 is written as 0x08800000u.
    case Op::lui: return assign(rt_out(), hex_literal(in_.uimm << 16));
    // The casts extend the sign before returning to u32: byte 0x80 becomes -128 and then
    // 0xFFFFFF80.
    case Op::lb: return load("static_cast<u32>(static_cast<i32>(static_cast<i8>(load8(mv, " + address() + "))))");
    case Op::lh: return load("static_cast<u32>(static_cast<i32>(static_cast<i16>(load16(mv, " + address() + "))))");
    case Op::lbu: return load("load8(mv, " + address() + ")");
    case Op::lhu: return load("load16(mv, " + address() + ")");
    case Op::lw:
    case Op::ll: return load("load32(mv, " + address() + ")");
    // The old value of rt is passed in because an unaligned load replaces only some of its bytes;
    // the other half of the pair supplies the rest.
    case Op::lwl: return load("load_word_left(mv, " + address() + ", " + rt() + ")");
    case Op::lwr: return load("load_word_right(mv, " + address() + ", " + rt() + ")");
    case Op::sb: return "store8(mv, " + address() + ", " + rt() + ");";
    case Op::sh: return "store16(mv, " + address() + ", " + rt() + ");";
    case Op::sw: return "store32(mv, " + address() + ", " + rt() + ");";
    case Op::swl: return "store_word_left(mv, " + address() + ", " + rt() + ");";
    case Op::swr: return "store_word_right(mv, " + address() + ", " + rt() + ");";
    case Op::sc: {
      // One guest thread runs at a time, so the conditional store always succeeds.
      std::string text = "store32(mv, " + address() + ", " + rt() + ");";
      // Must follow the store, which still needs the old rt; the other order would store 1.
      if (in_.rt != 0) text += " " + rt() + " = 1u;";
      return text;
    }
    // No r0 test is needed, since f0 is an ordinary register.
    case Op::lwc1: return assign(ft(), as_float("load32(mv, " + address() + ")"));
    case Op::swc1: return "store32(mv, " + address() + ", " + as_word(ft()) + ");";
    case Op::mfc1: return assign(rt_out(), as_word(fs()));
    case Op::mtc1: return assign(fs(), as_float(rt()));
    case Op::cfc1:
      // Control register 31 is read and written directly in the context. It has no local, so
      // write-back and reload do not cover it; other control registers read as zero and writes to
      // them produce no text.
      return assign(rt_out(), in_.rd == 31 ? "ctx.words[" + std::to_string(kFcr31Word) + "]" : "0u");
    case Op::ctc1:
      return in_.rd == 31 ? "ctx.words[" + std::to_string(kFcr31Word) + "] = " + rt() + ";"
                          : std::string();
    case Op::add_s: return float_op("+");
    case Op::sub_s: return float_op("-");
    case Op::mul_s: return float_op("*");
    case Op::div_s: return float_op("/");
    case Op::sqrt_s: return assign(fd(), "float_sqrt(" + fs() + ")");
    // ABS.S and NEG.S touch the sign bit only, NaNs included.
    case Op::abs_s: return assign(fd(), as_float(as_word(fs()) + " & 0x7FFFFFFFu"));
    case Op::neg_s: return assign(fd(), as_float(as_word(fs()) + " ^ 0x80000000u"));
    case Op::mov_s: return assign(fd(), fs());
    case Op::trunc_w_s: return to_word("float_to_word");
    case Op::round_w_s:
    case Op::cvt_w_s: return to_word("float_round_to_word");
    case Op::ceil_w_s: return to_word("float_ceil_to_word");
    case Op::floor_w_s: return to_word("float_floor_to_word");
    case Op::cvt_s_w:
      // The local's bits are an integer here, so they are taken out raw before the numeric
      // conversion: 0xFFFFFFFF becomes -1.0f.
      return assign(fd(), "static_cast<float>(" + as_signed(as_word(fs())) + ")");
    case Op::c_s:
      return "set_fpu_condition(ctx, fpu_compare(" + std::to_string(in_.fpu_condition) + ", " +
             fs() + ", " + ft() + "));";
    // Control flow and unsupported instructions end here, and the caller has to deal with them.
    default: return std::nullopt;
  }
}

std::string word_ref(u32 index) { return "ctx.words[" + std::to_string(index) + "]"; }

// The local of each register bit and its context word.
struct KeptRegister {
  std::string local;
  u32 word;
  bool is_float;
};

// HI and LO are tested before the last line, which treats any remaining bit as an FPU register.
// For f12 the bit is kFprBit + 12 and the context word 35 + 12 = 47.
KeptRegister kept_register(u32 bit) {
  if (bit < 32) return {"r" + std::to_string(bit), bit, false};
  if (bit == kHiBit) return {"hi", kHiWord, false};
  if (bit == kLoBit) return {"lo", kLoWord, false};
  return {"f" + std::to_string(bit - kFprBit), kFprWord + bit - kFprBit, true};
}

// Visits every register of a set in bit order.
template <typename Each>
void for_each_register(const RegisterSet& registers, Each each) {
  // Starts at 1 because r0 has no local: it is written as the literal 0u.
  for (u32 bit = 1; bit < kRegisterBits; ++bit) {
    if (registers.test(bit)) each(bit, kept_register(bit));
  }
}

}  // namespace

std::string RegisterUse::gpr(u32 n) {
  // r0 leaves no mark. The result cannot be assigned to, so destinations have to test for register
  // 0 first.
  if (n == 0) return "0u";
  gprs |= 1u << n;
  return "r" + std::to_string(n);
}

std::string RegisterUse::fpr(u32 n) {
  fprs |= 1u << n;
  return "f" + std::to_string(n);
}

std::string RegisterUse::hi_name() {
  hi = true;
  return "hi";
}

std::string RegisterUse::lo_name() {
  lo = true;
  return "lo";
}

RegisterSet RegisterUse::set() const {
  RegisterSet registers;
  for (u32 n = 1; n < 32; ++n) registers.set(n, (gprs >> n) & 1);
  registers.set(kHiBit, hi);
  registers.set(kLoBit, lo);
  for (u32 n = 0; n < 32; ++n) registers.set(kFprBit + n, (fprs >> n) & 1);
  return registers;
}

std::string write_back_statements(const RegisterSet& registers) {
  std::string text;
  for_each_register(registers, [&](u32, const KeptRegister& r) {
    // FPU locals are stored as raw bits, not converted to an integer value.
    text += word_ref(r.word) + " = " + (r.is_float ? as_word(r.local) : r.local) + "; ";
  });
  return text;
}

// The inverse of write_back_statements. It assigns without declaring, so the locals must already
// exist.
std::string reload_statements(const RegisterSet& registers) {
  std::string text;
  for_each_register(registers, [&](u32, const KeptRegister& r) {
    text += r.local + " = " + (r.is_float ? as_float(word_ref(r.word)) : word_ref(r.word)) + "; ";
  });
  return text;
}

std::string declarations(const RegisterSet& used, const RegisterSet& loaded) {
  std::string text;
  for_each_register(used, [&](u32 bit, const KeptRegister& r) {
    const std::string context = r.is_float ? as_float(word_ref(r.word)) : word_ref(r.word);
    // A used register outside loaded starts at zero instead of its context value, so loaded must
    // include those whose incoming value matters. A register only in loaded gets no local.
    const std::string value = loaded.test(bit) ? context : (r.is_float ? "0.0f" : "0u");
    text += std::string("  ") + (r.is_float ? "float " : "u32 ") + r.local + " = " + value + ";\n";
  });
  return text;
}

// Marks are only added to regs, so passing the same object for several instructions collects the
// registers of them all.
std::optional<std::string> translate_operation(const Instruction& in, u32 pc, RegisterUse& regs) {
  return Writer(in, pc, regs).write();
}

}  // namespace kelprun::generator
