#pragma once
#include <string>

namespace kelprun {
class Runtime;
}

namespace talvok {

// The sceMpeg calls the movie player makes. The ring buffer, stream, access-unit, context and
// picture records are the host's layouts in guest memory (shared/mpeg_records.h); the decoders
// behind a context live on the host. Arguments past a3 come in t0 and t1.
//   sceMpegRingbufferConstruct (ring, packets, data, size, callback, callback argument)
//   sceMpegCreate (handle word, memory, size, ring, frame width, mode): the handle word gets
//     the context record's address (the start of the memory); every call given a handle
//     takes the handle word's address
//   sceMpegQueryStreamOffset (handle, header, offset out), sceMpegQueryStreamSize (header,
//     size out): from the movie header (talvok/mpeg/program_stream.h)
//   sceMpegRingbufferPut (ring, packets, free packets): calls the read callback (data,
//     packets, argument) once per contiguous run of free packets
//   sceMpegGetAvcAu / sceMpegGetAtracAu (handle, stream, unit, attribute out); the ATRAC unit's
//     frame is copied into its elementary-stream buffer
//   sceMpegAtracDecode (handle, unit, output, first): 2048 stereo 16-bit samples
//   0x211A057C (handle, mode, width, height) -> the bytes of a picture buffer
//   0x67179B1B (handle, mode, width, height, buffer): makes the picture buffer
//   0xF0EB1125 (handle, unit, picture, got out): decodes the unit taken last
//   0xF2930C9C (handle, picture, got out): a picture the decoder still holds at the end
//   0x4571CC64 (handle): forgets every unit and picture (a skip)
//   0x31BD0272 (handle, picture, output, column, width): one strip of 32-bit colour
void install_mpeg(kelprun::Runtime& runtime);

std::string mpeg_statistics_text();
// Prints the "Mpeg: " line.
void mpeg_stats();

}  // namespace talvok
