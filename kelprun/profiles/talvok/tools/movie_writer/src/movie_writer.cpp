// Test movies: libx264 pictures and given ATRAC3plus frames in program-stream packs.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

#include "talvok/movie_writer/movie_writer.h"

namespace talvok::test {

using kelprun::i64;
using kelprun::u32;
using kelprun::u8;

namespace {

// Each pack that put_unit() and pack_stream() write fills exactly this many bytes, and the movie
// header takes the same size, so packs in the finished file start at multiples of 2048.
constexpr std::size_t kPacketBytes = 2048;
constexpr std::size_t kPackHeaderBytes = 14;
constexpr u8 kVideoId = 0xE0;
constexpr u8 kPrivateId = 0xBD;
constexpr u8 kPaddingId = 0xBE;

void put_pack_header(std::vector<u8>& out) {
  // MPEG-2 pack header: SCR 0, mux rate 1, no stuffing; the demuxer reads only its shape.
  const u8 header[kPackHeaderBytes] = {0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xF8};
  out.insert(out.end(), header, header + kPackHeaderBytes);
}

// Spreads the low 33 bits over five bytes as 3, 8, 7, 8 and 7 bits, with a marker bit 1 ending the
// first, third and fifth. 90000 (one second) gives 21 00 05 BF 21 in hex.
void put_pts(std::vector<u8>& out, i64 pts) {
  const uint64_t v = static_cast<uint64_t>(pts) & ((uint64_t{1} << 33) - 1);
  out.push_back(static_cast<u8>(0x21 | ((v >> 29) & 0x0E)));
  out.push_back(static_cast<u8>(v >> 22));
  out.push_back(static_cast<u8>(((v >> 14) & 0xFE) | 1));
  out.push_back(static_cast<u8>(v >> 7));
  out.push_back(static_cast<u8>(((v << 1) & 0xFE) | 1));
}

// Fills exactly `bytes` bytes, six of them header, so the caller must ask for at least 6; with
// less, `body` would wrap around.
void put_padding(std::vector<u8>& out, std::size_t bytes) {
  const std::size_t body = bytes - 6;
  const u8 head[6] = {0, 0, 1, kPaddingId, static_cast<u8>(body >> 8), static_cast<u8>(body)};
  out.insert(out.end(), head, head + 6);
  out.insert(out.end(), body, 0xFF);
}

// Packs of one unit; the last may hold less and is padded.
void put_unit(std::vector<u8>& out, const StampedUnit& unit, bool video) {
  std::size_t at = 0;
  bool first = true;
  const std::size_t prefix = video ? 0 : 1;  // the ATRAC sub-stream byte
  // The body runs before the test, so an empty unit still gets one pack with a PES header and
  // padding.
  do {
    const bool stamp = first && unit.pts >= 0;
    const std::size_t header = 9 + (stamp ? 5 : 0) + prefix;
    std::size_t room = kPacketBytes - kPackHeaderBytes - header;
    std::size_t chunk = std::min(room, unit.bytes.size() - at);
    std::size_t left = room - chunk;
    // A gap of 1 to 5 bytes cannot hold a padding header, so payload is held back until the gap is
    // 6. With room 2020 and 2017 bytes to go, 2014 are written here and the last 3 go into another
    // pack.
    if (left > 0 && left < 6) chunk -= 6 - left, left = 6;
    // Counts what follows the length field: three flag and size bytes, the stamp, the sub-stream
    // byte and the payload. A full stamped video pack has 3 + 5 + 2020 = 2028, which with 6 bytes
    // before it and the 14 of the pack header makes 2048.
    const std::size_t length = 3 + (stamp ? 5 : 0) + prefix + chunk;
    put_pack_header(out);
    const u8 head[9] = {0, 0, 1, video ? kVideoId : kPrivateId, static_cast<u8>(length >> 8),
                        static_cast<u8>(length), static_cast<u8>(0x80 | (first ? 0x04 : 0)),
                        static_cast<u8>(stamp ? 0x80 : 0), static_cast<u8>(stamp ? 5 : 0)};
    out.insert(out.end(), head, head + 9);
    if (stamp) put_pts(out, unit.pts);
    if (!video) out.push_back(0);
    out.insert(out.end(), unit.bytes.begin() + static_cast<std::ptrdiff_t>(at),
               unit.bytes.begin() + static_cast<std::ptrdiff_t>(at + chunk));
    if (left > 0) put_padding(out, left);
    at += chunk;
    first = false;
  } while (at < unit.bytes.size());
}

}  // namespace

std::vector<std::vector<u8>> encode_h264(const MovieContent& content) {
  std::vector<std::vector<u8>> units;
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (codec == nullptr) return units;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  // Every exit after the allocations goes through here; the libav free functions accept null
  // pointers, so it also serves when just some of the allocations succeeded.
  const auto done = [&] {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
  };
  if (c == nullptr || frame == nullptr || packet == nullptr) {
    done();
    return units;
  }
  c->width = content.width;
  c->height = content.height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1001, 30000};
  c->framerate = AVRational{30000, 1001};
  c->max_b_frames = 0;
  c->gop_size = 30;
  c->thread_count = 1;
  av_opt_set(c->priv_data, "preset", "ultrafast", 0);
  av_opt_set(c->priv_data, "tune", "zerolatency", 0);
  av_opt_set_int(c->priv_data, "qp", content.quantiser, 0);
  if (avcodec_open2(c, codec, nullptr) < 0) {
    done();
    return units;
  }
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = content.width;
  frame->height = content.height;
  // Takes packets until the encoder wants another picture or has ended; both come back as negative
  // codes. Each packet becomes one unit.
  const auto drain = [&] {
    while (avcodec_receive_packet(c, packet) >= 0) {
      units.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  };
  for (std::size_t n = 0; n < content.pictures.size(); ++n) {
    if (av_frame_get_buffer(frame, 0) < 0 || av_frame_make_writable(frame) < 0) break;
    const MoviePicture& p = content.pictures[n];
    const int w[3] = {content.width, content.width / 2, content.width / 2};
    const int h[3] = {content.height, content.height / 2, content.height / 2};
    const std::vector<u8>* planes[3] = {&p.y, &p.cb, &p.cr};
    for (int plane = 0; plane < 3; ++plane) {
      for (int line = 0; line < h[plane]; ++line) {
        // Copies row by row because linesize may be wider than the picture. Each plane must hold
        // its full size: at 480 x 272 that is 130560 bytes of Y and 32640 each of Cb and Cr.
        std::memcpy(frame->data[plane] + static_cast<std::ptrdiff_t>(line) * frame->linesize[plane],
                    planes[plane]->data() + static_cast<std::size_t>(line) * w[plane], w[plane]);
      }
    }
    frame->pts = static_cast<i64>(n);
    if (avcodec_send_frame(c, frame) < 0) break;
    // Unreferencing also resets the frame's fields, so format and size are set again before the
    // next av_frame_get_buffer().
    av_frame_unref(frame);
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = content.width;
    frame->height = content.height;
    drain();
  }
  // A null frame starts the flush, so that the drain below gets any packets still held back.
  avcodec_send_frame(c, nullptr);
  drain();
  done();
  // write_movie() pairs units and stamps by index, so a short result, as after a break in the
  // loop, is dropped whole.
  if (units.size() != content.pictures.size()) units.clear();
  return units;
}

// Merges by comparing just the two front units, so each list must already be in stamp order. Video
// at 0 and 3003 with audio at 0 and 4180 comes out as audio 0, video 0, video 3003, audio 4180.
std::vector<u8> pack_stream(const std::vector<StampedUnit>& video, const std::vector<StampedUnit>& audio) {
  std::vector<u8> out;
  std::size_t v = 0, a = 0;
  while (v < video.size() || a < audio.size()) {
    const bool take_audio = a < audio.size() && (v == video.size() || audio[a].pts <= video[v].pts);
    if (take_audio) {
      put_unit(out, audio[a++], false);
    } else {
      put_unit(out, video[v++], true);
    }
  }
  put_pack_header(out);
  const u8 end[4] = {0, 0, 1, 0xB9};
  out.insert(out.end(), end, end + 4);
  // 14 header bytes, 4 end-code bytes and 2030 zeros make the last pack full size too.
  out.resize(out.size() + kPacketBytes - kPackHeaderBytes - 4, 0);
  return out;
}

std::vector<u8> movie_file(const std::vector<u8>& packs) {
  std::vector<u8> file(kPacketBytes, 0);
  std::memcpy(file.data(), "PSMF0015", 8);
  const u32 words[2] = {static_cast<u32>(kPacketBytes), static_cast<u32>(packs.size())};
  for (int w = 0; w < 2; ++w) {
    // Most significant byte first: a stream of 4096 bytes is stored as 00 00 10 00.
    for (int b = 0; b < 4; ++b) file[8 + 4 * w + b] = static_cast<u8>(words[w] >> (24 - 8 * b));
  }
  file.insert(file.end(), packs.begin(), packs.end());
  return file;
}

std::vector<u8> write_movie(const MovieContent& content) {
  const std::vector<std::vector<u8>> pictures = encode_h264(content);
  // Content without pictures is no failure: it goes on to a movie of sound alone.
  if (pictures.empty() && !content.pictures.empty()) return {};
  std::vector<StampedUnit> video;
  for (std::size_t n = 0; n < pictures.size(); ++n) {
    // Pictures beyond the end of picture_pts go in without a stamp.
    video.push_back({pictures[n], n < content.picture_pts.size() ? content.picture_pts[n] : -1});
  }
  return movie_file(pack_stream(video, content.audio));
}

}  // namespace talvok::test
