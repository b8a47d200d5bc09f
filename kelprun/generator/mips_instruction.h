#pragma once
#include <string_view>

#include "kelprun/types.h"

namespace kelprun::generator {

// Every instruction the generator translates; anything else decodes as `unsupported`.
enum class Op {
  unsupported,
  // integer, register form
  sll, srl, sra, sllv, srlv, srav, mfhi, mthi, mflo, mtlo, mult, multu, div, divu,
  add, addu, sub, subu, and_, or_, xor_, nor, slt, sltu, sync,
  // integer, immediate form
  addi, addiu, slti, sltiu, andi, ori, xori, lui,
  // control flow
  jr, jalr, j, jal, beq, bne, blez, bgtz, beql, bnel, blezl, bgtzl,
  bltz, bgez, bltzl, bgezl, bltzal, bgezal, bltzall, bgezall, bc1f, bc1t, bc1fl, bc1tl,
  // memory
  lb, lh, lwl, lw, lbu, lhu, lwr, sb, sh, swl, sw, swr, lwc1, swc1, ll, sc,
  // single-precision FPU
  mfc1, mtc1, cfc1, ctc1, add_s, sub_s, mul_s, div_s, sqrt_s, abs_s, mov_s, neg_s,
  round_w_s, trunc_w_s, ceil_w_s, floor_w_s, cvt_w_s, cvt_s_w, c_s,
};

enum class Flow {
  none,
  branch,         // conditional, delay slot always runs
  branch_likely,  // conditional, delay slot runs only when taken
  jump,           // j
  call,           // jal
  branch_call,         // bltzal, bgezal: ra is written whether or not the call is taken
  branch_call_likely,  // bltzall, bgezall: the delay slot runs only when taken
  jump_register,  // jr
  call_register,  // jalr
};

struct Instruction {
  Op op = Op::unsupported;
  u32 word = 0;
  u32 rs = 0, rt = 0, rd = 0, sa = 0;  // fs = rd, ft = rt, fd = sa for the FPU
  i32 simm = 0;                         // sign-extended 16-bit immediate
  u32 uimm = 0;                         // zero-extended 16-bit immediate
  u32 jump_index = 0;                   // 26-bit target field
  u32 fpu_condition = 0;                // C.cond.S: the four condition bits
};

Instruction decode(u32 word);
Flow flow_of(Op op);
bool has_delay_slot(Op op);

// Target of a branch or of j/jal at pc.
u32 branch_target(const Instruction& instruction, u32 pc);
u32 jump_target(const Instruction& instruction, u32 pc);

}  // namespace kelprun::generator
