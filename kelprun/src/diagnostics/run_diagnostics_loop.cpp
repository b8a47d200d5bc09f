/*
 * Runs the dispatch loop with its diagnostics switched on. Each step finds the function at the
 * current pc, records the registers in a ring, runs the pre-call checks, makes the call, and then
 * runs the after-call probes, the slice accounting and the strict pc test. A check that fails, a
 * missing function or a stopped runtime ends the run early. The ring and the profile belong to one
 * run, while the thread and last-pc state is shared through g_dispatch.
 */
#include <cstring>

#include "kelprun/crash_report.h"
#include "kelprun/diagnostic_probes.h"
#include "kelprun/dispatch.h"
#include "kelprun/env.h"
#include "kelprun/format.h"
#include "kelprun/run_diagnostics.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

using C = AllegrexContext;

RecentDispatch snapshot(const AllegrexContext& ctx, u32 pc, i32 uid) {
  RecentDispatch record;
  record.pc = pc;
  record.a0 = ctx.gpr(C::kA0);
  record.a1 = ctx.gpr(C::kA1);
  record.a2 = ctx.gpr(C::kA2);
  record.a3 = ctx.gpr(C::kA3);
  record.sp = ctx.gpr(C::kSp);
  record.ra = ctx.gpr(C::kRa);
  record.thread_uid = uid;
  // Copies the full field size whatever the name's length, so the buffer behind
  // current_thread_name() must be at least that large. The forced terminator lets the printer
  // treat the field as a C string.
  std::memcpy(record.thread_name, current_thread_name(), sizeof record.thread_name);
  record.thread_name[sizeof record.thread_name - 1] = '\0';
  return record;
}

void print_unchanged_pc(const Runtime& runtime, u32 pc) {
  DiagnosticLine("[unchanged-pc]")
      .hex(" pc=", pc)
      .text(" function=")
      .text(function_name_or_unknown(runtime, pc))
      .registers(runtime.context, {C::kV0, C::kA0, C::kA1, C::kA2, C::kA3, C::kT0, C::kT1, C::kT2,
                                   C::kT3, C::kSp, C::kRa})
      .emit();
}

void print_profile_at_limit(const Runtime& runtime, const DispatchProfile& profile) {
  DiagnosticLine("[profile] dispatch limit")
      .hex(" pc=", runtime.context.pc())
      .dec(" unique=", profile.size())
      .emit();
  print_profile_rows(runtime, profile, "[profile]", 20);
}

// The checks before the call, in their fixed order; false when one stopped the run.
bool run_pre_call_diagnostics(Runtime& runtime, const RunSettings& settings, u32 pc) {
  if (any_probe_switch_on(settings)) {
    for (const DiagnosticProbe& probe : diagnostic_probes().at(pc)) {
      // A failing check skips the remaining probes, both traces and the call itself.
      if (probe_switch_on(settings, probe.when) && !probe.check(runtime, settings, pc)) return false;
    }
  }
  if (settings.trace_pc && *settings.trace_pc == pc) trace_pc_diagnostic(runtime, settings, pc);
  // Read at every step so a debugger can switch the trace on in the middle of a run.
  if (env_flag("KELPRUN_TRACE")) trace_dispatch(runtime, pc);
  return true;
}

}  // namespace

// Once the ring is full, next_ points at the oldest record, which the next push overwrites; count_
// then stays at the capacity.
void RecentDispatchRing::push(const RecentDispatch& record) {
  records_[next_] = record;
  next_ = (next_ + 1) % recent_capacity();
  if (count_ < recent_capacity()) ++count_;
}

// i must be below count(). Adding the capacity before subtracting count_ keeps the unsigned sum
// from going below zero. With a capacity of 4, next_ 1 and count_ 4, i = 0 gives slot 1, the
// oldest, and i = 3 gives slot 0, the newest.
const RecentDispatch& RecentDispatchRing::oldest(u32 i) const {
  return records_[(next_ + recent_capacity() - count_ + i) % recent_capacity()];
}

void print_recent_dispatches(const RecentDispatchRing& ring, std::string_view header) {
  DiagnosticLine(header).dec(" count=", ring.count()).emit();
  for (u32 i = 0; i < ring.count(); ++i) {
    const RecentDispatch& r = ring.oldest(i);
    DiagnosticLine("[recent]")
        .sdec(" uid=", r.thread_uid)
        .text(" name=")
        .text(r.thread_name)
        .hex(" pc=", r.pc)
        .hex(" a0=", r.a0)
        .hex(" a1=", r.a1)
        .hex(" a2=", r.a2)
        .hex(" a3=", r.a3)
        .hex(" sp=", r.sp)
        .hex(" ra=", r.ra)
        .emit();
  }
}

void trace_pc_diagnostic(const Runtime& runtime, const RunSettings& settings, u32 pc) {
  const AllegrexContext& ctx = runtime.context;
  const GuestMemory& memory = runtime.memory;
  DiagnosticLine line("[trace-pc] ");
  line.text(format_hex32(pc)).text(" ").text(function_name_or_unknown(runtime, pc));
  line.registers(ctx, {C::kV0, C::kA0, C::kA1, C::kA2, C::kA3, C::kS0, C::kS0 + 1, C::kS0 + 2,
                       C::kS0 + 3, C::kSp, C::kRa});
  const u32 a0 = ctx.gpr(C::kA0);
  const u32 a1 = ctx.gpr(C::kA1);
  // The argument registers may hold plain numbers, so each is tried as a string only if its first
  // byte can be read.
  if (guest_readable(memory, a0, 0, 1)) line.guest_string(" a0str=", memory, a0, 256);
  if (guest_readable(memory, a1, 0, 1)) line.guest_string(" a1str=", memory, a1, 256);
  if (settings.trace_mem) {
    const std::pair<const char*, u32> blocks[] = {{" a0mem=", a0}, {" a1mem=", a1}};
    for (const auto& [key, address] : blocks) {
      // Thirty-two bytes cover the eight words loaded below; a block that is not fully readable is
      // left out.
      if (!guest_readable(memory, address, 0, 32)) continue;
      line.text(key);
      for (u32 w = 0; w < 8; ++w) {
        if (w != 0) line.text(",");
        line.text(format_hex32(memory.load32(address + 4 * w)));
      }
    }
  }
  line.emit();
}

void trace_dispatch(const Runtime& runtime, u32 pc) {
  DiagnosticLine("[dispatch] ")
      .text(format_hex32(pc))
      .text(" ")
      .text(function_name_or_unknown(runtime, pc))
      .registers(runtime.context, {C::kA0, C::kA1, C::kA2, C::kA3, C::kSp, C::kRa})
      .emit();
}

void run_diagnostic_loop(Runtime& runtime, const RunSettings& settings, u64 max_dispatches) {
  AllegrexContext& ctx = runtime.context;
  RecentDispatchRing ring;
  DispatchProfile profile;
  if (settings.profile) profile.reserve(4096);
  const DiagnosticProbes& probes = diagnostic_probes();
  // Start functions run once, before the first dispatch, and only for probes whose switch is on.
  for (const AfterCallProbe& probe : probes.after_call()) {
    if (probe.start && probe_switch_on(settings, probe.when)) probe.start();
  }
  for (u64 i = 0; i < max_dispatches; ++i) {
    if (runtime.stopped()) return;
    if (settings.profile) ++profile[ctx.pc()];
    // Kept because the call moves ctx.pc(), while the after-call probes and the strict test need
    // the pc that was dispatched.
    const u32 pc = ctx.pc();
    runtime.switched = 0;
    // The call may switch threads, so the uid is taken beforehand for the snapshot and the
    // after-call probes.
    const i32 uid_before = current_thread_uid();
    const RecompiledFunction fn = runtime.lookup_function(pc);
    if (fn == nullptr) {
      record_missing_function(runtime, pc);
      return;
    }
    g_dispatch.last_dispatch_pc = pc;
    // Pushed before the checks and the call, so a dispatch that throws is the last record in the
    // dump.
    ring.push(snapshot(ctx, pc, uid_before));
    if (!run_pre_call_diagnostics(runtime, settings, pc)) return;
    try {
      call_top_level(runtime, pc, fn);
    } catch (const Error&) {
      if (settings.trace_on_error)
        print_recent_dispatches(ring, "[recent-dispatches] oldest-to-newest");
      throw;
    }
    // Runs before the slice accounting, whose callback may switch threads, so the probes see the
    // state the function left behind.
    for (const AfterCallProbe& probe : probes.after_call()) {
      if (probe_switch_on(settings, probe.when)) probe.check(runtime, settings, pc, uid_before);
    }
    if (g_dispatch.slice_length != 0) account_slice(runtime, ctx);
    // Tested after the accounting, so a pc moved by the slice callback is not reported. The
    // stopped() test keeps an earlier stop from getting a second error.
    if (settings.strict_pc && !runtime.stopped() && ctx.pc() == pc) {
      if (settings.trace_on_error) print_unchanged_pc(runtime, pc);
      record_unchanged_pc(runtime, pc);
    }
  }
  // Reaching this point means the count ran out. A stop in the last step is not a limit, and a
  // limit of 0 ends without an error.
  if (runtime.stopped() || max_dispatches == 0) return;
  if (settings.trace_on_error) {
    print_recent_dispatches(ring, "[recent-dispatches] dispatch-limit oldest-to-newest");
  }
  if (settings.profile) print_profile_at_limit(runtime, profile);
  record_dispatch_limit(runtime);
}

}  // namespace kelprun
