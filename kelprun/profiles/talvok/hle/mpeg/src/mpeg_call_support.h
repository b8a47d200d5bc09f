#pragma once
#include "kelprun/allegrex_context.h"
#include "kelprun/runtime.h"
#include "mpeg_state.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

// The decoder set behind a handle word, or null (and the call is counted as refused) when the
// word does not lead to a live context record.
MpegDecoderSet* set_of_handle(Runtime& runtime, u32 handle);
// Stores the word when the address is a whole word of guest memory.
void store_out(Runtime& runtime, u32 address, u32 value);
// A refused call: counted, logged with its reason, v0 = the error.
void refuse(AllegrexContext& ctx, const char* call, const char* reason, i32 error);

// The set's ring buffer record updated from its demuxer: the free packets.
void update_ring_record(Runtime& runtime, const MpegDecoderSet& set);

}  // namespace talvok
