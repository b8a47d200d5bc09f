/*
 * Moves an id's info record between guest memory and a host struct as one block, and names the
 * states for printing. Callers read the record, change their copy and write it back, so a change
 * is lost to the guest until write_context_info runs.
 */
#include "talvok/atrac/atrac_context.h"

#include <cstring>
#include <span>

#include "kelprun/guest_memory.h"

namespace talvok {

// A record that does not lie wholly in guest memory yields the value-initialised struct, with no
// error to the caller.
AtracContextInfo read_context_info(const kelprun::GuestMemory& memory, kelprun::u32 context) {
  AtracContextInfo info{};
  const kelprun::u32 at = context + kAtracInfoOffset;
  if (!memory.in_range(at, sizeof info)) return info;
  memory.copy_out(at, std::span<kelprun::u8>(reinterpret_cast<kelprun::u8*>(&info), sizeof info));
  return info;
}

void write_context_info(kelprun::GuestMemory& memory, kelprun::u32 context, const AtracContextInfo& info) {
  const kelprun::u32 at = context + kAtracInfoOffset;
  // The write is dropped silently, never done in part.
  if (!memory.in_range(at, sizeof info)) return;
  memory.copy_in(at, std::span<const kelprun::u8>(reinterpret_cast<const kelprun::u8*>(&info), sizeof info));
}

const char* atrac_state_name(kelprun::u32 state) {
  switch (state) {
    case kAtracNoData: return "NO_DATA";
    case kAtracAllDataLoaded: return "ALL_DATA_LOADED";
    case kAtracHalfwayBuffer: return "HALFWAY_BUFFER";
    case kAtracStreamedWithoutLoop: return "STREAMED_WITHOUT_LOOP";
    case kAtracStreamedLoopFromEnd: return "STREAMED_LOOP_FROM_END";
    case kAtracStreamedLoopWithTrailer: return "STREAMED_LOOP_WITH_TRAILER";
    case kAtracLowLevel: return "LOW_LEVEL";
    case kAtracForSceSas: return "FOR_SCESAS";
    default: return "(unknown)";
  }
}

}  // namespace talvok
