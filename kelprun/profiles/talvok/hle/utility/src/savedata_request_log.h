#pragma once
#include "kelprun/runtime.h"
#include "talvok/utility/utility_state.h"

namespace talvok {

// The request as start reads it, on several "[savedata] init start request=" lines. The key
// is never written.
void log_savedata_request(const kelprun::GuestMemory& memory, u32 request, u32 size, u32 mode,
                          const SavedataNames& names);

}  // namespace talvok
