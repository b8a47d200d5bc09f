#include "talvok/disc_writer/sound_banks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "talvok/sound_writer/atrac_wave_writer.h"
#include "talvok/sound_writer/zqvd_writer.h"

namespace talvok::disc_writer {
namespace {

namespace sw = talvok::sound_writer;

constexpr int kSamplesPerBlock = 28;
constexpr int kBlockBytes = 16;
constexpr kelprun::u8 kEndFlag = 1;

std::string text(const std::vector<kelprun::u8>& bytes) { return {bytes.begin(), bytes.end()}; }

// A bank's tones: entry n lasts 4 + n % 5 blocks and makes 6 + 4 x (n % 6) + n / 6 cycles
// every four blocks (112 samples, the shortest tone): no two entries of a bank share a pitch,
// any two of six in a row are four cycles apart, and the lowest (2.4 kHz) lies well above the
// music's notes, so a correlation with one entry's wave finds neither another's nor the tune.
// All sound alike loud (shift 4: peaks of 7 x 256), so one that overlaps another still shows.
constexpr int kToneShift = 4;
constexpr int kToneLevels = 7;
constexpr int kPitchSamples = 4 * kSamplesPerBlock;

int tone_blocks(int entry) { return 4 + entry % 5; }
int tone_cycles(int entry) { return 6 + 4 * (entry % 6) + entry / 6; }

// `blocks` blocks of filter 0 (a sample of block b is its nibble x 2^(12 - shift(b))), sample
// i's nibble `level(i)` (-8 to 7), two a byte, low nibble first; the last block marked as the end.
template <typename Shift, typename Level>
std::string adpcm_blocks(int blocks, Shift shift, Level level) {
  std::string out;
  for (int b = 0; b < blocks; ++b) {
    std::string block(kBlockBytes, '\0');
    block[0] = static_cast<char>(shift(b) & 0x0F);
    block[1] = static_cast<char>(b + 1 == blocks ? kEndFlag : 0);
    for (int i = 0; i < kSamplesPerBlock; ++i)
      block[2 + i / 2] = static_cast<char>(block[2 + i / 2] | (level(b * kSamplesPerBlock + i) & 0x0F) << (i % 2 * 4));
    out += block;
  }
  return out;
}

// A bank of `count` waves named "<prefix>_NN", entry n's wave `tone(n)`, the body inline.
template <typename Tone>
sw::ZqvdImage bank(const std::string& name, const std::string& prefix, int count, Tone tone_of) {
  sw::ZqvdImage image;
  image.name = name;
  image.inline_body = true;
  for (int n = 0; n < count; ++n) {
    const std::string tone = tone_of(n);
    sw::ZqvdWave wave;
    wave.name = prefix + "_" + (n < 10 ? "0" : "") + std::to_string(n);
    wave.end = static_cast<kelprun::i32>(tone.size() / kBlockBytes * kSamplesPerBlock);
    wave.data_size = static_cast<kelprun::u32>(tone.size());
    wave.data_offset = static_cast<kelprun::u32>(image.body.size());
    image.body.insert(image.body.end(), tone.begin(), tone.end());
    image.names.push_back({wave.name, sw::name_code(3, static_cast<kelprun::u32>(n)), {}});
    image.waves.push_back(std::move(wave));
  }
  return image;
}

// A fighter's voices: entry n of voice set v holds a tone of 150 + 23 x (v + 4 n) Hz for 0.1 s
// (160 blocks), rising over its first 24 blocks and dying over its last 24 by the blocks'
// shifts. The sixteen voices of the four sets lie 23 Hz or more apart (over two cycles in
// their length: any two correlate at most 0.15), all below the music's lowest note (527 Hz)
// and far below the bank tones, so a correlation with one voice finds neither another voice,
// the music nor a tone. Twice as loud as the bank tones (shift 3) once risen, so that it
// stands out of the music in the battle; a hit tone keyed with it falls in its quiet rise.
constexpr int kVoiceBlocks = 160;
constexpr int kVoiceShift = kToneShift - 1;
constexpr int kVoiceRampBlocks = 8;  // a step of the shift, three of them each way
constexpr double kVoiceRate = 44100;
constexpr double kVoiceLowest = 150, kVoiceStep = 23;

int voice_shift(int block) {
  const int from_edge = std::min(block, kVoiceBlocks - 1 - block);
  return kVoiceShift + std::max(0, 3 - from_edge / kVoiceRampBlocks);
}

// The title's tune in ATRAC3, the only form the sound library streams a named music's body
// in: sixteen notes, each a spectral line of the lowest band (line n sounds near
// 21.5 x (n + 0.5) Hz), held ten frames (about 0.23 s) with the last one silent; the whole
// phrase loops.
constexpr int kTuneLines[] = {24, 30, 36, 30, 24, 30, 36, 48, 40, 32, 40, 48, 36, 30, 27, 36};
constexpr int kNoteFrames = 10;
constexpr kelprun::u32 kTuneFrameBytes = 384;  // two channels of 192 bytes: 132 kbit/s
constexpr kelprun::u32 kTuneKbps = 132;
constexpr kelprun::u32 kTuneScale = 48;        // peaks near a tenth of full scale
constexpr int kTuneCoefficient = 31;
constexpr kelprun::u32 kFrameSamples = 1024;

std::vector<kelprun::u8> tune_wave() {
  sw::AtracWaveSpec spec;
  spec.codec = sw::kWaveAtrac3;
  spec.channels = 2;
  spec.bytes_per_frame = static_cast<kelprun::u16>(kTuneFrameBytes);
  for (int line : kTuneLines) {
    sw::Atrac3Subband note;
    note.index = static_cast<kelprun::u32>(line / 8);
    note.scale = kTuneScale;
    note.coefficients[line % 8] = kTuneCoefficient;
    for (int f = 0; f < kNoteFrames; ++f) {
      const std::optional<sw::Atrac3Subband> sounding = f + 1 < kNoteFrames ? std::optional(note) : std::nullopt;
      spec.frames.push_back(sw::atrac3_tone_frame(kTuneFrameBytes, 2, false, sounding, sounding));
    }
  }
  // The first frame's samples are the decoder's delay: the tune and its loop start after it.
  const auto frames = static_cast<kelprun::u32>(spec.frames.size());
  spec.fact_samples = kFrameSamples * (frames - 2);
  spec.fact_first_offset = kFrameSamples;
  spec.loop = sw::WaveLoop{kFrameSamples, kFrameSamples * (frames - 1) - 1};
  return sw::build_atrac_wave(spec);
}

// The music pair's header: one ATRAC3 wave, the whole body file, looped.
sw::ZqvdImage music_header(const std::vector<kelprun::u8>& body) {
  sw::ZqvdImage image;
  image.name = "bgm";
  image.inline_body = false;
  sw::ZqvdWave wave;
  wave.name = "music_00";
  wave.format = 4;
  wave.channels = 2;
  wave.param1 = kTuneKbps;
  wave.param2 = wave.data_size = static_cast<kelprun::u32>(body.size());
  wave.end = static_cast<kelprun::i32>(kFrameSamples * (std::size(kTuneLines) * kNoteFrames - 2));
  wave.loop_start = 0;
  wave.loop_end = wave.end;
  image.waves = {wave};
  image.names.push_back({wave.name, sw::name_code(3, 0), {}});
  return image;
}

}  // namespace

std::string square_tone_adpcm(int blocks, int shift) {
  return adpcm_blocks(blocks, [shift](int) { return shift; },
                      [](int i) { return i % kSamplesPerBlock < kSamplesPerBlock / 2 ? 7 : -7; });
}

std::string bank_tone_adpcm(int entry) {
  const double step = 2 * std::numbers::pi * tone_cycles(entry) / kPitchSamples;
  return adpcm_blocks(tone_blocks(entry), [](int) { return kToneShift; },
                      [step](int i) { return static_cast<int>(std::lround(kToneLevels * std::sin(step * i))); });
}

std::string voice_adpcm(int voice_set, int entry) {
  const double step = 2 * std::numbers::pi * (kVoiceLowest + kVoiceStep * (voice_set + 4 * entry)) / kVoiceRate;
  return adpcm_blocks(kVoiceBlocks, voice_shift,
                      [step](int i) { return static_cast<int>(std::lround(kToneLevels * std::sin(step * i))); });
}

std::string voice_bank(int voice_set) {
  return text(sw::write_zqvd(bank("se_chr_voice", "chr_voice", kVoiceEntries, [voice_set](int n) {
    return voice_adpcm(voice_set, n);
  })));
}

std::vector<std::pair<std::string, std::string>> sound_files() {
  const std::vector<kelprun::u8> music = tune_wave();
  return {
      {"snd/se/cmn/3000.sgd", text(sw::write_zqvd(bank("se_cmn", "cmn", 24, bank_tone_adpcm)))},
      {"snd/se/game/3000.sgd", text(sw::write_zqvd(bank("se_game", "game", 24, bank_tone_adpcm)))},
      {std::string("snd/bgm/") + kTestMusicName + ".sgh", text(sw::write_zqvd(music_header(music)))},
      {std::string("snd/bgm/") + kTestMusicName + ".sgb", text(music)},
  };
}

CommonPack sysvoice_pack() {
  return {"fpack/game/3000.fpk", {{"snd/sysvoice/00.sgd", text(sw::write_zqvd(bank("sysvoice", "voice", 8, bank_tone_adpcm)))}}};
}

}  // namespace talvok::disc_writer
