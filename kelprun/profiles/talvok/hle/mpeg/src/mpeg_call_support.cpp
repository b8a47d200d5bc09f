/*
 * Turns guest handles into host decoder sets, and keeps the counters and the ring record that the
 * sceMpeg calls share. A handler looks up its set first, answers through refuse when its arguments
 * fail, and has the ring record rewritten once the demuxer's contents have changed.
 */
#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "kelprun/format.h"
#include "mpeg_call_support.h"
#include "shared/mpeg_records.h"

namespace talvok {

MpegState& mpeg_state() {
  static MpegState state;
  return state;
}

// Follows the handle word to the context record and its host id, checking alignment and range
// before each load. The set must also name this same address, so a copy of a record elsewhere in
// memory gives null. Nothing is counted here; that happens when the caller calls refuse.
MpegDecoderSet* set_of_handle(Runtime& runtime, u32 handle) {
  kelprun::GuestMemory& memory = runtime.memory;
  if (handle % 4 != 0 || !memory.in_range(handle, 4)) return nullptr;
  const u32 context = memory.load32(handle);
  if (context % 4 != 0 || !memory.in_range(context, kMpegContextBytes)) return nullptr;
  if (memory.load32(context + offsetof(MpegContext, magic)) != kMagicContext) return nullptr;
  const auto it = mpeg_state().sets.find(memory.load32(context + offsetof(MpegContext, host_id)));
  if (it == mpeg_state().sets.end() || it->second.context != context) return nullptr;
  return &it->second;
}

void store_out(Runtime& runtime, u32 address, u32 value) {
  if (address % 4 == 0 && runtime.memory.in_range(address, 4)) runtime.memory.store32(address, value);
}

void refuse(AllegrexContext& ctx, const char* call, const char* reason, i32 error) {
  ++mpeg_state().counters.refused;
  std::printf("[mpeg] %s: %s -> %s\n", call, reason, kelprun::format_hex32(static_cast<u32>(error)).c_str());
  ctx.v0() = static_cast<u32>(error);
}

// With 8 packets in the ring and 3 held, 5 are free; the result stops at 0 if more are held than
// the ring has.
void update_ring_record(Runtime& runtime, const MpegDecoderSet& set) {
  kelprun::GuestMemory& memory = runtime.memory;
  if (!memory.in_range(set.ring, kMpegRingbufferBytes)) return;
  const i32 packets = static_cast<i32>(memory.load32(set.ring + offsetof(MpegRingbuffer, packets)));
  const i32 held = static_cast<i32>(set.demuxer.packets_held());
  memory.store32(set.ring + offsetof(MpegRingbuffer, packets_free), static_cast<u32>(std::max(packets - held, 0)));
}

}  // namespace talvok
