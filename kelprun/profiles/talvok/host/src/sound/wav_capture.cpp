// The WAV capture's header and the closing of the sound's files and device.
#include <array>
#include <cstdio>

#include "talvok/host/sound_sink.h"

namespace talvok {

namespace {

void put16(std::array<kelprun::u8, 44>& out, std::size_t at, kelprun::u32 value) {
  out[at] = static_cast<kelprun::u8>(value);
  out[at + 1] = static_cast<kelprun::u8>(value >> 8);
}

void put32(std::array<kelprun::u8, 44>& out, std::size_t at, kelprun::u32 value) {
  put16(out, at, value);
  put16(out, at + 2, value >> 16);
}

void put_text(std::array<kelprun::u8, 44>& out, std::size_t at, const char* text) {
  for (std::size_t i = 0; text[i] != '\0'; ++i) out[at + i] = static_cast<kelprun::u8>(text[i]);
}

}  // namespace

void write_wav_header(std::FILE* file, kelprun::u64 frames) {
  const auto data_bytes = static_cast<kelprun::u32>(frames * 4);
  std::array<kelprun::u8, 44> header{};
  put_text(header, 0, "RIFF");
  put32(header, 4, data_bytes + 36);
  put_text(header, 8, "WAVEfmt ");
  put32(header, 16, 16);
  put16(header, 20, 1);  // PCM
  put16(header, 22, 2);
  put32(header, 24, 44100);
  put32(header, 28, 176400);
  put16(header, 32, 4);
  put16(header, 34, 16);
  put_text(header, 36, "data");
  put32(header, 40, data_bytes);
  std::fseek(file, 0, SEEK_SET);
  std::fwrite(header.data(), 1, header.size(), file);
  std::fflush(file);
}

void close_audio_files() {
  SoundState& s = sound_state();
  if (s.wav_file != nullptr) {
    write_wav_header(s.wav_file, s.wav_frames);
    std::fclose(s.wav_file);
    s.wav_file = nullptr;
  }
  if (s.device) {
    s.device->reset();
    s.device.reset();
    s.device_paused = false;
  }
}

}  // namespace talvok
