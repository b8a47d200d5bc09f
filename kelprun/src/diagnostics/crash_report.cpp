/*
 * Turns a guest error into a full report: the first text, the running function, the pcs, the
 * argument registers and a dump of all 32 registers. enrich_guest_error() collects everything in
 * one stream and lets dump_gprs() add to it; the runtime is only read.
 */
#include "kelprun/crash_report.h"

#include <sstream>

#include "kelprun/format.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

constexpr const char* kGprNames[32] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3",
                                       "t0",   "t1", "t2", "t3", "t4", "t5", "t6", "t7",
                                       "s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7",
                                       "t8",   "t9", "k0", "k1", "gp", "sp", "fp", "ra"};

}  // namespace

// An index of 32 or more gives a question mark instead of reading past the table.
const char* gpr_name(u32 index) { return index < 32 ? kGprNames[index] : "?"; }

std::string function_name_or_unknown(const Runtime& runtime, u32 pc) {
  const std::string* name = runtime.function_name(pc);
  return name != nullptr ? *name : std::string("unknown");
}

void dump_gprs(std::ostream& out, const AllegrexContext& ctx) {
  out << "\n  gpr:";
  for (u32 i = 0; i < 32; ++i) {
    // Starts a new row before registers 0, 8, 16 and 24.
    if (i % 8 == 0) out << "\n   ";
    out << ' ' << kGprNames[i] << '=' << format_hex32(ctx.gpr(i));
  }
  out << "\n  (r2/r4-r7/r29/r31 may be stale: hot-register cache not flushed on unwind)";
}

// The dispatch pc comes from the caller and may differ from the context's own pc, so the report
// shows both.
Error enrich_guest_error(const Runtime& runtime, const Error& error, u32 dispatch_pc) {
  const AllegrexContext& ctx = runtime.context;
  std::ostringstream message;
  message << error.what() << " while executing " << function_name_or_unknown(runtime, dispatch_pc)
          << " dispatch=" << format_hex32(dispatch_pc) << " guest_pc=" << format_hex32(ctx.pc())
          << " (a0=" << format_hex32(ctx.gpr(AllegrexContext::kA0))
          << ", a1=" << format_hex32(ctx.gpr(AllegrexContext::kA1))
          << ", a2=" << format_hex32(ctx.gpr(AllegrexContext::kA2))
          << ", a3=" << format_hex32(ctx.gpr(AllegrexContext::kA3))
          << ", sp=" << format_hex32(ctx.gpr(AllegrexContext::kSp))
          << ", ra=" << format_hex32(ctx.gpr(AllegrexContext::kRa)) << ")";
  dump_gprs(message, ctx);
  return Error(message.str());
}

}  // namespace kelprun
