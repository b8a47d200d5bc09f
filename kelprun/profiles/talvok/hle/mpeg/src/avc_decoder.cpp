// libavcodec's H.264 decoder behind AvcDecoder.
extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstring>

#include "talvok/mpeg/avc_decoder.h"

namespace talvok {

using kelprun::u8;

// Owns the three libavcodec objects and the padded input copy. The free calls accept null
// pointers, so a set-up that stopped early is destroyed in the same way.
struct AvcDecoder::Library {
  AVCodecContext* context = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  std::vector<u8> input;
  ~Library() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
  }
};

// A set-up step that fails leaves its pointer null and reports nothing; the other methods learn of
// it through usable().
AvcDecoder::AvcDecoder() : library_(std::make_unique<Library>()) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  if (codec == nullptr) return;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return;
  // Frame threading would hold pictures back by a frame per extra thread; one thread adds no such
  // delay.
  context->thread_count = 1;
  if (avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return;
  }
  library_->context = context;
  library_->packet = av_packet_alloc();
  library_->frame = av_frame_alloc();
}

AvcDecoder::~AvcDecoder() = default;

bool AvcDecoder::usable() const {
  return library_->context != nullptr && library_->packet != nullptr && library_->frame != nullptr;
}

bool AvcDecoder::send(std::span<const u8> unit) {
  if (!usable() || unit.empty()) return false;
  // The library reads past the unit's end: the copy has zero bytes behind it.
  library_->input.assign(unit.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::copy(unit.begin(), unit.end(), library_->input.begin());
  // The packet borrows the vector's memory and its size leaves the padding out: a 100-byte unit is
  // sent as 100 bytes.
  library_->packet->data = library_->input.data();
  library_->packet->size = static_cast<int>(unit.size());
  const int result = avcodec_send_packet(library_->context, library_->packet);
  return result >= 0 || result == AVERROR(EAGAIN);
}

// A null packet puts the library into draining mode: receive then hands out the pictures still
// held, and further units are refused until flush.
void AvcDecoder::drain() {
  if (usable()) avcodec_send_packet(library_->context, nullptr);
}

// False covers "needs more input" and "nothing left" as well as errors, so callers can only read
// it as no picture this time.
bool AvcDecoder::receive(DecodedPicture& picture) {
  if (!usable()) return false;
  AVFrame* frame = library_->frame;
  if (avcodec_receive_frame(library_->context, frame) < 0) return false;
  const bool planar420 = frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P;
  if (!planar420 || frame->width <= 0 || frame->height <= 0) {
    av_frame_unref(frame);
    return false;
  }
  picture.width = frame->width;
  picture.height = frame->height;
  // The library's lines may be longer than the picture is wide. With width 480 and linesize 512,
  // lines are read at 0, 512, 1024 and packed at 0, 480, 960.
  const auto copy_plane = [&](int plane, int w, int h, std::vector<u8>& out) {
    out.resize(static_cast<std::size_t>(w) * h);
    for (int line = 0; line < h; ++line) {
      std::memcpy(out.data() + static_cast<std::size_t>(line) * w,
                  frame->data[plane] + static_cast<std::ptrdiff_t>(line) * frame->linesize[plane], w);
    }
  };
  copy_plane(0, frame->width, frame->height, picture.y);
  copy_plane(1, (frame->width + 1) / 2, (frame->height + 1) / 2, picture.cb);
  copy_plane(2, (frame->width + 1) / 2, (frame->height + 1) / 2, picture.cr);
  av_frame_unref(frame);
  return true;
}

void AvcDecoder::flush() {
  if (usable()) avcodec_flush_buffers(library_->context);
}

}  // namespace talvok
