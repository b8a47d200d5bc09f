// Fuzzed bytes as a movie file's header and, packet by packet, as its stream: the header's
// offset and size are whole packets past the header or refused, and every unit the demuxer
// gives lies within its bounds.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "talvok/mpeg/program_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (const std::optional<talvok::MovieHeader> header = talvok::read_movie_header(bytes)) {
    if (header->stream_offset < 2048 || header->stream_offset % 2048 != 0) std::abort();
    if (header->stream_size == 0 || header->stream_size % 2048 != 0) std::abort();
  }
  talvok::ProgramStreamDemuxer demuxer;
  for (std::size_t at = 0; at + 2048 <= size; at += 2048) demuxer.add_packet(bytes.subspan(at, 2048));
  if (demuxer.packets_held() > demuxer.packets_added()) std::abort();
  // An end code closes the open video unit: once every unit is taken, no packet is held.
  std::uint8_t end[2048] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xF8, 0, 0, 1, 0xB9};
  demuxer.add_packet(end);
  while (std::optional<talvok::AccessUnit> unit = demuxer.take(talvok::ElementaryStream::video)) {
    if (unit->bytes.size() > talvok::kMaxVideoUnitBytes || unit->bytes.empty()) std::abort();
  }
  while (std::optional<talvok::AccessUnit> unit = demuxer.take(talvok::ElementaryStream::audio)) {
    if (unit->bytes.size() > talvok::kMaxAudioUnitBytes || unit->bytes.empty()) std::abort();
  }
  if (demuxer.packets_held() != 0) std::abort();
  return 0;
}
