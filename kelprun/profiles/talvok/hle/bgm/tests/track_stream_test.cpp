/*
 * Checks the stream that reads a pack track frame by frame against a decode of the whole file.
 * make_track() writes an Ogg file and keeps its full decode; a test then opens a stream on the
 * track and pulls frames, either at the file's rate or resampled to 44100. What is compared is the
 * sound, where loops jump, when `ended` is set and which files are refused.
 */
#include "talvok/bgm/track_stream.h"

#include <gtest/gtest.h>

#include <cmath>

#include "bgm_test_files.h"

namespace talvok {
namespace {

using kelprun::i16;
using kelprun::i64;
using test_support::OggSpec;

class TrackStreamTest : public ::testing::Test {
 protected:
  // A track file and the frames a whole-file decode gives for it.
  PackTrack make_track(const OggSpec& spec, i64 loop_start = -1, i64 loop_end = -1) {
    const auto bytes = test_support::write_ogg(spec);
    // Replaced on each call, so decoded() answers for the track made last.
    decoded_ = test_support::decode_ogg_stereo(bytes);
    PackTrack track;
    // The counter gives each track of a test its own file name.
    track.path = dir_.write_file("t" + std::to_string(count_++) + ".ogg", testing::as_text(bytes));
    track.loop_start = loop_start;
    track.loop_end = loop_end;
    return track;
  }
  // The samples are interleaved, so frame n sits at 2n and 2n + 1. The index is not checked:
  // callers stay below decoded_frames().
  StereoFrame decoded(i64 frame) const {
    return {decoded_[static_cast<std::size_t>(2 * frame)], decoded_[static_cast<std::size_t>(2 * frame + 1)]};
  }
  i64 decoded_frames() const { return static_cast<i64>(decoded_.size() / 2); }

  test_support::TempDir dir_;
  std::vector<i16> decoded_;
  int count_ = 0;
};

TEST_F(TrackStreamTest, PlaysTheWholeFileOnceThenSilence) {
  const PackTrack track = make_track(testing::ogg_spec(5000));
  auto stream = new_track_stream();
  ASSERT_TRUE(open_track_stream(*stream, track, false));
  EXPECT_EQ(stream->rate, 44100);
  EXPECT_EQ(stream->length, 5000u);
  ASSERT_EQ(decoded_frames(), 5000);
  // At 44100 the resampler has nothing to interpolate and must hand out the file's frames
  // unchanged.
  for (i64 i = 0; i < 5000; ++i) ASSERT_EQ(next_resampled_frame(*stream), decoded(i)) << i;
  // Delivering the last frame does not end the stream; only the next request finds that nothing is
  // left and sets `ended`.
  EXPECT_FALSE(stream->ended);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(next_track_frame(*stream), StereoFrame{});
  EXPECT_TRUE(stream->ended);
}

TEST_F(TrackStreamTest, MonoFileGivesTheChannelOnBothSides) {
  const PackTrack track = make_track(testing::ogg_spec(3000, 44100, 1));
  auto stream = new_track_stream();
  ASSERT_TRUE(open_track_stream(*stream, track, false));
  for (i64 i = 0; i < 3000; ++i) {
    const StereoFrame f = next_track_frame(*stream);
    ASSERT_EQ(f, decoded(i));
    // Checked apart from the line above, since the reference is itself a stereo decode and would
    // hide a fault common to both.
    ASSERT_EQ(f.left, f.right);
  }
}

struct LoopCase {
  const char* name;
  i64 track_start, track_end;
  bool loop_whole;
  // What the stream plays: `once` frames from 0, then [from, to) over and over; to = 0: no loop.
  i64 from, to;
};

class TrackStreamLoops : public TrackStreamTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TrackStreamLoops, PlaysTheLoopItDescribes) {
  const LoopCase& c = GetParam();
  const PackTrack track = make_track(testing::ogg_spec(6000), c.track_start, c.track_end);
  auto stream = new_track_stream();
  ASSERT_TRUE(open_track_stream(*stream, track, c.loop_whole));
  // The first pass runs from frame 0 to the loop's end, or through all 6000 frames when there is
  // no loop.
  const i64 first_end = c.to == 0 ? 6000 : c.to;
  for (i64 i = 0; i < first_end; ++i) ASSERT_EQ(next_track_frame(*stream), decoded(i)) << i;
  if (c.to == 0) {
    EXPECT_EQ(next_track_frame(*stream), StereoFrame{});
    EXPECT_TRUE(stream->ended);
    return;
  }
  // Three passes show that each jump lands exactly on `from`, with no frame lost or doubled. For
  // 2500 to 4097 that is 4097 frames, then three times 1597.
  for (int pass = 0; pass < 3; ++pass) {
    for (i64 i = c.from; i < c.to; ++i) ASSERT_EQ(next_track_frame(*stream), decoded(i)) << pass << " " << i;
  }
  EXPECT_FALSE(stream->ended);
}

// The end is exclusive: with 4097 the last frame played is 4096. Usable points loop whatever
// loop_whole says, and an end of 900000 is cut to the 6000 frames of the file. When the start is
// not below the end both points are dropped, and loop_whole alone decides between looping
// everything and playing once. The case names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackStreamLoops,
    ::testing::Values(LoopCase{"points_win_over_loop_whole", 1000, 3000, true, 1000, 3000},
                      LoopCase{"points_without_loop_whole", 2500, 4097, false, 2500, 4097},
                      LoopCase{"end_cut_to_the_length", 1000, 900000, false, 1000, 6000},
                      LoopCase{"start_not_below_end_loops_whole", 3000, 3000, true, 0, 6000},
                      LoopCase{"start_not_below_end_plays_once", 3000, 2000, false, 0, 0},
                      LoopCase{"no_points_no_loop", -1, -1, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackStreamTest, ALoopStartPastTheCutEndEndsTheStream) {
  // The end is cut to the length and the start lies beyond it: no jump finds frames.
  const PackTrack track = make_track(testing::ogg_spec(3000), 3500, 5000);
  auto stream = new_track_stream();
  ASSERT_TRUE(open_track_stream(*stream, track, false));
  // The points are compared as given, 3500 below 5000, so they are accepted, and only then is the
  // end cut. This differs from a start that is not below its end, where the points are dropped at
  // once.
  EXPECT_EQ(stream->loop_end, 3000);
  for (i64 i = 0; i < 3000; ++i) ASSERT_EQ(next_track_frame(*stream), decoded(i)) << i;
  EXPECT_EQ(next_track_frame(*stream), StereoFrame{});
  EXPECT_TRUE(stream->ended);
}

TEST_F(TrackStreamTest, AOneFrameLoopAtTheEndRepeatsThatFrame) {
  // With the end cut to 3000, the loop is frame 2999 alone, the shortest that still has something
  // to play.
  const PackTrack track = make_track(testing::ogg_spec(3000), 2999, 5000);
  auto stream = new_track_stream();
  ASSERT_TRUE(open_track_stream(*stream, track, false));
  // This already plays frame 2999 once, so the five frames checked below all come from jumps.
  for (i64 i = 0; i < 3000; ++i) next_track_frame(*stream);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(next_track_frame(*stream), decoded(2999));
  EXPECT_FALSE(stream->ended);
}

TEST_F(TrackStreamTest, Resamples48000To44100ByLinearInterpolation) {
  OggSpec spec = testing::ogg_spec(96000, 48000);
  spec.tone_hz = 300;
  const PackTrack track = make_track(spec);
  auto stream = new_track_stream();
  ASSERT_TRUE(open_track_stream(*stream, track, false));
  ASSERT_EQ(decoded_frames(), 96000);
  // The limit of 100000 frames stops the loop below if the stream never ends; about 88200 are
  // expected.
  std::vector<StereoFrame> out;
  while (!stream->ended && out.size() < 100000) out.push_back(next_resampled_frame(*stream));
  // 44100 output frames for each 48000 of the file (and the last frame, held to its end).
  EXPECT_NEAR(static_cast<double>(out.size()), 88200.0, 2.0);
  for (const i64 k : {i64{0}, i64{1}, i64{7}, i64{1000}, i64{44099}, i64{44100}, i64{80001}}) {
    // Output frame k lies at k * 48000 / 44100 in the file. For k = 7 that is 7.619, so the result
    // is frame 7 plus 0.619 of the way to frame 8.
    const double at = static_cast<double>(k) * 48000.0 / 44100.0;
    const auto i = static_cast<i64>(std::floor(at));
    const double f = at - static_cast<double>(i);
    const StereoFrame a = decoded(i), b = decoded(i + 1);
    // One step of tolerance allows for rounding to whole samples.
    EXPECT_NEAR(out[static_cast<std::size_t>(k)].left, a.left + (b.left - a.left) * f, 1.0) << k;
    EXPECT_NEAR(out[static_cast<std::size_t>(k)].right, a.right + (b.right - a.right) * f, 1.0) << k;
  }
  // Exactly the file's frame where the two rates meet.
  EXPECT_EQ(out[44100], decoded(48000));
}

TEST_F(TrackStreamTest, RefusesFilesThatCannotBePlayed) {
  auto stream = new_track_stream();
  PackTrack missing;
  missing.path = dir_.path() / "missing.ogg";
  ::testing::internal::CaptureStdout();
  // A file that is not there is refused without a line, unlike the two refusals below.
  EXPECT_FALSE(open_track_stream(*stream, missing, true));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");

  PackTrack wave;
  // A WAVE header in a file named .ogg: the contents decide, not the extension. The length is
  // given because the literal holds zero bytes.
  wave.path = dir_.write_file("wave.ogg", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20) + std::string(40, '\0'));
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(open_track_stream(*stream, wave, true));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[bgm] " + wave.path.string() + ": not an Ogg Vorbis file (libvorbisfile error -132)\n");
  // A stream whose open failed can still be asked for frames and gives silence.
  EXPECT_EQ(next_resampled_frame(*stream), StereoFrame{});

  PackTrack huge;
  huge.path = dir_.write_file("huge.ogg", "");
  // One byte over the limit. The file holds only zeros and would be refused as Ogg too, so the
  // message expected below shows that the size is tested before the contents are looked at.
  std::filesystem::resize_file(huge.path, kLargestTrackFile + 1);  // sparse: nothing is written
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(open_track_stream(*stream, huge, true));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[bgm] " + huge.path.string() + ": larger than 268435456 bytes, not read\n");
}

TEST_F(TrackStreamTest, RefusesRatesThatWouldStallTheResampler) {
  // At 400000 each output frame would step over about 9 frames of the file, at 0x80000000 over
  // about 48696. The second value also does not fit a signed 32-bit integer.
  for (const kelprun::u32 rate : {400000u, 0x80000000u}) {
    OggSpec spec = testing::ogg_spec(2000);
    spec.stated_rate = rate;
    const PackTrack track = make_track(spec);
    auto stream = new_track_stream();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(open_track_stream(*stream, track, true));
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Only the text up to the rate is compared, so the way the number is printed stays open.
    EXPECT_NE(out.find("not a playable Ogg Vorbis file (sample rate "), std::string::npos) << out;
    EXPECT_EQ(next_resampled_frame(*stream), StereoFrame{});
  }
}

}  // namespace
}  // namespace talvok
