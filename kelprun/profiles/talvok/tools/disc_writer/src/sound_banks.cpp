#include "talvok/disc_writer/sound_banks.h"

#include "talvok/sound_writer/zqvd_writer.h"

namespace talvok::disc_writer {
namespace {

namespace sw = talvok::sound_writer;

constexpr int kSamplesPerBlock = 28;
constexpr int kBlockBytes = 16;
constexpr kelprun::u8 kEndFlag = 1;

std::string text(const std::vector<kelprun::u8>& bytes) { return {bytes.begin(), bytes.end()}; }

// A bank of `count` waves named "<prefix>_NN", each a tone of its own loudness and length.
sw::ZqvdImage bank(const std::string& name, const std::string& prefix, int count, bool inline_body) {
  sw::ZqvdImage image;
  image.name = name;
  image.inline_body = inline_body;
  for (int n = 0; n < count; ++n) {
    const int blocks = 4 + n % 5;
    const std::string tone = square_tone_adpcm(blocks, 4 + n % 4);
    sw::ZqvdWave wave;
    wave.name = prefix + "_" + (n < 10 ? "0" : "") + std::to_string(n);
    wave.end = blocks * kSamplesPerBlock;
    wave.data_size = static_cast<kelprun::u32>(tone.size());
    wave.data_offset = static_cast<kelprun::u32>(image.body.size());
    image.body.insert(image.body.end(), tone.begin(), tone.end());
    image.names.push_back({wave.name, sw::name_code(3, static_cast<kelprun::u32>(n)), {}});
    image.waves.push_back(std::move(wave));
  }
  return image;
}

}  // namespace

std::string square_tone_adpcm(int blocks, int shift) {
  std::string out;
  for (int b = 0; b < blocks; ++b) {
    std::string block(kBlockBytes, '\0');
    block[0] = static_cast<char>(shift & 0x0F);  // filter 0
    block[1] = static_cast<char>(b + 1 == blocks ? kEndFlag : 0);
    // Two samples a byte, low nibble first: seven bytes of +7, seven of -7.
    for (int i = 2; i < kBlockBytes; ++i) block[i] = static_cast<char>(i < 9 ? 0x77 : 0x99);
    out += block;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> sound_files() {
  const sw::ZqvdImage music = bank("bgm", "music", 1, false);
  return {
      {"snd/se/cmn/3000.sgd", text(sw::write_zqvd(bank("se_cmn", "cmn", 24, true)))},
      {"snd/se/game/3000.sgd", text(sw::write_zqvd(bank("se_game", "game", 24, true)))},
      {std::string("snd/bgm/") + kTestMusicName + ".sgh", text(sw::write_zqvd(music))},
      {std::string("snd/bgm/") + kTestMusicName + ".sgb", text(music.body)},
  };
}

CommonPack sysvoice_pack() {
  return {"fpack/game/3000.fpk", {{"snd/sysvoice/00.sgd", text(sw::write_zqvd(bank("sysvoice", "voice", 8, true)))}}};
}

}  // namespace talvok::disc_writer
