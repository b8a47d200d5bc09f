/*
 * Returns a new error whose text adds the guest pc and the last dispatched pc, both in hex.
 */
#include "kelprun/crash_report.h"

#include <string>

#include "kelprun/dispatch.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"

namespace kelprun {

Error enrich_guest_error(Runtime& runtime, const Error& error) {
  return Error(std::string(error.what()) + " (guest pc " + format_hex32(runtime.context.pc()) +
               ", last dispatch " + format_hex32(last_dispatch_pc()) + ")");
}

}  // namespace kelprun
