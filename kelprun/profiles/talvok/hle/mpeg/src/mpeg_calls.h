/*
 * Declares the handlers behind the sceMpeg calls, all with one signature so that a single table
 * can register them. Arguments come from the AllegrexContext and results go back in v0. During
 * playback the put feeds packets to the demuxer, the unit calls take access units out of it, and
 * the decode and convert calls turn those into samples and pixels in guest memory.
 */
#pragma once
#include "mpeg_call_support.h"

namespace talvok {

// The kind of a registered stream record of the set, or -1.
i32 stream_kind(Runtime& runtime, const MpegDecoderSet& set, u32 stream);

void mpeg_init(Runtime& runtime, AllegrexContext& ctx);
void mpeg_finish(Runtime& runtime, AllegrexContext& ctx);
void mpeg_ringbuffer_query_mem_size(Runtime& runtime, AllegrexContext& ctx);
void mpeg_query_mem_size(Runtime& runtime, AllegrexContext& ctx);
void mpeg_ringbuffer_construct(Runtime& runtime, AllegrexContext& ctx);
void mpeg_ringbuffer_destruct(Runtime& runtime, AllegrexContext& ctx);
void mpeg_create(Runtime& runtime, AllegrexContext& ctx);
void mpeg_delete(Runtime& runtime, AllegrexContext& ctx);
void mpeg_avc_decode_mode(Runtime& runtime, AllegrexContext& ctx);
void mpeg_query_stream_offset(Runtime& runtime, AllegrexContext& ctx);
void mpeg_query_stream_size(Runtime& runtime, AllegrexContext& ctx);
void mpeg_regist_stream(Runtime& runtime, AllegrexContext& ctx);
void mpeg_unregist_stream(Runtime& runtime, AllegrexContext& ctx);
void mpeg_malloc_avc_es_buf(Runtime& runtime, AllegrexContext& ctx);
void mpeg_free_avc_es_buf(Runtime& runtime, AllegrexContext& ctx);
void mpeg_init_au(Runtime& runtime, AllegrexContext& ctx);
void mpeg_query_atrac_es_size(Runtime& runtime, AllegrexContext& ctx);

// The put runs the game's read callback, so its final v0 is set in a continuation after guest code
// has returned.
void mpeg_ringbuffer_put(Runtime& runtime, AllegrexContext& ctx);
void mpeg_ringbuffer_available_size(Runtime& runtime, AllegrexContext& ctx);

// Video and sound units travel differently: the AVC decode uses the unit kept in the set by the
// last take, the ATRAC decode reads its frame through the unit record in guest memory.
void mpeg_get_avc_au(Runtime& runtime, AllegrexContext& ctx);
void mpeg_get_atrac_au(Runtime& runtime, AllegrexContext& ctx);
void mpeg_atrac_decode(Runtime& runtime, AllegrexContext& ctx);
void mpeg_picture_bytes(Runtime& runtime, AllegrexContext& ctx);
void mpeg_make_picture(Runtime& runtime, AllegrexContext& ctx);
void mpeg_avc_decode(Runtime& runtime, AllegrexContext& ctx);
void mpeg_avc_decode_stop(Runtime& runtime, AllegrexContext& ctx);
void mpeg_flush(Runtime& runtime, AllegrexContext& ctx);
void mpeg_convert_strip(Runtime& runtime, AllegrexContext& ctx);

}  // namespace talvok
