/*
 * Runs a whole stream through one libavcodec context, frame by frame, and turns its planar float
 * output into interleaved 16-bit samples. The context carries decoding state from one frame to the
 * next, so the frames must come in stream order.
 */
#include "direct_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cstring>

namespace talvok::test {

using kelprun::i16;
using kelprun::u32;
using kelprun::u8;

std::vector<std::vector<i16>> direct_decode(const DecoderParams& p, const std::vector<std::vector<u8>>& frames) {
  const AVCodec* codec = avcodec_find_decoder(p.codec == kCodecAtrac3 ? AV_CODEC_ID_ATRAC3 : AV_CODEC_ID_ATRAC3P);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  av_channel_layout_default(&context->ch_layout, p.channels);
  context->sample_rate = 44100;
  context->block_align = static_cast<int>(p.bytes_per_frame);
  // ATRAC3 needs the 14 bytes a WAV header would carry. For stereo the sample value is 2 * 2048 =
  // 4096, stored low byte first as 0, 16. libavcodec frees this block with the context, hence
  // av_mallocz.
  if (p.codec == kCodecAtrac3) {
    context->extradata = static_cast<u8*>(av_mallocz(14 + AV_INPUT_BUFFER_PADDING_SIZE));
    context->extradata_size = 14;
    const u32 samples = static_cast<u32>(p.channels) * 2048;
    const u8 block[14] = {1, 0, static_cast<u8>(samples), static_cast<u8>(samples >> 8), 0, 0,
                          static_cast<u8>(p.joint_stereo), 0, static_cast<u8>(p.joint_stereo), 0, 1, 0, 0, 0};
    std::memcpy(context->extradata, block, 14);
  }
  std::vector<std::vector<i16>> out;
  if (avcodec_open2(context, codec, nullptr) < 0) {
    avcodec_free_context(&context);
    return out;
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  for (const auto& bytes : frames) {
    // The library may read past a packet's end, so the copy ends in zeroed padding that the
    // packet's size leaves out.
    std::vector<u8> padded(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded.data(), bytes.data(), bytes.size());
    packet->data = padded.data();
    packet->size = static_cast<int>(bytes.size());
    std::vector<i16> samples;
    if (avcodec_send_packet(context, packet) >= 0 && avcodec_receive_frame(context, frame) >= 0) {
      for (int i = 0; i < frame->nb_samples; ++i) {
        for (int c = 0; c < 2; ++c) {
          const float x = reinterpret_cast<float*>(frame->extended_data[frame->ch_layout.nb_channels == 2 ? c : 0])[i];
          // Clipped to 32767 either way, so -32768 never comes out; 0.5 gives 16383.5, cut to
          // 16383.
          samples.push_back(x >= 1.0f ? 32767 : x <= -1.0f ? -32767 : static_cast<i16>(x * 32767.0f));
        }
      }
      // Given back at once, as the layer does: this decoder's ATRAC3plus output depends on
      // what the reused output buffer held before.
      av_frame_unref(frame);
    }
    // Pushed even when empty, so out[i] stays paired with frames[i].
    out.push_back(samples);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  return out;
}

}  // namespace talvok::test
