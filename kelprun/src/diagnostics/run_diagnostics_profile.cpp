/*
 * Runs a stretch of dispatches uncounted, then counts how often each pc is dispatched inside a
 * window, prints the most frequent ones and records an error to mark the window complete. Both
 * stretches go through the same step function, so they behave alike apart from the counting. The
 * row printer also serves the diagnostic loop.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "kelprun/crash_report.h"
#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/run_diagnostics.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

// One step of the profile window; false when no function is registered at the pc.
bool profile_step(Runtime& runtime, const RunSettings& settings) {
  AllegrexContext& ctx = runtime.context;
  const u32 pc = ctx.pc();
  runtime.switched = 0;
  const RecompiledFunction fn = runtime.lookup_function(pc);
  if (fn == nullptr) {
    record_missing_function(runtime, pc);
    return false;
  }
  call_top_level(runtime, pc, fn);
  // Still true, since the function did run and the step counts as executed; the callers' loops
  // test stopped() themselves.
  if (runtime.stopped()) return true;
  if (g_dispatch.slice_length != 0) account_slice(runtime, ctx);
  if (settings.strict_pc && !runtime.stopped() && ctx.pc() == pc) record_unchanged_pc(runtime, pc);
  return true;
}

std::vector<std::pair<u32, u64>> sorted_profile(const DispatchProfile& profile) {
  std::vector<std::pair<u32, u64>> rows(profile.begin(), profile.end());
  // Highest count first, with ties going to the lower pc, so equal counts print in a fixed order.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  return rows;
}

}  // namespace

void print_profile_rows(const Runtime& runtime, const DispatchProfile& profile,
                        std::string_view tag, std::size_t limit) {
  const auto rows = sorted_profile(profile);
  for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
    DiagnosticLine(tag)
        .text(" ")
        .text(format_hex32(rows[i].first))
        .dec(" count=", rows[i].second)
        .text(" name=")
        .text(function_name_or_unknown(runtime, rows[i].first))
        .emit();
  }
}

void run_profile_window(Runtime& runtime, const RunSettings& settings, u64 max_dispatches) {
  const u64 start = settings.profile_start;
  const u64 length = settings.profile_count;
  DispatchProfile profile;
  profile.reserve(4096);
  u64 i = 0;
  const u64 unprofiled = std::min(max_dispatches, start);
  while (i < unprofiled && !runtime.stopped() && profile_step(runtime, settings)) ++i;
  u64 end = max_dispatches;
  // The first comparison on start keeps the sum from wrapping. Start 1000 and length 500 with a
  // limit of 10000 end at 1500; with a limit of 1200 the end stays 1200. Length 0 counts up to the
  // limit.
  if (length != 0 && start <= UINT64_MAX - length && start + length < max_dispatches) {
    end = start + length;
  }
  while (i < end && !runtime.stopped()) {
    // Counted before the step moves the pc, so a pc with no function gets a row although it is not
    // in executed.
    ++profile[runtime.context.pc()];
    if (!profile_step(runtime, settings)) break;
    ++i;
  }
  // sampled tests i against start first, because the unsigned difference would wrap when the run
  // ended before the window.
  DiagnosticLine("[profile-window]")
      .dec(" start=", start)
      .dec(" executed=", i)
      .dec(" sampled=", i < start ? 0 : i - start)
      .hex(" pc=", runtime.context.pc())
      .dec(" unique=", profile.size())
      .emit();
  print_profile_rows(runtime, profile, "[profile-window]", 30);
  if (!runtime.stopped()) {
    runtime.record_error("Dispatch profile window complete at " +
                         format_hex32(runtime.context.pc()));
  }
}

}  // namespace kelprun
