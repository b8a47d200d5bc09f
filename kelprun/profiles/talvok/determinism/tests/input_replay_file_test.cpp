// The controller-read replay file: its lines as read, its header keys, and the samples a
// recording writes and a replay gives back.
#include <sstream>

#include "replay_file/input_replay_file.h"
#include "sixty_hz_fixture.h"
#include "support/temp_dir.h"

namespace talvok::test {
namespace {

// Checks the replay file's text format and then the sampling that uses it. Parsing turns lines
// into a map from frame and read number to buttons and stick position, plus header keys and the
// last frame. The sample tests drive input_replay_sample through the shared DeterminismState,
// where a recording writes the sample out, a replay overwrites it from the map, and with neither
// it passes through. Frames in the file are one above the GPU frame set in the test, because they
// name the frame being made.
TEST(InputReplayFile, ReadLinesKeysAndSkippedLines) {
  struct Case {
    const char* name;
    const char* text;
    ReplayReads reads;
    u64 last_frame;
  } cases[] = {
      {"one read", "12,0,4000,128,128\n", {{{12, 0}, {0x4000, 128, 128}}}, 12},
      {"lower case and leading zeros", "12,1,00ab,1,2\n12,2,00AB,1,2\n", {{{12, 1}, {0xAB, 1, 2}}, {{12, 2}, {0xAB, 1, 2}}}, 12},
      {"four fields are skipped", "12,0,4000,128\n", {}, 0},
      {"x and y keep their low 8 bits", "3,0,1,256,511\n", {{{3, 0}, {1, 0, 255}}}, 3},
      {"the later line for a key wins", "12,0,1,0,0\n12,0,2,0,0\n", {{{12, 0}, {2, 0, 0}}}, 12},
      {"comments, empty and other lines", "# x\n\nnot a read\n5,0,10,1,1\r\n", {{{5, 0}, {0x10, 1, 1}}}, 5},
      {"the last frame is the largest", "9,0,0,0,0\n4,0,0,0,0\n", {{{4, 0}, {0, 0, 0}}, {{9, 0}, {0, 0, 0}}}, 9},
  };
  // Frame and read number are decimal and the buttons are hex, so 4000 is read as 0x4000. An x of
  // 256 keeps its low byte, 0, and 511 becomes 255.
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    const InputReplayContents contents = parse_input_replay(in);
    EXPECT_EQ(contents.reads, c.reads) << c.name;
    EXPECT_EQ(contents.last_frame, c.last_frame) << c.name;
  }
}

TEST(InputReplayFile, HeaderKeysEndBeforeTheirFirstEqualsSignAndLoseTrailingSpaces) {
  std::istringstream in("# talvok input replay 1: frame being made\n# fast_boot=1 \r\n# a=b=c\n#x=1\n# fast_boot=1 \r\n# =v\n");
  const InputReplayContents contents = parse_input_replay(in);
  // The title line has no equals sign and "#x=1" has no space after the mark, so neither gives a
  // key. The carriage return goes along with the trailing space, and an empty key is kept.
  EXPECT_EQ(contents.header, (std::map<std::string, std::string>{{"fast_boot", "1"}, {"a", "b=c"}, {"", "v"}}));
  EXPECT_TRUE(contents.reads.empty());
}

TEST(InputReplayFile, TheHeaderAndALineAreWrittenAsTheFormatGives) {
  EXPECT_EQ(input_replay_header(true),
            "# talvok input replay 1: frame being made, read in that frame, buttons, analog x, analog y\n# fast_boot=1\n");
  EXPECT_EQ(input_replay_header(false).substr(input_replay_header(false).find('\n') + 1), "# fast_boot=0\n");
  // Buttons are padded to at least four upper-case hex digits, and a wider value such as 0x12345
  // keeps all five.
  EXPECT_EQ(input_replay_line(301, 2, {0xA, 0, 255}), "301,2,000A,0,255\n");
  EXPECT_EQ(input_replay_line(1, 0, {0x12345, 128, 128}), "1,0,12345,128,128\n");
}

class InputReplaySamples : public SixtyHzTest {};

TEST_F(InputReplaySamples, AReplayGivesItsReadsPerFrameAndANeutralSampleForAMissingOne) {
  DeterminismState& s = state();
  s.playing = true;
  // GPU frame 10 looks up frame 11. Its three reads ask for numbers 0, 1 and 2; number 1 is
  // absent, so it gives no buttons and a centred stick. GPU frame 11 starts again at read 0 of
  // frame 12.
  s.replay_reads = {{{11, 0}, {0x10, 1, 2}}, {{11, 2}, {0x20, 3, 4}}, {{12, 0}, {0x30, 5, 6}}};
  s.replay_last_frame = 12;
  struct Sample {
    u64 gpu_frame;
    u32 buttons;
    kelprun::u8 x, y;
  } samples[] = {{10, 0x10, 1, 2}, {10, 0, 128, 128}, {10, 0x20, 3, 4}, {11, 0x30, 5, 6}, {12, 0, 128, 128}};
  for (const Sample& sample : samples) {
    set_frame(sample.gpu_frame);
    // The starting values match no expected sample, so an output left unwritten shows up as a
    // failure.
    u32 buttons = 0xFFFF;
    kelprun::u8 x = 9, y = 9;
    input_replay_sample(buttons, x, y);
    EXPECT_EQ(buttons, sample.buttons) << sample.gpu_frame;
    EXPECT_EQ(x, sample.x);
    EXPECT_EQ(y, sample.y);
  }
  EXPECT_EQ(s.reads_played, 3u);
  EXPECT_EQ(s.reads_missing, 1u) << "frame 11's read 1; frame 13 is past the file";
}

TEST_F(InputReplaySamples, ARecordingWritesEverySampleItsFrameAndReadNumber) {
  test_support::TempDir dir;
  const auto path = dir.path() / "reads.txt";
  DeterminismState& s = state();
  s.record_stream.open(path);
  for (const u64 frame : {4u, 4u, 5u}) {
    set_frame(frame);
    u32 buttons = 0x8000 + static_cast<u32>(frame);
    kelprun::u8 x = 7, y = 8;
    input_replay_sample(buttons, x, y);
    EXPECT_EQ(buttons, 0x8000 + frame) << "a recording changes nothing";
  }
  // Closing pushes the buffered lines to the file before it is read back.
  s.record_stream.close();
  EXPECT_EQ(test_support::read_file(path), "5,0,8004,7,8\n5,1,8004,7,8\n6,0,8005,7,8\n");
  EXPECT_EQ(s.reads_recorded, 3u);
}

TEST_F(InputReplaySamples, WithoutARecordingOrAReplayTheSampleIsLeftAlone) {
  u32 buttons = 5;
  kelprun::u8 x = 1, y = 2;
  input_replay_sample(buttons, x, y);
  EXPECT_EQ(buttons, 5u);
  // The read number does not advance when nothing is recorded or replayed.
  EXPECT_EQ(state().live.read_index, 0u);
}

}  // namespace
}  // namespace talvok::test
