#include "unit_writer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "code_text.h"
#include "mips_instruction.h"
#include "kelprun/error.h"
#include "kelprun/format.h"
#include "operation_translator.h"
#include "register_flow.h"
#include "unit_parts.h"

namespace kelprun::generator {
namespace {

std::string label(u32 address) { return "L_" + hex_name(address); }
std::string part_name(std::size_t index) { return "part_" + std::to_string(index); }

// What the parts of one unit share: the split, the labels, and the number under which
// one part hands control to another (a continuation).
class UnitPlan {
 public:
  UnitPlan(const ProgramImage& image, const ProgramLayout& layout, const UnitLayout& unit)
      : image_(image), unit_(unit), parts_(split_unit(image, unit, layout.options.part_words)) {
    find_labels();
  }

  const std::vector<AddressRange>& parts() const { return parts_; }
  bool is_label(u32 address) const { return labels_.count(address) != 0; }
  std::size_t part_of(u32 address) const {
    const auto it = std::upper_bound(parts_.begin(), parts_.end(), address,
                                     [](u32 a, const AddressRange& p) { return a < p.begin; });
    return static_cast<std::size_t>(it - parts_.begin()) - 1;
  }
  // Local entry index (1 ...) of an entry; 0 for other addresses.
  u32 entry_index(u32 address) const {
    const auto it = std::lower_bound(unit_.entries.begin(), unit_.entries.end(), address);
    return it != unit_.entries.end() && *it == address
               ? static_cast<u32>(it - unit_.entries.begin()) + 1
               : 0;
  }
  // The continuation at address: its entry index, or a number after the entries' for an
  // address that only a jump from another part reaches.
  u32 continuation(u32 address) {
    if (const u32 entry = entry_index(address)) return entry;
    const auto [it, added] = extra_.try_emplace(address, 0);
    if (added) it->second = static_cast<u32>(unit_.entries.size() + extra_.size());
    return it->second;
  }
  // Every continuation number with its address, in number order.
  std::vector<std::pair<u32, u32>> continuations() const {
    std::vector<std::pair<u32, u32>> all;
    for (std::size_t i = 0; i < unit_.entries.size(); ++i) {
      all.emplace_back(static_cast<u32>(i + 1), unit_.entries[i]);
    }
    for (const auto& [address, number] : extra_) all.emplace_back(number, address);
    std::sort(all.begin(), all.end());
    return all;
  }
  // What the code at a label needs of the context, as the first pass found it (every
  // register where it has not been seen); a part that continues there writes back no more.
  void note_needs(const std::map<u32, RegisterSet>& needs) {
    needs_.insert(needs.begin(), needs.end());
  }
  RegisterSet needs_at(u32 address) const {
    const auto it = needs_.find(address);
    return it != needs_.end() ? it->second : RegisterFlow::all_registers();
  }

 private:
  void find_labels();

  const ProgramImage& image_;
  const UnitLayout& unit_;
  std::vector<AddressRange> parts_;
  std::set<u32> labels_;
  std::map<u32, u32> extra_;
  std::map<u32, RegisterSet> needs_;
};

// Every address that a goto may name: the unit's entries, the parts' starts, targets inside
// the body, and the instruction after a delay slot that is itself a jump target.
void UnitPlan::find_labels() {
  labels_.insert(unit_.entries.begin(), unit_.entries.end());
  for (const AddressRange& part : parts_) labels_.insert(part.begin);
  for (u32 a = unit_.start; a < unit_.body_end; a += 4) {
    if (!image_.is_code(a)) continue;
    const Instruction in = decode(image_.word(a));
    const Flow flow = flow_of(in.op);
    const bool branches = flow == Flow::branch || flow == Flow::branch_likely ||
                          flow == Flow::branch_call || flow == Flow::branch_call_likely;
    if (branches && unit_.in_body(image_, branch_target(in, a))) {
      labels_.insert(branch_target(in, a));
    }
    if ((flow == Flow::jump || flow == Flow::call) && unit_.in_body(image_, jump_target(in, a))) {
      labels_.insert(jump_target(in, a));
    }
  }
  for (u32 a = unit_.start; a < unit_.body_end; a += 4) {
    if (image_.is_code(a) && has_delay_slot(decode(image_.word(a)).op) && labels_.count(a + 4)) {
      labels_.insert(a + 8);
    }
  }
}

// The C++ function of one part: its code, entered at a continuation number, returns the
// next continuation, kPartReturn (the pc is stored) or kPartFailed (the run stops).
class PartWriter {
 public:
  PartWriter(const ProgramImage& image, const ProgramLayout& layout, const UnitLayout& unit,
             UnitPlan& plan, std::size_t index)
      : image_(image), layout_(layout), unit_(unit), plan_(plan), index_(index),
        part_(plan.parts()[index]) {}

  std::string write();
  const std::set<u32>& wrappers() const { return wrappers_; }
  std::map<u32, RegisterSet> label_needs() const { return flow_.label_needs(); }

 private:
  bool in_body(u32 address) const { return unit_.in_body(image_, address); }
  bool in_part(u32 address) const { return part_.contains(address) && in_body(address); }
  // Placeholders for the locals written back at a site and reloaded after it, filled in
  // once the register flow is solved.
  static std::string write_back(u32 site) { return "@W" + std::to_string(site) + "@"; }
  static std::string reload(u32 site) { return "@L" + std::to_string(site) + "@"; }
  std::string fill_in(const std::string& text) const;
  std::string operation(const Instruction& in, u32 pc);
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
  UnitPlan& plan_;
  std::size_t index_;
  const AddressRange& part_;
  RegisterUse regs_;
  RegisterFlow flow_;
  RegisterFlow::Node redispatch_ = 0;
  std::set<u32> wrappers_;
};

std::string PartWriter::leave(u32 pc) {
  return "{ " + write_back(flow_.leave()) + "ctx.pc() = " + hex_literal(pc) +
         "; return kPartReturn; }";
}

// Control goes on at pc: a goto inside the part, a continuation in another part of the
// body, else a return with the pc stored.
std::string PartWriter::continue_at(u32 pc) {
  if (in_part(pc)) {
    flow_.go_to(flow_.label(pc));
    return "goto " + label(pc) + ";";
  }
  if (in_body(pc)) {
    return "{ " + write_back(flow_.leave_to(plan_.needs_at(pc))) + "return " +
           std::to_string(plan_.continuation(pc)) + "u; }";
  }
  return leave(pc);
}

// A call that may leave the body: on a false result or another pc the caller returns too
// (the locals are already written back).
std::string PartWriter::call_out(const std::string& call_expression, u32 return_pc) {
  const u32 site = flow_.call();
  return write_back(site) + "if (!" + call_expression + " || ctx.pc() != " +
         hex_literal(return_pc) + ") return kPartReturn; " + reload(site);
}

std::string PartWriter::untranslated(u32 pc, u32 word) {
  return "{ " + write_back(flow_.leave()) + "report_untranslated(runtime, " + hex_literal(pc) +
         ", " + hex_literal(word) + "); return kPartFailed; }";
}

std::string PartWriter::probe(u32 pc) {
  if (layout_.options.probes.count(pc) == 0) return std::string();
  const RegisterFlow::Paths unprobed = flow_.open();
  const u32 site = flow_.call();
  flow_.add_open(unprobed);
  return " if (g_dispatch.probe != nullptr) { " + write_back(site) +
         "g_dispatch.probe(runtime, ctx, " + hex_literal(pc) + "); " + reload(site) + "}";
}

// An instruction that does not transfer control. Its translation must name exactly the
// registers its effects list, or the locals would go out of step with the context.
std::string PartWriter::operation(const Instruction& in, u32 pc) {
  RegisterUse named;
  std::optional<std::string> text = translate_operation(in, pc, named);
  if (!text) return untranslated(pc, in.word);
  const RegisterEffects effects = register_effects(in);
  if (named.set() != (effects.uses | effects.defs)) {
    throw Error("The register effects of " + format_hex32(in.word) + " at " + format_hex32(pc) +
                " differ from its translation");
  }
  regs_.gprs |= named.gprs;
  regs_.fprs |= named.fprs;
  regs_.hi = regs_.hi || named.hi;
  regs_.lo = regs_.lo || named.lo;
  // A trapping add or subtract leaves on overflow before it writes its result.
  const std::string exit_mark = "KP_FLUSH(); ";
  const std::size_t at = text->find(exit_mark);
  if (at == std::string::npos) {
    flow_.operation(effects);
  } else {
    flow_.operation({effects.uses, {}});
    const RegisterFlow::Paths on = flow_.open();
    text->replace(at, exit_mark.size(), write_back(flow_.leave()));
    flow_.set_open(on);
    flow_.operation({{}, effects.defs});
  }
  return *text + probe(pc);
}

std::string PartWriter::delay_slot(u32 pc) {
  const Instruction in = decode(image_.word(pc));
  if (has_delay_slot(in.op)) return untranslated(pc, in.word);
  return operation(in, pc);
}

std::string PartWriter::branch_condition(const Instruction& in) {
  switch (in.op) {
    case Op::bc1f: case Op::bc1fl: return "!fpu_condition(ctx)";
    case Op::bc1t: case Op::bc1tl: return "fpu_condition(ctx)";
    default: break;
  }
  const std::string rs = regs_.gpr(in.rs);
  switch (in.op) {
    case Op::beq: case Op::beql: return rs + " == " + regs_.gpr(in.rt);
    case Op::bne: case Op::bnel: return rs + " != " + regs_.gpr(in.rt);
    case Op::blez: case Op::blezl: return "static_cast<i32>(" + rs + ") <= 0";
    case Op::bgtz: case Op::bgtzl: return "static_cast<i32>(" + rs + ") > 0";
    case Op::bltz: case Op::bltzl: return "static_cast<i32>(" + rs + ") < 0";
    case Op::bgez: case Op::bgezl: case Op::bgezal: case Op::bgezall:
      return "static_cast<i32>(" + rs + ") >= 0";
    default: return "static_cast<i32>(" + rs + ") < 0";  // bltzal, bltzall
  }
}

// The pieces of each transfer of control are written in the order they run, since writing
// them builds the register flow.
std::string PartWriter::branch(const Instruction& in, u32 pc) {
  const std::string condition = branch_condition(in);
  flow_.operation(register_effects(in));
  if (flow_of(in.op) == Flow::branch_likely) {
    const RegisterFlow::Paths not_taken = flow_.open();
    const std::string delay = delay_slot(pc + 4);
    const std::string taken = continue_at(branch_target(in, pc));
    flow_.add_open(not_taken);
    return "if (" + condition + ") { " + delay + " " + taken + " }";
  }
  const std::string delay = delay_slot(pc + 4);
  const RegisterFlow::Paths not_taken = flow_.open();
  const std::string taken = continue_at(branch_target(in, pc));
  flow_.add_open(not_taken);
  return "{ const bool taken = " + condition + "; " + delay + " if (taken) " + taken + " }";
}

std::string PartWriter::call(const Instruction& in, u32 pc) {
  const std::string link = regs_.gpr(31) + " = " + hex_literal(pc + 8) + "; ";
  flow_.operation(register_effects(in));
  const std::string delay = delay_slot(pc + 4);
  return "{ " + link + delay + " " + call_to(jump_target(in, pc), pc + 8) + " }";
}

// The call itself, once ra is set and the delay slot has run.
std::string PartWriter::call_to(u32 target, u32 return_pc) {
  if (image_.stub_slot(target)) return leave(target);
  if (layout_.options.dispatched.count(target) == 0) {
    if (in_body(target)) return continue_at(target);
    if (layout_.entry_index(target) != 0) {
      wrappers_.insert(target);
      return call_out(wrapper_name(target) + "(runtime, ctx, view)", return_pc);
    }
  }
  return "ctx.pc() = " + hex_literal(target) + "; " +
         call_out("dispatch_by_pc(runtime, ctx, view)", return_pc);
}

// BLTZAL and its kin: a conditional call that links even when it is not taken.
std::string PartWriter::branch_call(const Instruction& in, u32 pc) {
  const std::string head = "{ const bool taken = " + branch_condition(in) + "; " +
                           regs_.gpr(31) + " = " + hex_literal(pc + 8) + "; ";
  flow_.operation(register_effects(in));
  if (flow_of(in.op) == Flow::branch_call_likely) {
    const RegisterFlow::Paths not_taken = flow_.open();
    const std::string delay = delay_slot(pc + 4);
    const std::string taken = call_to(branch_target(in, pc), pc + 8);
    flow_.add_open(not_taken);
    return head + "if (taken) { " + delay + " " + taken + " } }";
  }
  const std::string delay = delay_slot(pc + 4);
  const RegisterFlow::Paths not_taken = flow_.open();
  const std::string taken = call_to(branch_target(in, pc), pc + 8);
  flow_.add_open(not_taken);
  return head + delay + " if (taken) { " + taken + " } }";
}

std::string PartWriter::jump(const Instruction& in, u32 pc) {
  const u32 target = jump_target(in, pc);
  const std::string text = "{ " + delay_slot(pc + 4) + " ";
  if (image_.stub_slot(target)) return text + leave(target) + " }";
  if (layout_.options.dispatched.count(target) != 0) {
    return text + write_back(flow_.leave()) + "ctx.pc() = " + hex_literal(target) +
           "; return part_result(dispatch_by_pc(runtime, ctx, view)); }";
  }
  if (in_body(target)) return text + continue_at(target) + " }";
  if (layout_.entry_index(target) != 0) {
    wrappers_.insert(target);
    return text + write_back(flow_.leave()) + "return part_result(" + wrapper_name(target) +
           "(runtime, ctx, view)); }";
  }
  return text + leave(target) + " }";
}

// The code of the instruction at pc (with its delay slot for a transfer of control).
std::string PartWriter::chunk(u32 pc) {
  const Instruction in = decode(image_.word(pc));
  switch (flow_of(in.op)) {
    case Flow::none:
      return operation(in, pc);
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
    case Flow::jump_register: {
      const std::string head = "{ const u32 target = " + regs_.gpr(in.rs) + "; ";
      flow_.operation(register_effects(in));
      const std::string delay = delay_slot(pc + 4);
      const std::string store = write_back(flow_.store());
      flow_.go_to(redispatch_);
      return head + delay + " pc = target; " + store + "goto redispatch; }";
    }
    case Flow::call_register: {
      std::string text = "{ const u32 target = " + regs_.gpr(in.rs) + "; ";
      if (in.rd != 0) text += regs_.gpr(in.rd) + " = " + hex_literal(pc + 8) + "; ";
      flow_.operation(register_effects(in));
      text += delay_slot(pc + 4) + " ctx.pc() = target; ";
      return text + call_out("dispatch_by_pc(runtime, ctx, view)", pc + 8) + " }";
    }
  }
  return untranslated(pc, in.word);
}

std::string PartWriter::fill_in(const std::string& text) const {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', from)) {
    const std::size_t close = text.find('@', at + 1);
    out.append(text, from, at - from);
    const u32 site = static_cast<u32>(std::stoul(text.substr(at + 2, close - at - 2)));
    out += text[at + 1] == 'W' ? write_back_statements(flow_.written_back(site))
                               : reload_statements(flow_.reloaded(site));
    from = close + 1;
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string PartWriter::write() {
  // The dispatch at the top: every continuation of this part, else back to the body.
  std::string head = "dispatch:\n  switch (next) {\n";
  for (const auto& [number, address] : plan_.continuations()) {
    if (!in_part(address)) continue;
    flow_.edge(flow_.start(), flow_.label(address));
    head += "    case " + std::to_string(number) + ": goto " + label(address) + ";\n";
  }
  head += "    default: " + write_back(flow_.leave()) + "return next;\n  }\n";
  redispatch_ = flow_.point();

  std::string code;
  bool reachable = false;  // whether control can fall into the next address
  for (u32 a = part_.begin; a < part_.end; a += 4) {
    if (!image_.is_code(a)) {
      if (reachable) code += "  " + leave(a) + "\n";
      reachable = false;
      continue;
    }
    if (plan_.is_label(a)) {
      flow_.enter(flow_.label(a));
      code += label(a) + ":\n";
    }
    const std::string text = chunk(a);
    if (!text.empty()) code += "  " + text + "\n";
    reachable = true;
    if (has_delay_slot(decode(image_.word(a)).op)) {
      a += 4;
      if (plan_.is_label(a)) {
        code += "  " + continue_at(a + 4) + "\n";
        flow_.enter(flow_.label(a));
        code += label(a) + ":\n  " + chunk(a) + "\n";
      }
    }
  }
  if (reachable) code += "  " + continue_at(part_.end) + "\n";

  // After a jump through a register (which stored the locals): an entry of the unit, or
  // back to the caller.
  flow_.set_open({redispatch_});
  std::string tail = "redispatch:\n";
  flow_.go_to(flow_.start());
  tail += "  next = local_redispatch(kEntryTable, kUnitStart, pc, redispatches);\n";
  tail += "  if (next != 0) goto dispatch;\n";
  tail += "  ctx.pc() = pc;\n  return kPartReturn;\n}\n\n";
  flow_.solve();

  std::string out = "u32 " + part_name(index_) +
                    "(Runtime& runtime, AllegrexContext& ctx, u32 next, MemoryView* view, "
                    "u32& redispatches) {\n";
  out += "  const MemoryView mv = *view;\n";
  out += declarations(regs_.set(), flow_.live_at_start());
  out += "  u32 pc = 0;\n";
  return out + fill_in(head + code + tail);
}

std::string entry_table(const UnitLayout& unit) {
  std::vector<u16> table(unit.table_words(), 0);
  for (std::size_t i = 0; i < unit.entries.size(); ++i) {
    table[(unit.entries[i] - unit.start) / 4] = static_cast<u16>(i + 1);
  }
  std::string out = "constexpr u16 kEntryTable[" + std::to_string(unit.table_words()) + "] = {";
  for (std::size_t i = 0; i < table.size(); ++i) {
    out += (i % 32 == 0 ? "\n   " : "") + std::string(" ") + std::to_string(table[i]) + ",";
  }
  return out + "\n};\n\n";
}

}  // namespace

std::string body_name(const UnitLayout& unit) { return unit.name() + "_body"; }

std::string wrapper_name(u32 target) { return "wrap_" + hex_name(target); }

std::string wrapper_signature(const std::string& name) {
  return "bool " + name + "(Runtime& runtime, AllegrexContext& ctx, MemoryView* view)";
}

UnitSource write_unit(const ProgramImage& image, const ProgramLayout& layout,
                      const UnitLayout& unit, const std::string& name_space) {
  UnitPlan plan(image, layout, unit);
  std::string parts;
  std::set<u32> wrappers;
  // The first pass finds the continuations between parts, which the second pass's
  // dispatches need whichever part jumps to them, and what each part needs of the context
  // at its labels. Its ways out to other parts write back every changed local, so what it
  // finds needed is never less than what the second pass's parts need.
  for (const bool final_pass : {false, true}) {
    for (std::size_t i = 0; i < plan.parts().size(); ++i) {
      PartWriter writer(image, layout, unit, plan, i);
      const std::string text = writer.write();
      if (!final_pass) {
        plan.note_needs(writer.label_needs());
        continue;
      }
      parts += text;
      wrappers.insert(writer.wrappers().begin(), writer.wrappers().end());
    }
  }

  const std::string body = body_name(unit);
  std::string out;
  out += "// Recompiled guest code of " + hex_literal(unit.start) + " to " +
         hex_literal(unit.body_end) + ". Generated; do not edit.\n";
  out += "#include \"kelprun/scalar_ops.h\"\n#include \"kelprun/unit_contract.h\"\n\n";
  out += "namespace " + name_space + " {\nusing namespace kelprun;\n\n";
  out += "bool " + body + "(Runtime&, AllegrexContext&, u32, MemoryView*);\n";
  for (const u32 target : wrappers) out += wrapper_signature(wrapper_name(target)) + ";\n";
  out += "\nnamespace {\n\nconstexpr u32 kUnitStart = " + hex_literal(unit.start) + ";\n";
  out += "constexpr u32 kEntryCount = " + std::to_string(unit.entries.size()) + ";\n";
  out += entry_table(unit);
  out += parts;
  out += "constexpr UnitPartFunction kParts[] = {";
  for (std::size_t i = 0; i < plan.parts().size(); ++i) out += " " + part_name(i) + ",";
  out += " };\n";
  // The part of each continuation number (0 is never used).
  const auto continuations = plan.continuations();
  out += "constexpr u16 kPartOf[" + std::to_string(continuations.size() + 1) + "] = {\n    0,";
  for (std::size_t i = 0; i < continuations.size(); ++i) {
    out += ((i + 1) % 32 == 0 ? "\n   " : "") + std::string(" ") +
           std::to_string(plan.part_of(continuations[i].second)) + ",";
  }
  out += "\n};\n\n}  // namespace\n\n";
  out += "bool " + body + "(Runtime& runtime, AllegrexContext& ctx, u32 entry, MemoryView* view) {\n";
  out += "  if (entry == 0) entry = unit_entry_index(kEntryTable, kUnitStart, ctx.pc());\n";
  out += "  if (entry == 0 || entry > kEntryCount) {\n"
         "    report_invalid_entry(runtime, ctx.pc());\n    return false;\n  }\n";
  out += "  return run_unit_parts(kParts, kPartOf, runtime, ctx, entry, view);\n}\n\n";
  out += "}  // namespace " + name_space + "\n";
  return UnitSource{out, wrappers};
}

}  // namespace kelprun::generator
