/*
 * Encodes sine tones into an Ogg Vorbis file in memory and decodes such files back to 16-bit
 * stereo. Writing goes from samples through the Vorbis analysis to packets, which the Ogg stream
 * gathers into pages; the three header packets must go in before any audio. Reading lets
 * vorbisfile work on a byte vector through callbacks that share one read position.
 */
#include "support/ogg/ogg_writer.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace test_support {

namespace {

using kelprun::u8;

// The page only points at memory the stream owns and reuses, so both parts are copied at once.
void append_page(const ogg_page& page, std::vector<u8>& out) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

struct MemoryFile {
  const std::vector<u8>* bytes;
  std::size_t position = 0;
};

// Follows fread: the result counts whole items, not bytes, and is 0 at the end of the data.
size_t read_memory(void* to, size_t size, size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  const std::size_t left = file->bytes->size() - file->position;
  const std::size_t n = std::min(left, size * count);
  std::memcpy(to, file->bytes->data() + file->position, n);
  file->position += n;
  return size == 0 ? 0 : n / size;
}

// A target outside the data returns -1 and leaves the position as it was; the end itself is
// allowed, which is how the file's length is found.
int seek_memory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->position)
                                                : static_cast<ogg_int64_t>(file->bytes->size());
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(file->bytes->size())) return -1;
  file->position = static_cast<std::size_t>(to);
  return 0;
}

long tell_memory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

}  // namespace

std::vector<u8> write_ogg(const OggSpec& spec) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, spec.channels, spec.rate, 0.4f) != 0) {
    vorbis_info_clear(&info);
    throw std::runtime_error("the Vorbis encoder refused the rate or channel count");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const auto& [name, value] : spec.comments) {
    vorbis_comment_add_tag(&comment, name.c_str(), value.c_str());
  }
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<u8> out;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
  // The rate sits at byte 12 of the identification header, after the type byte, "vorbis", the
  // version and the channel count. Patching a copy changes only what the header claims: 48000 is
  // written as 80 BB 00 00, while the tone is still encoded at spec.rate.
  std::vector<u8> identification(header.packet, header.packet + header.bytes);
  if (spec.stated_rate != 0) {
    for (int i = 0; i < 4; ++i) identification[12 + i] = static_cast<u8>(spec.stated_rate >> (8 * i));
    header.packet = identification.data();
  }
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  // Flushing forces the headers out even when a page is not full, so the audio starts on a page of
  // its own.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) append_page(page, out);

  constexpr kelprun::i64 kChunk = 1024;
  kelprun::i64 written = 0;
  bool done = false;
  while (!done) {
    const kelprun::i64 n = std::min(kChunk, spec.frames - written);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (kelprun::i64 i = 0; i < n; ++i) {
        // Time counts from the start of the file, not of the chunk, so the sine runs on without a
        // jump between chunks.
        const double t = static_cast<double>(written + i) / spec.rate;
        for (int c = 0; c < spec.channels; ++c) {
          const double hz = spec.tone_hz * (c == 0 ? 1.0 : 1.5);
          buffer[c][i] = static_cast<float>(spec.amplitude * std::sin(2 * std::numbers::pi * hz * t));
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      written += n;
    } else {
      // Zero samples mark the end of the stream. The encoder then flags its last packet, the page
      // holding it carries the end mark, and that mark ends the outer loop.
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append_page(page, out);
          if (ogg_page_eos(&page)) done = true;
        }
      }
    }
  }
  // The block goes before the DSP state and the info last, because each refers to the next.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<kelprun::i16> decode_ogg_stereo(const std::vector<u8>& bytes) {
  MemoryFile file{&bytes};
  OggVorbis_File vf;
  // With no close callback, ov_clear leaves the source alone; it is a local here and the bytes
  // belong to the caller.
  const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return {};
  const int channels = ov_info(&vf, -1)->channels;
  std::vector<kelprun::i16> frames;
  std::vector<kelprun::i16> chunk(4096 * static_cast<std::size_t>(channels));
  int section = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples. The result is in bytes and may be less than
    // asked: 4096 bytes of stereo are 1024 frames.
    const long got = ov_read(&vf, reinterpret_cast<char*>(chunk.data()),
                             static_cast<int>(chunk.size() * 2), 0, 2, 1, &section);
    if (got <= 0) break;
    const long count = got / 2 / channels;
    for (long i = 0; i < count; ++i) {
      frames.push_back(chunk[static_cast<std::size_t>(i * channels)]);
      frames.push_back(chunk[static_cast<std::size_t>(i * channels + (channels > 1 ? 1 : 0))]);
    }
  }
  ov_clear(&vf);
  return frames;
}

}  // namespace test_support
