#pragma once
#include <optional>

#include "kelprun/types.h"

namespace kelprun {

// The run loop's diagnostic switches, read from the environment once when a Runtime is made
// (Runtime::run_settings); a caller that changes them sets that member.
struct RunSettings {
  // Plain mode only.
  u64 progress_every = 0;
  bool report_dispatch_count = false;
  // Every mode.
  bool strict_pc = false;
  // The instrumented modes.
  bool profile = false;
  u64 profile_start = 0;
  u64 profile_count = 0;
  bool trace_on_error = false;
  bool world_stream = false;
  bool world_stream_stop = false;
  // KELPRUN_WORLD_STREAM_MANAGER when it holds a guest address; else the probes' own default.
  std::optional<u32> world_stream_manager;
  bool request_alloc = false;
  bool heap = false;
  bool file_object = false;
  bool file_object_stop = false;
  std::optional<u64> trace_pc;
  bool trace_mem = false;
  bool trace = false;
};

RunSettings read_run_settings();

enum class RunMode { plain, profile_window, diagnostic };
RunMode run_mode(const RunSettings& settings);

}  // namespace kelprun
