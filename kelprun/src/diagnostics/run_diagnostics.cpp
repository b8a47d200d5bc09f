/*
 * Reads the run's settings from the environment and picks the run loop that they need. run_mode()
 * works only on the settings it is given, so it can be called without touching the environment.
 */
#include "kelprun/run_diagnostics.h"

#include "kelprun/env.h"

namespace kelprun {

u64 read_env_u64(const char* name, u64 fallback) { return env_unsigned(name).value_or(fallback); }

RunSettings read_run_settings() {
  RunSettings s;
  s.progress_every = read_env_u64("KELPRUN_PROGRESS_EVERY", 0);
  s.report_dispatch_count = env_flag("KELPRUN_REPORT_DISPATCH_COUNT");
  s.strict_pc = env_flag("KELPRUN_STRICT_PC_PROGRESS");
  s.profile = env_flag("KELPRUN_PROFILE_DISPATCH");
  s.profile_start = read_env_u64("KELPRUN_PROFILE_DISPATCH_START", 0);
  s.profile_count = read_env_u64("KELPRUN_PROFILE_DISPATCH_COUNT", 0);
  s.trace_on_error = env_flag("KELPRUN_TRACE_ON_ERROR");
  s.world_stream = env_flag("KELPRUN_WORLD_STREAM_DIAG");
  s.world_stream_stop = env_flag("KELPRUN_WORLD_STREAM_STOP_AT_CALLBACK");
  // A manager address must be a guest address; a wider number keeps the default.
  const std::optional<u64> manager = env_unsigned("KELPRUN_WORLD_STREAM_MANAGER");
  // 0xFFFFFFFF still fits; 0x100000000 would lose its top bit in the cast and is ignored.
  if (manager && *manager <= 0xFFFFFFFFu) s.world_stream_manager = static_cast<u32>(*manager);
  s.request_alloc = env_flag("KELPRUN_REQUEST_ALLOC_DIAG");
  s.heap = env_flag("KELPRUN_HEAP_DIAG");
  s.file_object = env_flag("KELPRUN_FILE_OBJECT_DIAG");
  s.file_object_stop = env_flag("KELPRUN_FILE_OBJECT_STOP_ON_NULL");
  // Stays optional, so a trace at pc 0 differs from no trace.
  s.trace_pc = env_unsigned("KELPRUN_TRACE_PC");
  s.trace_mem = env_flag("KELPRUN_TRACE_MEM");
  s.trace = env_flag("KELPRUN_TRACE");
  return s;
}

RunMode run_mode(const RunSettings& s) {
  const bool others = s.trace_on_error || s.world_stream || s.request_alloc ||
                      s.world_stream_stop || s.heap || s.file_object || s.file_object_stop ||
                      s.trace || s.trace_pc.has_value();
  if (!s.profile && !others) return RunMode::plain;
  // The window mode needs a start other than 0 and no other diagnostic. Profiling from 0 takes the
  // diagnostic mode; strict_pc, progress_every and trace_mem have no part in the choice.
  if (s.profile && s.profile_start != 0 && !others) return RunMode::profile_window;
  return RunMode::diagnostic;
}

}  // namespace kelprun
