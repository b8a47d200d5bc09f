/*
 * Maps one decoded instruction to the sets of kept registers it reads and writes, in the form
 * RegisterFlow works on. A missing use could leave a local unloaded, and a missing def could leave
 * a changed local out of the write-back.
 */
#include "register_effects.h"

namespace kelprun::generator {

RegisterEffects register_effects(const Instruction& in) {
  // gpr_bit gives an empty set for r0, so writes to it vanish: addu r2, r4, r0 uses bit 4 and
  // defines bit 2.
  const RegisterSet rs = gpr_bit(in.rs), rt = gpr_bit(in.rt), rd = gpr_bit(in.rd);
  // FPU arithmetic keeps its operands in other fields: fs in rd, ft in rt and fd in sa. Thus add.s
  // f0, f12, f13 uses bits 46 and 47 and defines bit 34.
  const RegisterSet fs = fpr_bit(in.rd), ft = fpr_bit(in.rt), fd = fpr_bit(in.sa);
  const RegisterSet hi = RegisterSet().set(kHiBit), lo = RegisterSet().set(kLoBit);
  switch (in.op) {
    case Op::sll: case Op::srl: case Op::sra: return {rt, rd};
    case Op::sllv: case Op::srlv: case Op::srav: return {rs | rt, rd};
    case Op::mfhi: return {hi, rd};
    case Op::mflo: return {lo, rd};
    case Op::mthi: return {rs, hi};
    case Op::mtlo: return {rs, lo};
    case Op::mult: case Op::multu: case Op::div: case Op::divu: return {rs | rt, hi | lo};
    case Op::add: case Op::addu: case Op::sub: case Op::subu: case Op::and_: case Op::or_:
    case Op::xor_: case Op::nor: case Op::slt: case Op::sltu:
      return {rs | rt, rd};
    case Op::addi: case Op::addiu: case Op::slti: case Op::sltiu: case Op::andi: case Op::ori:
    case Op::xori:
      return {rs, rt};
    case Op::lui: return {{}, rt};
    case Op::lb: case Op::lh: case Op::lw: case Op::lbu: case Op::lhu: case Op::ll:
      return {rs, rt};
    // These replace only part of rt, so its old value counts as read.
    case Op::lwl: case Op::lwr: return {rs | rt, rt};
    case Op::sb: case Op::sh: case Op::sw: case Op::swl: case Op::swr: return {rs | rt, {}};
    // rt supplies the value to store and then receives the success flag.
    case Op::sc: return {rs | rt, rt};
    case Op::lwc1: return {rs, ft};
    case Op::swc1: return {rs | ft, {}};
    case Op::mfc1: return {fs, rt};
    case Op::mtc1: return {rt, fs};
    // The control register is not among the kept ones, so only the integer side shows here and in
    // ctc1.
    case Op::cfc1: return {{}, rt};
    case Op::ctc1: return {rt, {}};
    case Op::add_s: case Op::sub_s: case Op::mul_s: case Op::div_s: return {fs | ft, fd};
    case Op::sqrt_s: case Op::abs_s: case Op::neg_s: case Op::mov_s: case Op::trunc_w_s:
    case Op::round_w_s: case Op::cvt_w_s: case Op::ceil_w_s: case Op::floor_w_s:
    case Op::cvt_s_w:
      return {fs, fd};
    // The result of the comparison goes to fcr31, which is not kept, hence no defs.
    case Op::c_s: return {fs | ft, {}};
    case Op::beq: case Op::bne: case Op::beql: case Op::bnel: return {rs | rt, {}};
    case Op::blez: case Op::bgtz: case Op::blezl: case Op::bgtzl: case Op::bltz: case Op::bgez:
    case Op::bltzl: case Op::bgezl: case Op::jr:
      return {rs, {}};
    case Op::bltzal: case Op::bgezal: case Op::bltzall: case Op::bgezall: return {rs, gpr_bit(31)};
    case Op::jal: return {{}, gpr_bit(31)};
    case Op::jalr: return {rs, rd};
    case Op::j: case Op::bc1f: case Op::bc1t: case Op::bc1fl: case Op::bc1tl: case Op::sync:
    case Op::unsupported:
      return {};
  }
  return {};
}

}  // namespace kelprun::generator
