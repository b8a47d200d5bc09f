// libavcodec's ATRAC decoders behind the Decoder interface: send/receive decoding of one frame
// into the decoder's two float planes.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "talvok/atrac/decoder.h"

namespace talvok {

namespace {

using kelprun::u8;

void install_log_hook_once() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_callback(atrac_log_hook); });
}

// The set-up block of an ATRAC3 stream in a WAVE file, zero-padded for the library: the file's
// own bytes, or the 14 bytes made from the parameters.
bool set_atrac3_extradata(AVCodecContext* context, const DecoderParams& p, std::span<const u8> own) {
  const std::size_t size = own.empty() ? 14 : own.size();
  context->extradata = static_cast<u8*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
  if (context->extradata == nullptr) return false;
  context->extradata_size = static_cast<int>(size);
  if (!own.empty()) {
    std::memcpy(context->extradata, own.data(), size);
    return true;
  }
  u8* e = context->extradata;
  const kelprun::u32 samples = static_cast<kelprun::u32>(p.channels) * 2048;
  const kelprun::u16 words[] = {1, static_cast<kelprun::u16>(samples), static_cast<kelprun::u16>(samples >> 16),
                                static_cast<kelprun::u16>(p.joint_stereo),
                                static_cast<kelprun::u16>(p.joint_stereo), 1, 0};
  for (std::size_t i = 0; i < std::size(words); ++i) {
    e[2 * i] = static_cast<u8>(words[i]);
    e[2 * i + 1] = static_cast<u8>(words[i] >> 8);
  }
  return true;
}

class LibavDecoder : public Decoder {
 public:
  LibavDecoder(AVCodecContext* context, kelprun::i32 channels, kelprun::u32 bytes_per_frame)
      : context_(context), packet_(av_packet_alloc()), frame_(av_frame_alloc()), channels_(channels),
        input_(bytes_per_frame + AV_INPUT_BUFFER_PADDING_SIZE, 0) {}
  ~LibavDecoder() override {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&context_);
  }
  LibavDecoder(const LibavDecoder&) = delete;
  LibavDecoder& operator=(const LibavDecoder&) = delete;

  bool usable() const { return packet_ != nullptr && frame_ != nullptr; }
  kelprun::i32 channels() const override { return channels_; }

  int decode(std::span<const u8> frame) override {
    // The output buffer goes back to the decoder's pool before the next frame, so the pool
    // hands out the same one each time: this decoder's ATRAC3plus output depends on what
    // that buffer held.
    av_frame_unref(frame_);
    // The library reads past the frame's end: the copy has zero bytes behind it.
    if (input_.size() < frame.size() + AV_INPUT_BUFFER_PADDING_SIZE) {
      input_.resize(frame.size() + AV_INPUT_BUFFER_PADDING_SIZE);
    }
    std::copy(frame.begin(), frame.end(), input_.begin());
    std::fill(input_.begin() + static_cast<std::ptrdiff_t>(frame.size()),
              input_.begin() + static_cast<std::ptrdiff_t>(frame.size()) + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    packet_->data = input_.data();
    packet_->size = static_cast<int>(frame.size());
    if (avcodec_send_packet(context_, packet_) < 0) return -1;
    if (avcodec_receive_frame(context_, frame_) < 0) return -1;
    return std::min(frame_->nb_samples, static_cast<int>(kAtracSampleValues));
  }
  const float* plane(int channel) const override {
    const int planes = frame_->ch_layout.nb_channels;
    return reinterpret_cast<const float*>(frame_->extended_data[channel < planes ? channel : 0]);
  }

 private:
  AVCodecContext* context_;
  AVPacket* packet_;
  AVFrame* frame_;
  kelprun::i32 channels_;
  std::vector<u8> input_;
};

}  // namespace

std::unique_ptr<Decoder> create_libav_decoder(const DecoderParams& p) { return create_libav_atrac3_decoder(p, {}); }

std::unique_ptr<Decoder> create_libav_atrac3_decoder(const DecoderParams& p, std::span<const u8> extra_bytes) {
  install_log_hook_once();
  const AVCodecID id = p.codec == kCodecAtrac3 ? AV_CODEC_ID_ATRAC3 : AV_CODEC_ID_ATRAC3P;
  const AVCodec* codec = avcodec_find_decoder(id);
  if (codec == nullptr || p.channels < 1 || p.channels > 2 || p.bytes_per_frame == 0) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context == nullptr) return nullptr;
  av_channel_layout_default(&context->ch_layout, p.channels);
  context->sample_rate = 44100;
  context->block_align = static_cast<int>(p.bytes_per_frame);
  if ((p.codec == kCodecAtrac3 && !set_atrac3_extradata(context, p, extra_bytes)) ||
      avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  auto decoder = std::make_unique<LibavDecoder>(context, p.channels, p.bytes_per_frame);
  if (!decoder->usable()) return nullptr;
  return decoder;
}

void atrac_log_hook(void*, int level, const char* format, std::va_list arguments) {
  if (level == AV_LOG_INFO || level == AV_LOG_VERBOSE || level == AV_LOG_DEBUG || level == AV_LOG_TRACE) {
    return;
  }
  char message[512];
  std::vsnprintf(message, sizeof message, format, arguments);
  // One write a line: the music player threads decode too.
  char line[600];
  const int length = std::snprintf(line, sizeof line, "[at3] Atrac3/3+: %s\n", message);
  if (length > 0) std::fwrite(line, 1, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1), stderr);
}

}  // namespace talvok
