/*
 * Drives the ATRAC service through its guest calls and checks which frames come out, how many
 * samples each gives and what the queries report. The files hold numbered frames and the fixture's
 * decoder turns a frame's number into its samples, so a decoded frame can be recognised by its
 * first sample. Tests cover files that are wholly loaded, half loaded or streamed through a ring,
 * with and without loops, and then resets, log lines and odd wave layouts. A few call the offset
 * and remain functions directly on a record filled by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "atrac_fixture.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/atrac_state.h"

namespace talvok::test {
namespace {

// ATRAC3plus, stereo, frames 0..count-1, fact giving `samples` samples after the first-sample
// offset of 2048 (so the first sample is 2048 + 368 and frame 0 is discarded).
test_support::AtracWaveSpec plus_file(u32 count, u32 samples) {
  test_support::AtracWaveSpec spec;
  spec.bytes_per_frame = kBpf;
  spec.fact_samples = samples;
  spec.fact_first_offset = 2048;
  spec.frames = test_support::indexed_frames(count, kBpf);
  return spec;
}

// Failed decodes are left out, so a comparison with a list of frames also fails by length when a
// decode in the middle goes wrong.
std::vector<kelprun::i32> frames_of(const std::vector<Decoded>& decoded) {
  std::vector<kelprun::i32> out;
  for (const Decoded& d : decoded) {
    if (d.v0 == 0) out.push_back(d.frame);
  }
  return out;
}

using AtracEngineTest = AtracTest;

TEST_F(AtracEngineTest, WholeFileWalksFrameByFrameToItsEnd) {
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(plus_file(6, 8192)));
  ASSERT_EQ(id, 0u);
  EXPECT_EQ(info(id).state, kAtracAllDataLoaded);
  // 2048 from the fact chunk plus 368 makes 2416, and 2416 + 8192 - 1 makes 10607. Both ends are
  // inclusive.
  EXPECT_EQ(info(id).first_sample, 2416);
  EXPECT_EQ(info(id).end_sample, 10607);
  // 2416 / 2048 is 1, so one whole frame lies before the first sample and is decoded and dropped
  // while the data is set.
  EXPECT_EQ(atrac_state().ids[id].frames_decoded_at_setup, 1);
  struct Step {
    kelprun::i32 frame;
    u32 samples, finish;
  };
  // Frame 1 starts at the first sample (368 into it); frame 5 ends at the end sample.
  const Step steps[] = {{1, 1680, 0}, {2, 2048, 0}, {3, 2048, 0}, {4, 2048, 0}, {5, 368, 1}};
  for (const Step& s : steps) {
    // The sample counts add up to the file's length: 4096 - 2416 = 1680, then three times 2048,
    // then 368, which is 8192. The finish flag comes with the last samples, not with the call
    // after them.
    const Decoded d = decode(id);
    EXPECT_EQ(d.v0, 0u);
    EXPECT_EQ(d.frame, s.frame);
    EXPECT_EQ(d.samples, s.samples) << s.frame;
    EXPECT_EQ(d.finish, s.finish) << s.frame;
    EXPECT_EQ(d.remain, -1);
  }
  // A decode past the end gives an error and still reports finish.
  const Decoded end = decode(id);
  EXPECT_EQ(end.v0, kAtracErrorAllDecoded);
  EXPECT_EQ(end.finish, 1u);
}

TEST_F(AtracEngineTest, LoopCountsTwoAndEndless) {
  test_support::AtracWaveSpec spec = plus_file(6, 8192);
  spec.loop = test_support::WaveLoop{2048, 6143};  // file samples: frames 1 to 3
  const std::vector<u8> file = test_support::build_atrac_wave(spec);
  struct Case {
    kelprun::i32 loops;
    std::vector<kelprun::i32> frames;
    bool finishes;
  };
  // A loop number of 2 means two repeats after the first pass, so frames 1 to 3 come three times
  // before the tail 4, 5. With -1 the list just stops after 14 decodes, in the middle of a pass,
  // and finish must still be 0.
  const std::vector<Case> cases = {
      {2, {1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5}, true},
      {-1, {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    // Each case starts from a newly booted kernel; the ids and the loop number of the case before
    // would otherwise carry over. The last SetUp is paired with the TearDown that the test
    // framework runs.
    TearDown();
    SetUp();
    const u32 id = set_data_and_get_id(file);
    call(kSetLoopNum, {id, static_cast<u32>(c.loops)});
    ASSERT_EQ(v0(), 0u);
    std::vector<Decoded> decoded;
    for (std::size_t i = 0; i < c.frames.size(); ++i) decoded.push_back(decode(id));
    EXPECT_EQ(frames_of(decoded), c.frames);
    EXPECT_EQ(decoded.back().finish, c.finishes ? 1u : 0u);
  }
}

// The field discarded is the count of whole frames before first_sample, and so also the number of
// the first frame that a decode gives.
struct FirstSampleCase {
  const char* name;
  u32 codec, fact_bytes, offset, third_word;
  kelprun::i32 first_sample;
  kelprun::i32 discarded;
};

TEST_F(AtracEngineTest, FirstSamplesFromTheFactChunk) {
  // In the extended fact form the third word counts: 184 + 184 = 368 lies in frame 0, while a zero
  // gives 2048 + 184 = 2232, in frame 1. ATRAC3 adds 69 and has frames of 1024: without an offset
  // 1024 + 69 = 1093 drops one frame, and 2000 + 69 = 2069 drops two.
  const std::vector<FirstSampleCase> cases = {
      {"extended fact, offset 184", test_support::kWaveAtrac3plus, 12, 0, 184, 368, 0},
      {"extended fact, offset 0", test_support::kWaveAtrac3plus, 12, 0, 0, 2232, 1},
      {"ATRAC3 without an offset", test_support::kWaveAtrac3, 4, 0, 0, 1093, 1},
      {"ATRAC3 with an offset", test_support::kWaveAtrac3, 8, 2000, 0, 2069, 2},
  };
  for (const FirstSampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    test_support::AtracWaveSpec spec;
    spec.codec = c.codec;
    spec.bytes_per_frame = c.codec == test_support::kWaveAtrac3 ? 384 : kBpf;
    spec.fact_bytes = c.fact_bytes;
    spec.fact_samples = 10000;
    spec.fact_first_offset = c.offset;
    spec.fact_third_word = c.third_word;
    spec.frames = test_support::indexed_frames(20, spec.bytes_per_frame);
    const u32 id = set_data_and_get_id(test_support::build_atrac_wave(spec));
    ASSERT_LT(id, 6u) << std::hex << id;
    EXPECT_EQ(info(id).first_sample, c.first_sample);
    EXPECT_EQ(atrac_state().ids[id].frames_decoded_at_setup, c.discarded);
    // Frames are numbered from 0, so after dropping two the next one is frame 2.
    EXPECT_EQ(decode(id).frame, c.discarded);
  }
}

TEST_F(AtracEngineTest, HalfwayBufferIsFilledUpToTheFileEnd) {
  // The buffer's size covers the file but only its start is readable: it runs off the end of
  // guest memory.
  const test_support::AtracWaveSpec spec = plus_file(8, 12288);
  const std::vector<u8> file = test_support::build_atrac_wave(spec);
  const u32 header = test_support::atrac_wave_data_offset(spec);
  // Puts the last readable byte right before 0x0A000000, so the header and exactly three frames
  // fit.
  const u32 at = 0x0A000000 - (header + 3 * kBpf);
  rt.memory.copy_in(at, std::span<const u8>(file.data(), header + 3 * kBpf));
  call(kGetAtracID, {0x1000});
  const u32 id = v0();
  // The size passed is that of the whole file. The service finds out by itself how much of it is
  // readable and chooses the halfway state from that.
  call(kSetData, {id, at, static_cast<u32>(file.size())});
  ASSERT_EQ(v0(), 0u) << std::hex << v0();
  EXPECT_EQ(info(id).state, kAtracHalfwayBuffer);
  EXPECT_EQ(info(id).buffered, static_cast<kelprun::i32>(3 * kBpf));
  call(kGetStreamDataInfo, {id, kOuts + 16, kOuts + 20, kOuts + 24});
  // New data goes straight behind the loaded part, and the offset in the file moves along with it:
  // header plus three frames, with five frames to go.
  EXPECT_EQ(word(kOuts + 16), at + header + 3 * kBpf);
  EXPECT_EQ(word(kOuts + 20), 5 * kBpf);
  EXPECT_EQ(word(kOuts + 24), header + 3 * kBpf);
  call(kGetRemainFrame, {id, kOuts});
  EXPECT_EQ(word(kOuts), 2u) << "frames 1 and 2 are in";
  // One byte more than the five missing frames is refused as a whole; the next two calls still add
  // 2 + 3 frames and reach the full state.
  call(kAddStreamData, {id, 5 * kBpf + 1});
  EXPECT_EQ(v0(), kAtracErrorAddTooMuch);
  call(kAddStreamData, {id, 2 * kBpf});
  EXPECT_EQ(v0(), 0u);
  call(kAddStreamData, {id, 3 * kBpf});
  EXPECT_EQ(info(id).state, kAtracAllDataLoaded);
  // Once the file is complete even one byte is an error, and a different one from adding too much.
  call(kAddStreamData, {id, 1});
  EXPECT_EQ(v0(), kAtracErrorAllLoaded);
}

TEST_F(AtracEngineTest, StreamedFilesRefilledThroughTheRingPlayInOrder) {
  struct Case {
    const char* name;
    std::optional<test_support::WaveLoop> loop;
    u32 ring_frames;
    kelprun::u8 state;
    std::vector<kelprun::i32> frames;
  };
  // The file ends at 2416 + 18064 - 1 = 20479, the last sample of frame 9. The second loop ends at
  // 20111 + 368 = 20479 as well, so nothing follows it. The third ends at 10000 + 368 = 10368, in
  // frame 5, which leaves frames 6 to 9 as a trailer. Both loops start at 4096 + 368 = 4464, in
  // frame 2.
  const std::vector<Case> cases = {
      {"without loop", std::nullopt, 4, kAtracStreamedWithoutLoop, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"loop to the end", test_support::WaveLoop{4096, 2048 * 10 - 2416 + 2047}, 5, kAtracStreamedLoopFromEnd,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4}},
      {"loop with a trailer", test_support::WaveLoop{4096, 10000}, 5, kAtracStreamedLoopWithTrailer,
       {1, 2, 3, 4, 5, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    test_support::AtracWaveSpec spec = plus_file(10, 2048 * 9 - 368);
    spec.loop = c.loop;
    const std::vector<u8> file = test_support::build_atrac_wave(spec);
    const u32 header = test_support::atrac_wave_data_offset(spec);
    // Only the header and the first ring_frames frames are in memory; later frames can reach the
    // decoder only through stream().
    rt.memory.copy_in(kFile, std::span<const u8>(file.data(), header + c.ring_frames * kBpf));
    call(kGetAtracID, {0x1000});
    const u32 id = v0();
    call(kSetData, {id, kFile, header + c.ring_frames * kBpf});
    ASSERT_EQ(v0(), 0u) << std::hex << v0();
    EXPECT_EQ(info(id).state, c.state);
    // The trailer is reached only if the loop ends, so that case repeats once. The loop to the end
    // repeats without limit and is cut off by the number of frames asked for.
    if (c.loop) call(kSetLoopNum, {id, c.state == kAtracStreamedLoopWithTrailer ? 1u : 0xFFFFFFFFu});
    EXPECT_EQ(frames_of(stream(id, file, static_cast<u32>(c.frames.size()))), c.frames);
  }
}

TEST_F(AtracEngineTest, RemainFramesAndTheNextSample) {
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(plus_file(6, 8192)));
  call(kGetRemainFrame, {id, kOuts});
  EXPECT_EQ(static_cast<kelprun::i32>(word(kOuts)), -1) << "a whole file";
  call(kGetNextSample, {id, kOuts});
  // 4096 - 2416: what is left of frame 1 from the first sample on.
  EXPECT_EQ(word(kOuts), 1680u);
  call(kGetRemainFrame, {id, 0x01000000});
  EXPECT_EQ(v0(), 0x800200D3u);
}

TEST_F(AtracEngineTest, FrameOffsetsAndResetInfo) {
  AtracContextInfo info{};
  info.codec = kCodecAtrac3plus;
  info.bytes_per_frame = kBpf;
  info.data_offset = 100;
  // Signed 64-bit values, since a sample before the first frame gives an offset in front of the
  // data: sample 0 is two frames before offset 100.
  struct Offset {
    kelprun::i64 sample, offset;
  };
  // k = (s / 2048 - 1) x BPF, one frame earlier when s lies in a frame's first 368 samples.
  for (const Offset& o : {Offset{0, 100 - 2 * static_cast<kelprun::i64>(kBpf)}, Offset{2416, 100}, Offset{4095, 100},
                          Offset{4096 + 100, 100}, Offset{6144 + 368, 100 + 2 * kBpf}}) {
    // Sample 4196 traced: 4196 / 2048 - 1 is 1, but it is only 100 samples into its frame, so one
    // frame is taken off and the offset is 100 again.
    EXPECT_EQ(atrac_frame_offset(info, o.sample), o.offset) << o.sample;
  }
  info.state = kAtracStreamedWithoutLoop;
  info.buffer = kFile;
  // The 7 odd bytes cannot hold a frame, so the writable size below is rounded down to five
  // frames.
  info.buffer_size = 5 * kBpf + 7;
  info.file_end = 100 + 20 * kBpf;
  const AtracResetInfo r = atrac_reset_info(info, 4096 + 100);
  EXPECT_EQ(r.write_address, kFile);
  EXPECT_EQ(r.file_offset, 100u);
  EXPECT_EQ(r.writable, 5 * kBpf);
  // Sample 4196 lies in frame 2, and reading restarts at frame 0, so frames 0, 1 and 2 must be
  // there before playing goes on.
  EXPECT_EQ(r.minimum, 3 * kBpf) << "within a frame's first 368 samples";
}

TEST_F(AtracEngineTest, ZeroBytesPerFrameInGuestMemoryRefusesTheStepAndQueriesCountZero) {
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(plus_file(6, 8192)));
  // The record lives in guest memory and is read again at each step, so a value changed there
  // takes effect on the next decode.
  rt.memory.store16(kContextMemory + 128 + 24, 0);  // the game broke its own record
  EXPECT_EQ(decode(id).v0, kAtracErrorFrame);
  // This copy carries the zero frame size; the queries below work on it and leave guest memory
  // alone.
  AtracContextInfo broken = info(id);
  broken.state = kAtracStreamedLoopFromEnd;
  broken.loop_end = broken.loop_start;  // a loop of no length
  broken.loop_count = -1;
  EXPECT_EQ(atrac_loop_remain_frames(broken), 0);
  u32 at = 0, bytes = 0, offset = 0;
  atrac_stream_info(broken, at, bytes, offset);
  EXPECT_EQ(bytes, 0u);
}

}  // namespace
}  // namespace talvok::test

namespace talvok::test {
namespace {

// Results of zero or more count frames. The negative ones are states: -1 when the whole file is
// loaded, -2 when a streamed file has its rest in the buffer, -3 when the last pass of a loop
// does.
TEST_F(AtracTest, RemainFramesByState) {
  struct Case {
    const char* name;
    kelprun::u8 state;
    kelprun::i32 buffered, current, loop_count, loop_end;
    kelprun::i32 expected;
  };
  // BPF 280 at offset 100, file end 100 + 20 frames; loop start 2416 (frame 0).
  const std::vector<Case> cases = {
      {"whole file", kAtracAllDataLoaded, 0, 100, 0, 0, -1},
      {"halfway, three frames ahead", kAtracHalfwayBuffer, 3 * 280, 100, 0, 0, 3},
      {"streamed, part of the file in", kAtracStreamedWithoutLoop, 4 * 280, 100, 0, 0, 4},
      {"streamed, the rest all in", kAtracStreamedWithoutLoop, 20 * 280, 100, 0, 0, -2},
      {"looping, the last loop buffered", kAtracStreamedLoopFromEnd, 22 * 280, 100, 0, 20 * 2048 + 2415, -3},
      {"looping, endless", kAtracStreamedLoopFromEnd, 4 * 280, 100, -1, 20 * 2048 + 2415, 4},
      {"no data", kAtracNoData, 0, 100, 0, 0, 0},
  };
  // The record is filled by hand, so only the arithmetic is tested. The loop runs from 2416 to 20
  // * 2048 + 2415, exactly 20 frames, and 22 buffered frames cover it. An endless loop has no last
  // pass, so its four frames are simply counted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AtracContextInfo info{};
    info.codec = kCodecAtrac3plus;
    info.bytes_per_frame = 280;
    info.data_offset = 100;
    info.current_offset = c.current;
    info.file_end = 100 + 20 * 280;
    info.buffered = c.buffered;
    info.state = c.state;
    info.loop_count = c.loop_count;
    info.loop_start = 2416;
    info.loop_end = c.loop_end;
    EXPECT_EQ(atrac_remain_frames(info), c.expected);
  }
}

TEST_F(AtracTest, ResetOfAStreamedFileRefillsFromTheResetInfo) {
  struct Case {
    const char* name;
    std::optional<test_support::WaveLoop> loop;
    kelprun::u8 state;
  };
  const std::vector<Case> cases = {
      {"without loop", std::nullopt, kAtracStreamedWithoutLoop},
      {"loop to the end", test_support::WaveLoop{4096, 2048 * 10 - 2416 + 2047}, kAtracStreamedLoopFromEnd},
      {"loop with a trailer", test_support::WaveLoop{4096, 10000}, kAtracStreamedLoopWithTrailer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    test_support::AtracWaveSpec spec;
    spec.bytes_per_frame = 280;
    spec.fact_samples = 2048 * 9 - 368;
    spec.fact_first_offset = 2048;
    spec.loop = c.loop;
    spec.frames = test_support::indexed_frames(10, 280);
    const std::vector<u8> file = test_support::build_atrac_wave(spec);
    const u32 header = test_support::atrac_wave_data_offset(spec);
    rt.memory.copy_in(kFile, std::span<const u8>(file.data(), header + 5 * 280));
    call(kGetAtracID, {0x1000});
    const u32 id = v0();
    call(kSetData, {id, kFile, header + 5 * 280});
    ASSERT_EQ(v0(), 0u);
    ASSERT_EQ(info(id).state, c.state);
    // Moves the ring on past the start of the file, so the reset cannot rely on what the first
    // fill left there.
    stream(id, file, 5);
    // Back to the start: the reset info says where the game puts which part of the file.
    call(kGetBufferInfoForResetting, {id, 0, kOuts + 32});
    ASSERT_EQ(v0(), 0u);
    const u32 at = word(kOuts + 32), writable = word(kOuts + 36), minimum = word(kOuts + 40),
              offset = word(kOuts + 44);
    EXPECT_EQ(at, kFile);
    EXPECT_EQ(offset, header) << "frame 0, which the first sample's frame needs before it";
    // Sample 0 is sample 2416 of the stream, in frame 1. Frame 0 has to be decoded before it,
    // which makes two frames.
    EXPECT_EQ(minimum, 2 * 280u);
    rt.memory.copy_in(at, std::span<const u8>(file.data() + offset, writable));
    // One byte below the minimum is refused, and the refusal must leave the id able to take the
    // proper reset that follows.
    call(kResetPlayPosition, {id, 0, minimum - 1, 0});
    EXPECT_EQ(v0(), kAtracErrorBadFirstReset);
    call(kResetPlayPosition, {id, 0, writable, 0});
    ASSERT_EQ(v0(), 0u);
    std::vector<kelprun::i32> frames;
    // The frames are taken without the filter of frames_of, so a failed decode shows up in the
    // list.
    for (const Decoded& d : stream(id, file, 4)) frames.push_back(d.frame);
    EXPECT_EQ(frames, (std::vector<kelprun::i32>{1, 2, 3, 4}));
  }
}

TEST_F(AtracTest, ResetOfAHalfwayBufferKeepsWhatIsLoaded) {
  test_support::AtracWaveSpec spec;
  spec.bytes_per_frame = 280;
  spec.fact_samples = 2048 * 6;
  spec.fact_first_offset = 2048;
  spec.frames = test_support::indexed_frames(8, 280);
  const std::vector<u8> file = test_support::build_atrac_wave(spec);
  const u32 header = test_support::atrac_wave_data_offset(spec);
  // Room for the header and four frames before the end of guest memory; the other four stay unread
  // throughout the test.
  const u32 at = 0x0A000000 - (header + 4 * 280);
  rt.memory.copy_in(at, std::span<const u8>(file.data(), header + 4 * 280));
  call(kGetAtracID, {0x1000});
  const u32 id = v0();
  call(kSetData, {id, at, static_cast<u32>(file.size())});
  ASSERT_EQ(info(id).state, kAtracHalfwayBuffer);
  EXPECT_EQ(decode(id).frame, 1);
  EXPECT_EQ(decode(id).frame, 2);
  call(kGetBufferInfoForResetting, {id, 0, kOuts + 32});
  EXPECT_EQ(word(kOuts + 32), at + header + 4 * 280);
  EXPECT_EQ(word(kOuts + 40), 0u) << "what the reset needs is loaded";
  // Zero bytes written is accepted here because frames 0 and 1 never left the buffer. Playing
  // starts over at frame 1 without a refill.
  call(kResetPlayPosition, {id, 0, 0, 0});
  ASSERT_EQ(v0(), 0u);
  EXPECT_EQ(decode(id).frame, 1);
}

TEST_F(AtracTest, TheQueriesLogTheirLines) {
  test_support::AtracWaveSpec spec;
  spec.bytes_per_frame = 280;
  spec.fact_samples = 2048 * 6;
  spec.fact_first_offset = 2048;
  spec.loop = test_support::WaveLoop{2048, 6143};
  spec.frames = test_support::indexed_frames(8, 280);
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(spec));
  // Capturing starts after the data is set, so the lines of the setup stay out of the expected
  // text.
  testing::internal::CaptureStdout();
  // Eight calls give eight lines in the same order. The sound sample line counts from the first
  // sample: the end is 12288 - 1, and the loop 2048..6143 less the fact offset of 2048 is 0..4095.
  // A wholly loaded file has no use for a second buffer, so both of those calls return an error,
  // and its reset asks for 0 bytes.
  call(kSetLoopNum, {id, 3});
  call(kGetSoundSample, {id, kOuts, kOuts + 4, kOuts + 8});
  call(kGetSecondBufferInfo, {id, kOuts, kOuts + 4});
  call(kSetSecondBuffer, {id, kSecond, 0x4000});
  call(kGetBufferInfoForResetting, {id, 0, kOuts + 32});
  call(kResetPlayPosition, {id, 0, 0, 0});
  call(kReleaseAtracID, {id});
  call(kReinit, {1, 1});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[atrac] set loop num id 0 to 3 -> 0x00000000\n"
            "[atrac] sound sample id 0: end 12287, loop 0..4095\n"
            "[atrac] second buffer info id 0: file offset 0, 0 bytes -> 0x80630022\n"
            "[atrac] set second buffer id 0 buffer 0x08C00000 size 16384 -> 0x80630022\n"
            "[atrac] buffer info for resetting id 0 to sample 0: write 0..0 bytes at 0x08B00000 from file "
            "offset 0 -> 0x00000000\n"
            "[atrac] reset play position id 0 to sample 0 (0 and 0 bytes written) -> 0x00000000\n"
            "[atrac] release id 0\n"
            "[atrac] reinit: 1 ATRAC3 ids, 1 ATRAC3plus ids -> 2 ids, result 0x00000000\n");
}

}  // namespace
}  // namespace talvok::test

namespace talvok::test {
namespace {

TEST_F(AtracTest, FormsBeforeTheWaveFormAndOddChunksAreWalkedOver) {
  for (const bool atrac3 : {false, true}) {
    SCOPED_TRACE(atrac3);
    TearDown();
    SetUp();
    test_support::AtracWaveSpec spec;
    spec.codec = atrac3 ? test_support::kWaveAtrac3 : test_support::kWaveAtrac3plus;
    spec.bytes_per_frame = atrac3 ? 192 : 280;
    spec.channels = atrac3 ? 1 : 2;
    spec.fact_samples = 6000;
    spec.fact_first_offset = atrac3 ? 1024 : 2048;
    spec.leading_forms = 2;
    spec.odd_chunk = true;
    spec.loop = test_support::WaveLoop{500, 3000};
    spec.frames = test_support::indexed_frames(12, spec.bytes_per_frame);
    const u32 id = set_data_and_get_id(test_support::build_atrac_wave(spec));
    ASSERT_LT(id, 6u) << std::hex << id;
    // Landing on the right data offset shows that both the extra forms and the odd-sized chunk
    // were passed over correctly.
    EXPECT_EQ(static_cast<u32>(info(id).data_offset), test_support::atrac_wave_data_offset(spec));
    // Loop points in the file are moved by the codec's delay alone, 69 or 368 samples; the fact
    // offset is not added.
    EXPECT_EQ(info(id).loop_start, 500 + (atrac3 ? 69 : 368));
    EXPECT_EQ(info(id).loop_end, 3000 + (atrac3 ? 69 : 368));
    EXPECT_EQ(decode(id).frame, 1);
  }
}

}  // namespace
}  // namespace talvok::test

namespace talvok::test {
namespace {

TEST_F(AtracTest, TraceLinesWhenTheSwitchIsOn) {
  // The switch is read when the service starts, so the service is started a second time here. It
  // is cleared right after, or the tests that follow would trace too.
  setenv("TALVOK_ATRAC_TRACE", "1", 1);
  start_atrac_service(rt);
  unsetenv("TALVOK_ATRAC_TRACE");
  atrac_set_context_memory(rt, kContextMemory);
  test_support::AtracWaveSpec spec;
  spec.bytes_per_frame = 280;
  spec.fact_samples = 2048 * 6;
  spec.fact_first_offset = 2048;
  spec.frames = test_support::indexed_frames(8, 280);
  const std::vector<u8> file = test_support::build_atrac_wave(spec);
  const u32 header = test_support::atrac_wave_data_offset(spec);
  rt.memory.copy_in(kFile, std::span<const u8>(file.data(), header + 4 * 280));
  call(kGetAtracID, {0x1000});
  call(kSetData, {0, kFile, header + 4 * 280});
  testing::internal::CaptureStdout();
  // Four frames are loaded and setup used up frame 0, so three remain. The space of the header and
  // frame 0 is free again: header + 280 bytes at the buffer's start.
  call(kGetRemainFrame, {0, kOuts});
  call(kGetStreamDataInfo, {0, kOuts, kOuts + 4, kOuts + 8});
  // 100 bytes are less than a frame, so the decode that follows leaves 3 - 1 = 2 frames. Its next
  // sample is 2416 + 1680 = 4096, and the file offset has passed frames 0 and 1.
  call(kAddStreamData, {0, 100});
  decode(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[atrac] remain frame id 0 -> 3\n"
            "[atrac] stream data info id 0: write " + std::to_string(header + 280) + " bytes at 0x08B00000 from file offset " +
                std::to_string(header + 4 * 280) + "\n"
            "[atrac] add stream data id 0: 100 bytes -> 0x00000000\n"
            "[atrac] decode id 0 to 0x08D00000: 1680 samples, finish 0, remain 2, next sample 4096, file offset " +
                std::to_string(header + 2 * 280) + " -> 0x00000000\n");
}

}  // namespace
}  // namespace talvok::test
