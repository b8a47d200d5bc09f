#include "unit_writer.h"

#include <vector>

#include "code_text.h"
#include "mips_instruction.h"
#include "operation_translator.h"

namespace kelprun::generator {
namespace {

std::string label(u32 address) { return "L_" + hex_name(address); }

class BodyWriter {
 public:
  BodyWriter(const ProgramImage& image, const ProgramLayout& layout, const UnitLayout& unit)
      : image_(image), layout_(layout), unit_(unit) {}

  UnitSource write(const std::string& name_space);

 private:
  bool in_body(u32 address) const { return unit_.in_body(image_, address); }
  void find_labels();
  std::string chunk(u32 pc);
  std::string delay_slot(u32 pc);
  std::string branch(const Instruction& in, u32 pc);
  std::string call(const Instruction& in, u32 pc);
  std::string call_to(u32 target, u32 return_pc);
  std::string branch_call(const Instruction& in, u32 pc);
  std::string jump(const Instruction& in, u32 pc);
  std::string branch_condition(const Instruction& in);
  std::string leave(u32 pc);
  std::string continue_at(u32 pc);
  std::string call_out(const std::string& call_expression, u32 return_pc);
  std::string untranslated(u32 pc, u32 word);
  std::string probe(u32 pc);

  const ProgramImage& image_;
  const ProgramLayout& layout_;
  const UnitLayout& unit_;
  RegisterUse regs_;
  std::set<u32> labels_;
  std::set<u32> wrappers_;
};

// Every address that a goto may name: the unit's entries, targets inside the body, and
// the instruction after a delay slot that is itself a jump target.
void BodyWriter::find_labels() {
  labels_.insert(unit_.entries.begin(), unit_.entries.end());
  for (u32 a = unit_.start; a < unit_.body_end; a += 4) {
    if (!image_.is_code(a)) continue;
    const Instruction in = decode(image_.word(a));
    const Flow flow = flow_of(in.op);
    const bool branches = flow == Flow::branch || flow == Flow::branch_likely ||
                          flow == Flow::branch_call || flow == Flow::branch_call_likely;
    if (branches && in_body(branch_target(in, a))) {
      labels_.insert(branch_target(in, a));
    }
    if ((flow == Flow::jump || flow == Flow::call) && in_body(jump_target(in, a))) {
      labels_.insert(jump_target(in, a));
    }
  }
  for (u32 a = unit_.start; a < unit_.body_end; a += 4) {
    if (image_.is_code(a) && has_delay_slot(decode(image_.word(a)).op) && labels_.count(a + 4)) {
      labels_.insert(a + 8);
    }
  }
}

std::string BodyWriter::leave(u32 pc) {
  return "{ KP_FLUSH(); ctx.pc() = " + hex_literal(pc) + "; return true; }";
}

// Control goes on at pc: a goto inside the body, else a return with the pc stored.
std::string BodyWriter::continue_at(u32 pc) {
  return in_body(pc) ? "goto " + label(pc) + ";" : leave(pc);
}

// A call that may leave the body: on a false result or another pc the caller returns too.
std::string BodyWriter::call_out(const std::string& call_expression, u32 return_pc) {
  return "KP_FLUSH(); if (!" + call_expression + " || ctx.pc() != " + hex_literal(return_pc) +
         ") return true; KP_RELOAD();";
}

std::string BodyWriter::untranslated(u32 pc, u32 word) {
  return "{ KP_FLUSH(); report_untranslated(runtime, " + hex_literal(pc) + ", " +
         hex_literal(word) + "); return false; }";
}

std::string BodyWriter::probe(u32 pc) {
  if (layout_.options.probes.count(pc) == 0) return std::string();
  return " if (g_dispatch.probe != nullptr) { KP_FLUSH(); g_dispatch.probe(runtime, ctx, " +
         hex_literal(pc) + "); KP_RELOAD(); }";
}

std::string BodyWriter::delay_slot(u32 pc) {
  const Instruction in = decode(image_.word(pc));
  if (has_delay_slot(in.op)) return untranslated(pc, in.word);
  const auto text = translate_operation(in, pc, regs_);
  return text ? *text + probe(pc) : untranslated(pc, in.word);
}

std::string BodyWriter::branch_condition(const Instruction& in) {
  const std::string rs = regs_.gpr(in.rs);
  switch (in.op) {
    case Op::beq: case Op::beql: return rs + " == " + regs_.gpr(in.rt);
    case Op::bne: case Op::bnel: return rs + " != " + regs_.gpr(in.rt);
    case Op::blez: case Op::blezl: return "static_cast<i32>(" + rs + ") <= 0";
    case Op::bgtz: case Op::bgtzl: return "static_cast<i32>(" + rs + ") > 0";
    case Op::bltz: case Op::bltzl: return "static_cast<i32>(" + rs + ") < 0";
    case Op::bgez: case Op::bgezl: case Op::bgezal: case Op::bgezall:
      return "static_cast<i32>(" + rs + ") >= 0";
    case Op::bltzal: case Op::bltzall: return "static_cast<i32>(" + rs + ") < 0";
    case Op::bc1f: case Op::bc1fl: return "!fpu_condition(ctx)";
    default: return "fpu_condition(ctx)";
  }
}

std::string BodyWriter::branch(const Instruction& in, u32 pc) {
  const std::string taken = continue_at(branch_target(in, pc));
  if (flow_of(in.op) == Flow::branch_likely) {
    return "if (" + branch_condition(in) + ") { " + delay_slot(pc + 4) + " " + taken + " }";
  }
  return "{ const bool taken = " + branch_condition(in) + "; " + delay_slot(pc + 4) +
         " if (taken) " + taken + " }";
}

std::string BodyWriter::call(const Instruction& in, u32 pc) {
  return "{ " + regs_.gpr(31) + " = " + hex_literal(pc + 8) + "; " + delay_slot(pc + 4) + " " +
         call_to(jump_target(in, pc), pc + 8) + " }";
}

// The call itself, once ra is set and the delay slot has run.
std::string BodyWriter::call_to(u32 target, u32 return_pc) {
  if (image_.stub_slot(target)) return leave(target);
  if (layout_.options.dispatched.count(target) == 0) {
    if (in_body(target)) return "goto " + label(target) + ";";
    if (layout_.entry_index(target) != 0) {
      wrappers_.insert(target);
      return call_out(wrapper_name(target) + "(runtime, ctx, view)", return_pc);
    }
  }
  return "ctx.pc() = " + hex_literal(target) + "; " +
         call_out("dispatch_by_pc(runtime, ctx, view)", return_pc);
}

// BLTZAL and its kin: a conditional call that links even when it is not taken.
std::string BodyWriter::branch_call(const Instruction& in, u32 pc) {
  const std::string head = "{ const bool taken = " + branch_condition(in) + "; " +
                           regs_.gpr(31) + " = " + hex_literal(pc + 8) + "; ";
  const std::string taken = call_to(branch_target(in, pc), pc + 8);
  if (flow_of(in.op) == Flow::branch_call_likely) {
    return head + "if (taken) { " + delay_slot(pc + 4) + " " + taken + " } }";
  }
  return head + delay_slot(pc + 4) + " if (taken) { " + taken + " } }";
}

std::string BodyWriter::jump(const Instruction& in, u32 pc) {
  const u32 target = jump_target(in, pc);
  std::string text = "{ " + delay_slot(pc + 4) + " ";
  if (image_.stub_slot(target)) return text + leave(target) + " }";
  if (layout_.options.dispatched.count(target) != 0) {
    return text + "KP_FLUSH(); ctx.pc() = " + hex_literal(target) +
           "; return dispatch_by_pc(runtime, ctx, view); }";
  }
  if (in_body(target)) return text + "goto " + label(target) + "; }";
  if (layout_.entry_index(target) != 0) {
    wrappers_.insert(target);
    return text + "KP_FLUSH(); return " + wrapper_name(target) + "(runtime, ctx, view); }";
  }
  return text + leave(target) + " }";
}

// The code of the instruction at pc (with its delay slot for a transfer of control).
std::string BodyWriter::chunk(u32 pc) {
  const Instruction in = decode(image_.word(pc));
  switch (flow_of(in.op)) {
    case Flow::none: {
      const auto text = translate_operation(in, pc, regs_);
      return text ? *text + probe(pc) : untranslated(pc, in.word);
    }
    case Flow::branch:
    case Flow::branch_likely:
      return branch(in, pc);
    case Flow::call:
      return call(in, pc);
    case Flow::branch_call:
    case Flow::branch_call_likely:
      return branch_call(in, pc);
    case Flow::jump:
      return jump(in, pc);
    case Flow::jump_register:
      return "{ const u32 target = " + regs_.gpr(in.rs) + "; " + delay_slot(pc + 4) +
             " pc = target; goto redispatch; }";
    case Flow::call_register: {
      std::string text = "{ const u32 target = " + regs_.gpr(in.rs) + "; ";
      if (in.rd != 0) text += regs_.gpr(in.rd) + " = " + hex_literal(pc + 8) + "; ";
      return text + delay_slot(pc + 4) + " ctx.pc() = target; " +
             call_out("dispatch_by_pc(runtime, ctx, view)", pc + 8) + " }";
    }
  }
  return untranslated(pc, in.word);
}

UnitSource BodyWriter::write(const std::string& name_space) {
  find_labels();
  std::string code;
  bool reachable = false;  // whether control can fall into the next address
  for (u32 a = unit_.start; a < unit_.body_end; a += 4) {
    if (!image_.is_code(a)) {
      if (reachable) code += "  " + leave(a) + "\n";
      reachable = false;
      continue;
    }
    if (labels_.count(a)) code += label(a) + ":\n";
    const std::string text = chunk(a);
    if (!text.empty()) code += "  " + text + "\n";
    reachable = true;
    if (has_delay_slot(decode(image_.word(a)).op)) {
      a += 4;
      if (labels_.count(a)) {
        code += "  goto " + label(a + 4) + ";\n" + label(a) + ":\n  " + chunk(a) + "\n";
      }
    }
  }
  if (reachable) code += "  " + leave(unit_.body_end) + "\n";

  const std::string body = body_name(unit_);
  std::string out;
  out += "// Recompiled guest code of " + hex_literal(unit_.start) + " to " +
         hex_literal(unit_.body_end) + ". Generated; do not edit.\n";
  out += "#include \"kelprun/scalar_ops.h\"\n#include \"kelprun/unit_contract.h\"\n\n";
  out += "namespace " + name_space + " {\nusing namespace kelprun;\n\n";
  out += "bool " + body + "(Runtime&, AllegrexContext&, u32, MemoryView*);\n";
  for (const u32 target : wrappers_) out += wrapper_signature(wrapper_name(target)) + ";\n";
  out += "\nnamespace {\n\nconstexpr u32 kUnitStart = " + hex_literal(unit_.start) + ";\n";
  out += "constexpr u32 kEntryCount = " + std::to_string(unit_.entries.size()) + ";\n";
  out += "constexpr u16 kEntryTable[" + std::to_string(unit_.table_words()) + "] = {";
  std::vector<u16> table(unit_.table_words(), 0);
  for (std::size_t i = 0; i < unit_.entries.size(); ++i) {
    table[(unit_.entries[i] - unit_.start) / 4] = static_cast<u16>(i + 1);
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    out += (i % 32 == 0 ? "\n   " : "") + std::string(" ") + std::to_string(table[i]) + ",";
  }
  out += "\n};\n\n}  // namespace\n\n";
  out += "#define KP_FLUSH() do { " + regs_.flush_statements() + "} while (0)\n";
  out += "#define KP_RELOAD() do { " + regs_.reload_statements() + "} while (0)\n\n";
  out += "bool " + body + "(Runtime& runtime, AllegrexContext& ctx, u32 entry, MemoryView* view) {\n";
  out += "  const MemoryView mv = *view;\n";
  out += "  if (entry == 0) entry = unit_entry_index(kEntryTable, kUnitStart, ctx.pc());\n";
  out += "  if (entry == 0 || entry > kEntryCount) {\n"
         "    report_invalid_entry(runtime, ctx.pc());\n    return false;\n  }\n";
  out += regs_.declarations();
  out += "  u32 pc = 0;\n  u32 redispatches = 0;\n";
  out += "dispatch:\n  switch (entry) {\n";
  for (std::size_t i = 0; i < unit_.entries.size(); ++i) {
    out += "    case " + std::to_string(i + 1) + ": goto " + label(unit_.entries[i]) + ";\n";
  }
  out += "    default: return false;\n  }\n";
  out += code;
  out += "redispatch:\n";
  out += "  entry = local_redispatch(kEntryTable, kUnitStart, pc, redispatches);\n";
  out += "  if (entry != 0) goto dispatch;\n";
  out += "  KP_FLUSH();\n  ctx.pc() = pc;\n  return true;\n}\n\n";
  out += "#undef KP_FLUSH\n#undef KP_RELOAD\n\n}  // namespace " + name_space + "\n";
  return UnitSource{out, wrappers_};
}

}  // namespace

std::string body_name(const UnitLayout& unit) { return unit.name() + "_body"; }

std::string wrapper_name(u32 target) { return "wrap_" + hex_name(target); }

std::string wrapper_signature(const std::string& name) {
  return "bool " + name + "(Runtime& runtime, AllegrexContext& ctx, MemoryView* view)";
}

UnitSource write_unit(const ProgramImage& image, const ProgramLayout& layout,
                      const UnitLayout& unit, const std::string& name_space) {
  return BodyWriter(image, layout, unit).write(name_space);
}

}  // namespace kelprun::generator
