#pragma once
#include <span>

#include "kelprun/allegrex_context.h"
#include "service/adhoc_state.h"

namespace talvok {

// One served wireless call: its name as the answer table names it, and what it answers.
struct AdhocCallEntry {
  const char* name;
  kelprun::u32 (*serve)(AdhocService& service, kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx);
};

std::span<const AdhocCallEntry> net_ctl_calls();
std::span<const AdhocCallEntry> socket_calls();
std::span<const AdhocCallEntry> matching_calls();

}  // namespace talvok
