/*
 * Builds WAV files in memory and checks what decode_wav_sound makes of them: interleaved stereo
 * 16-bit samples at 44100 Hz, or a refusal with an error text. The fixture then plays sound cues
 * from real files through parse_director_script and parse_director_cue, while a link set in SetUp
 * records the samples. The sound cache and script path sit in the shared director_state(), so the
 * fixture resets the viewer before and after a test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "talvok/viewer/director.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::TempFolder;
using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<kelprun::i16>;

void put32(Bytes& bytes, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& bytes, std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A chunk: its tag, its size field (the body's length unless given), the body and the pad byte
// of an odd size.
Bytes chunk(const char* tag, const Bytes& body, std::int64_t size = -1) {
  Bytes bytes(tag, tag + 4);
  // A given size changes only this field, not the body, so a test can claim more bytes than
  // follow. The 64-bit parameter keeps 0xFFFFFFF8 positive; as a 32-bit int it would be negative
  // and count as not given.
  put32(bytes, size < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(size));
  bytes.insert(bytes.end(), body.begin(), body.end());
  if (size < 0 && body.size() % 2 == 1) bytes.push_back(0);
  return bytes;
}

Bytes fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes body;
  put16(body, tag);
  put16(body, channels);
  put32(body, rate);
  put32(body, rate * channels * bits / 8);
  put16(body, static_cast<std::uint16_t>(channels * bits / 8));
  put16(body, bits);
  return chunk("fmt ", body);
}

// The size in the RIFF header stays 0, so the accepted files also show that the reader does
// without it. Zeros fill a short file up to 44 bytes: with a fmt chunk alone it has 12 + 24 = 36
// and gets 8 more.
Bytes wav(const std::vector<Bytes>& chunks) {
  Bytes bytes{'R', 'I', 'F', 'F'};
  put32(bytes, 0);
  for (char c : std::string("WAVE")) bytes.push_back(static_cast<std::uint8_t>(c));
  for (const Bytes& c : chunks) bytes.insert(bytes.end(), c.begin(), c.end());
  while (bytes.size() < 44) bytes.push_back(0);
  return bytes;
}

Bytes samples16(const std::vector<kelprun::i16>& values) {
  Bytes body;
  for (kelprun::i16 v : values) put16(body, static_cast<std::uint16_t>(v));
  return body;
}

struct Decoded {
  bool ok;
  Samples samples;
  std::string error;
};

Decoded decode(const Bytes& bytes) {
  Decoded d;
  d.ok = decode_wav_sound(bytes, d.samples, d.error);
  return d;
}

TEST(CueSoundReader, PlainPcmBecomesStereoAt44100) {
  // 22050 Hz mono 8-bit: every frame twice, 128 is silence.
  const Decoded slow = decode(wav({fmt(1, 1, 22050, 8), chunk("data", {128, 255, 0})}));
  ASSERT_TRUE(slow.ok) << slow.error;
  // An 8-bit value v becomes (v - 128) * 256, so 255 gives 32512 and 0 gives -32768. Doubling both
  // the rate and the channels makes four equal values of a source byte.
  EXPECT_EQ(slow.samples, (Samples{0, 0, 0, 0, 32512, 32512, 32512, 32512, -32768, -32768, -32768, -32768}));

  // 48000 Hz stereo 16-bit: one second gives 44100 frames, each the nearest earlier source.
  std::vector<kelprun::i16> values;
  for (int i = 0; i < 48000; ++i) {
    values.push_back(static_cast<kelprun::i16>(i % 30000));
    values.push_back(static_cast<kelprun::i16>(-(i % 30000)));
  }
  const Decoded fast = decode(wav({fmt(1, 2, 48000, 16), chunk("data", samples16(values))}));
  ASSERT_TRUE(fast.ok);
  ASSERT_EQ(fast.samples.size(), 2u * 44100);
  for (std::size_t j : {0u, 1u, 11u, 12u, 44099u}) {
    // Multiplying before the integer division keeps the fraction until the end: frame 11 comes to
    // 11.97, so source 11, and frame 12 to 13.06, so source 13.
    const std::size_t source = j * 48000 / 44100;
    EXPECT_EQ(fast.samples[2 * j], values[2 * source]) << j;
    EXPECT_EQ(fast.samples[2 * j + 1], values[2 * source + 1]) << j;
  }
  EXPECT_EQ(fast.samples[2 * 12], values[2 * 13]);  // frame 12 is source 13: source 12 dropped
}

TEST(CueSoundReader, ChunkLayouts) {
  struct Case {
    const char* name;
    Bytes bytes;
    Samples samples;
  };
  // In the cut case the size field says 4000 but 6 bytes follow. A stereo 16-bit frame takes 4, so
  // 5 and 6 make a frame and 7 is dropped. An empty data chunk is a valid sound without samples.
  const Case cases[] = {
      {"LIST before fmt", wav({chunk("LIST", {1, 2, 3, 4}), fmt(1, 1, 44100, 16), chunk("data", samples16({7, -7}))}),
       {7, 7, -7, -7}},
      {"an odd chunk and its pad", wav({chunk("junk", {9, 9, 9}), fmt(1, 2, 44100, 16), chunk("data", samples16({1, 2}))}),
       {1, 2}},
      {"data past the end is cut to whole frames",
       wav({fmt(1, 2, 44100, 16), chunk("data", samples16({5, 6, 7}), 4000)}), {5, 6}},
      {"no data bytes", wav({fmt(1, 1, 44100, 16), chunk("data", {})}), {}},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.bytes);
    EXPECT_TRUE(d.ok) << c.name << ": " << d.error;
    EXPECT_EQ(d.samples, c.samples) << c.name;
  }
}

TEST(CueSoundReader, RefusedFiles) {
  const char* shape = "not 8 or 16-bit mono or stereo PCM";
  // This size plus the 8 header bytes is 2^32, which wraps to 0 in 32-bit arithmetic and would
  // leave a walk at the same chunk for ever. Valid fmt and data chunks follow, so ignoring the
  // size would accept the file.
  Bytes huge_chunk = wav({chunk("LIST", {}, 0xFFFFFFF8u), fmt(1, 1, 44100, 16), chunk("data", samples16({1}))});
  struct Case {
    const char* name;
    Bytes bytes;
    const char* error;
  };
  // The format tag is judged before the shape: the float and ADPCM cases also have unusable bit
  // depths, yet report "not plain PCM". The short case is written out because wav would pad it. At
  // 1000 Hz mono 8-bit, 600001 bytes are one sample more than ten minutes.
  const Case cases[] = {
      {"data before fmt", wav({chunk("data", samples16({1, 2})), fmt(1, 1, 44100, 16)}), shape},
      {"24-bit", wav({fmt(1, 1, 44100, 24), chunk("data", {1, 2, 3})}), shape},
      {"three channels", wav({fmt(1, 3, 44100, 16), chunk("data", samples16({1, 2, 3}))}), shape},
      {"float", wav({fmt(3, 1, 44100, 32), chunk("data", {0, 0, 0, 0})}), "not plain PCM"},
      {"ADPCM", wav({fmt(2, 1, 44100, 4), chunk("data", {0})}), "not plain PCM"},
      {"text", Bytes(60, 'a'), "not a WAV file"},
      {"short", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV file"},
      {"no data chunk", wav({fmt(1, 1, 44100, 16)}), shape},
      {"a chunk size near 2^32 ends the walk", huge_chunk, shape},
      {"a 1 Hz header", wav({fmt(1, 1, 1, 16), chunk("data", samples16({1, 2}))}), shape},
      {"above 384000 Hz", wav({fmt(1, 1, 384001, 16), chunk("data", samples16({1, 2}))}), shape},
      {"over ten minutes", wav({fmt(1, 1, 1000, 8), chunk("data", Bytes(600001, 128))}), shape},
  };
  for (const Case& c : cases) {
    const Decoded d = decode(c.bytes);
    EXPECT_FALSE(d.ok) << c.name;
    EXPECT_EQ(d.error, c.error) << c.name;
  }
  // The edges of the accepted range.
  EXPECT_TRUE(decode(wav({fmt(1, 1, 1000, 8), chunk("data", Bytes(600000, 128))})).ok);
  EXPECT_TRUE(decode(wav({fmt(1, 1, 384000, 16), chunk("data", samples16({1, 2}))})).ok);
}

class CueSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    // The link captures the fixture, so it must not be called once the fixture is gone.
    viewer_links().set_extra_sound = [this](Samples samples) { played_.push_back(std::move(samples)); };
    // No file is written at this path; a relative sound name is looked up in its folder.
    director_state().script_path = folder_.path() / "scenes" / "director.txt";
    std::filesystem::create_directories(folder_.path() / "scenes");
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  std::string play(const std::string& line) {
    const DirectorScript script = parse_director_script(line);
    testing::internal::CaptureStdout();
    parse_director_cue(script.cues.at(0));
    return testing::internal::GetCapturedStdout();
  }
  void write(const std::filesystem::path& path, const Bytes& bytes) {
    // The temporary stream closes at the end of the statement, so the next cue finds the whole
    // file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  TempFolder folder_{"cue_sound"};
  std::vector<Samples> played_;
};

TEST_F(CueSoundTest, TheFileBesideTheScriptIsReadOnceAndPlayedEachTime) {
  // The space checks that the words after "sound" are joined into one file name.
  const std::filesystem::path file = folder_.path() / "scenes" / "a hit.wav";
  write(file, wav({fmt(1, 1, 44100, 16), chunk("data", samples16({100, -100}))}));
  EXPECT_EQ(play("1 sound a hit.wav"), "");
  // Changed on disc: the cached sound still plays.
  write(file, wav({fmt(1, 1, 44100, 16), chunk("data", samples16({5}))}));
  EXPECT_EQ(play("2 sound a hit.wav"), "");
  EXPECT_EQ(played_, (std::vector<Samples>{{100, 100, -100, -100}, {100, 100, -100, -100}}));
  EXPECT_EQ(director_state().sound_cache.size(), 1u);
  EXPECT_EQ(director_state().sound_cache.begin()->first, file.string());

  // A failed read is reported with the resolved path and cached nothing; a later cue reads again.
  const std::filesystem::path text = folder_.path() / "scenes" / "note.wav";
  write(text, Bytes(50, 'x'));
  EXPECT_EQ(play("3 sound note.wav"), "[director] line 1 (sound): " + text.string() + ": not a WAV file\n");
  write(text, wav({fmt(1, 1, 44100, 16), chunk("data", samples16({3}))}));
  EXPECT_EQ(play("4 sound note.wav"), "");
  EXPECT_EQ(played_.back(), (Samples{3, 3}));
  // An absolute path is used as it stands, and a file that does not exist gives the same error as
  // one that is no WAV.
  EXPECT_EQ(play("5 sound " + (folder_.path() / "gone.wav").string()),
            "[director] line 1 (sound): " + (folder_.path() / "gone.wav").string() + ": not a WAV file\n");
  // Two plays of the first file and one of the second; the two failed cues sent no samples.
  EXPECT_EQ(played_.size(), 3u);
}

}  // namespace
}  // namespace talvok
