// The sceMpeg handler table and the "Mpeg: " line.
#include <cstdio>
#include <string>

#include "kelprun/hle.h"
#include "mpeg_calls.h"
#include "talvok/mpeg/mpeg.h"

namespace talvok {

namespace {

// One imported function: the number the game links against and the host function that answers it.
struct Registration {
  u32 nid;
  void (*handler)(Runtime&, AllegrexContext&);
};

// A new call needs a declaration in mpeg_calls.h and a row here; without the row its handler is
// never registered.
constexpr Registration kCalls[] = {
    {0x682A619B, mpeg_init},
    {0x874624D6, mpeg_finish},
    {0xD7A29F46, mpeg_ringbuffer_query_mem_size},
    {0xC132E22F, mpeg_query_mem_size},
    {0x37295ED8, mpeg_ringbuffer_construct},
    {0x13407F13, mpeg_ringbuffer_destruct},
    {0xD8C5F121, mpeg_create},
    {0x606A4649, mpeg_delete},
    {0xA11C7026, mpeg_avc_decode_mode},
    {0x21FF80E4, mpeg_query_stream_offset},
    {0x611E9E11, mpeg_query_stream_size},
    {0x42560F23, mpeg_regist_stream},
    {0x591A4AA2, mpeg_unregist_stream},
    {0xA780CF7E, mpeg_malloc_avc_es_buf},
    {0xCEB870B1, mpeg_free_avc_es_buf},
    {0x167AFD9E, mpeg_init_au},
    {0xF8DCB679, mpeg_query_atrac_es_size},
    {0xB240A59E, mpeg_ringbuffer_put},
    {0xB5F6DC87, mpeg_ringbuffer_available_size},
    {0xFE246728, mpeg_get_avc_au},
    {0xE1CE83A7, mpeg_get_atrac_au},
    {0x800C44DF, mpeg_atrac_decode},
    {0x211A057C, mpeg_picture_bytes},
    {0x67179B1B, mpeg_make_picture},
    {0xF0EB1125, mpeg_avc_decode},
    {0xF2930C9C, mpeg_avc_decode_stop},
    {0x4571CC64, mpeg_flush},
    {0x31BD0272, mpeg_convert_strip},
};

}  // namespace

// Replaces the whole shared state first, which destroys the sets left from an earlier run. Handles
// created before then no longer resolve, because set_of_handle cannot find their host id.
void install_mpeg(Runtime& runtime) {
  mpeg_state() = MpegState{};
  for (const Registration& call : kCalls) kelprun::register_hle(runtime, "sceMpeg", call.nid, call.handler);
}

// Video units count takes and pictures count stores into guest buffers, so the two can differ, for
// instance while the decoder holds pictures back. The text ends in its own newline.
std::string mpeg_statistics_text() {
  const MpegCounters& c = mpeg_state().counters;
  return "Mpeg: " + std::to_string(c.packets_put) + " packets put, " + std::to_string(c.read_errors) +
         " read errors, " + std::to_string(c.video_units) + " video units, " + std::to_string(c.pictures) +
         " pictures, " + std::to_string(c.audio_units) + " audio units, " + std::to_string(c.strips) +
         " strips converted, " + std::to_string(c.refused) + " calls refused\n";
}

// fputs adds no newline, so the one in the text is the only one printed.
void mpeg_stats() { std::fputs(mpeg_statistics_text().c_str(), stdout); }

}  // namespace talvok
