/*
 * Tests the ATRAC handlers as a guest would reach them: the tests call by nid with argument
 * registers, then look at v0, the words written to guest memory, the log lines and the virtual
 * time spent. Most load a small generated file whose frames carry their index, so a decoded frame
 * number shows where playback stands. The fixture supplies the runtime, context memory and test
 * decoder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atrac_fixture.h"
#include "talvok/atrac/atrac.h"
#include "talvok/atrac/atrac_engine.h"
#include "talvok/atrac/atrac_state.h"
#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok::test {
namespace {

// Six frames of 280 bytes, 1680 bytes of data in all. The fact chunk gives 8192 samples after a
// first offset of 2048, which the set-data test sees as first sample 2416 and end sample 10607.
test_support::AtracWaveSpec whole_file() {
  test_support::AtracWaveSpec spec;
  spec.bytes_per_frame = kBpf;
  spec.fact_samples = 8192;
  spec.fact_first_offset = 2048;
  spec.frames = test_support::indexed_frames(6, kBpf);
  return spec;
}

using AtracCallsTest = AtracTest;

TEST_F(AtracCallsTest, IdsByCodecReleaseAndTheirLines) {
  testing::internal::CaptureStdout();
  call(kGetAtracID, {0x1000});
  EXPECT_EQ(v0(), 0u);
  call(kGetAtracID, {0x1000});
  EXPECT_EQ(v0(), 1u);
  // Only two of the slots are dealt to ATRAC3plus, so a third request fails although ATRAC3 ids
  // are still free.
  call(kGetAtracID, {0x1000});
  EXPECT_EQ(v0(), kAtracErrorNoId);
  call(kGetAtracID, {0x1001});
  EXPECT_EQ(v0(), 2u);
  call(kGetAtracID, {0x1234});
  EXPECT_EQ(v0(), kAtracErrorCodec);
  call(kReleaseAtracID, {1});
  EXPECT_EQ(v0(), 0u);
  call(kReleaseAtracID, {1});
  EXPECT_EQ(v0(), kAtracErrorBadId);
  // The released slot is handed out again, with the same context address.
  call(kGetAtracID, {0x1000});
  EXPECT_EQ(v0(), 1u);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[atrac] get id for codec 0x00001000 (ATRAC3plus) -> id 0, context at 0x08A00000\n"
            "[atrac] get id for codec 0x00001000 (ATRAC3plus) -> id 1, context at 0x08A00100\n"
            "[atrac] get id for codec 0x00001000 (ATRAC3plus) -> 0x80630003 (no free id)\n"
            "[atrac] get id for codec 0x00001001 (ATRAC3) -> id 2, context at 0x08A00200\n"
            "[atrac] get id for codec 0x00001234 -> invalid codec type\n"
            "[atrac] release id 1\n"
            "[atrac] release id 1 -> not in use\n"
            "[atrac] get id for codec 0x00001000 (ATRAC3plus) -> id 1, context at 0x08A00100\n");
  EXPECT_EQ(info(2).state, kAtracNoData);
  EXPECT_EQ(info(2).codec, 0x1001);
}

// The expected codecs list ATRAC3plus ids before ATRAC3 ones. Asking for four ATRAC3plus ids gives
// an error, yet the three that fit stay dealt.
TEST_F(AtracCallsTest, ReinitDealsTheSixSlots) {
  struct Case {
    u32 atrac3, plus, result;
    std::array<kelprun::i32, 6> codecs;
  };
  const std::vector<Case> cases = {
      {1, 2, 0, {0x1000, 0x1000, 0x1001, 0, 0, 0}},
      {0, 4, 0x80000022, {0x1000, 0x1000, 0x1000, 0, 0, 0}},
      {3, 0, 0, {0x1001, 0x1001, 0x1001, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    call(kReinit, {c.atrac3, c.plus});
    EXPECT_EQ(v0(), c.result);
    EXPECT_EQ(atrac_state().codecs, c.codecs);
  }
  // The last case left only ATRAC3 slots, so this takes id 0 and makes the next reinit fail.
  call(kGetAtracID, {0x1001});
  call(kReinit, {1, 1});
  EXPECT_EQ(v0(), 0x80000021u) << "an id is in use";
  call(kReleaseAtracID, {0});
  const u64 before = virtual_time();
  call(kReinit, {0, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_FALSE(atrac_state().ids_initialised);
  EXPECT_EQ(virtual_time(), before + 200);
  call(kReinit, {0, 1});
  // 600 is the 200 of the deinit above plus 400 for this call.
  EXPECT_EQ(virtual_time(), before + 600) << "the first reinit after a deinit waits 400 µs";
}

TEST_F(AtracCallsTest, NoContextMemoryStopsTheRun) {
  // Starting the service again wipes the context memory address, leaving the handler without a
  // place for contexts.
  start_atrac_service(rt);
  call(kGetAtracID, {0x1000});
  EXPECT_EQ(v0(), kAtracErrorNoId);
  EXPECT_TRUE(rt.stopped());
  EXPECT_EQ(rt.error_text(), "sceAtrac: no context memory; av_atrac3plus was not loaded with sceUtilityLoadModule");
}

TEST_F(AtracCallsTest, SetDataLogsTheSummaryAndTheStateAndWaitsForTheSetUp) {
  const std::vector<u8> file = test_support::build_atrac_wave(whole_file());
  rt.memory.copy_in(kFile, file);
  call(kGetAtracID, {0x1000});
  testing::internal::CaptureStdout();
  const u64 before = virtual_time();
  call(kSetData, {0, kFile, static_cast<u32>(file.size())});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(v0(), 0u);
  // Stereo ATRAC3plus set-up 646 µs and one frame discarded at 280 x 158 / 100 + 1815.
  EXPECT_EQ(virtual_time(), before + 646 + 2257);
  const u32 header = test_support::atrac_wave_data_offset(whole_file());
  EXPECT_EQ(out, "[atrac] set data id 0 buffer 0x08B00000 size " + std::to_string(file.size()) +
                     ": ATRAC3plus, 2 ch, 280-byte frames, data at " + std::to_string(header) + ", file " +
                     std::to_string(file.size()) +
                     " bytes, end sample 8191, no loop -> state ALL_DATA_LOADED, buffered 1680 bytes, first sample "
                     "2416, end sample 10607, loop 0..0, skipped 1 frames\n");

  std::vector<u8> wrong = file;
  wrong[20] = 0x01;  // fmt tag 0x0001
  rt.memory.copy_in(kFile, wrong);
  testing::internal::CaptureStdout();
  call(kSetData, {0, kFile, static_cast<u32>(wrong.size())});
  EXPECT_EQ(v0(), kAtracErrorUnknownFormat);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(": not usable (invalid fmt magic) -> 0x80630006"),
            std::string::npos);

  // This gets id 2, an ATRAC3 slot, and the ATRAC3plus file is then refused for it.
  call(kGetAtracID, {0x1001});
  rt.memory.copy_in(kFile, file);
  call(kSetData, {2, kFile, static_cast<u32>(file.size())});
  EXPECT_EQ(v0(), kAtracErrorWrongCodec);
}

TEST_F(AtracCallsTest, DecodeWaitsTheFrameCostAndCopiesTheSamplesOneMicrosecondBefore) {
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(whole_file()));
  const u64 now = virtual_time();
  kernel().interrupt_frames.emplace_back();  // no wait: the copy's event stays pending
  call(kDecodeData, {id, kOutput, kOuts, kOuts + 4, kOuts + 8});
  kernel().interrupt_frames.pop_back();
  EXPECT_EQ(v0(), 0u);
  ASSERT_EQ(kernel().timed_events.size(), 1u);
  // 2257 is the frame cost: 280 * 158 / 100 = 442, plus 1815. The samples must land one
  // microsecond before the guest's wait ends.
  EXPECT_EQ(kernel().timed_events.begin()->first, now + 2257 - 1);
  // Frame 0 was discarded at set-up, so the first output comes from frame 1.
  EXPECT_EQ(atrac_state().counters.peak_sample, 1);

  const u64 before = virtual_time();
  const Decoded d = decode(id);
  EXPECT_EQ(d.frame, 2);
  // The second decode starts when the engine is done with the first, or now if that is later, and
  // then takes a full frame.
  EXPECT_EQ(virtual_time(), std::max(before, now + 2257) + 2257) << "behind the engine's earlier frame";
}

TEST_F(AtracCallsTest, DecodeWithoutOutputReportsSamplesAndWritesNone) {
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(whole_file()));
  // A marker value that any write to the output would replace.
  rt.memory.store32(kOutput, 0xEEEEEEEE);
  const Decoded d = decode(id, 0);
  EXPECT_EQ(d.v0, 0u);
  // The first frame is cut short: it ends at sample 4096 and output begins at 2416, which leaves
  // 1680.
  EXPECT_EQ(d.samples, 1680u);
  EXPECT_EQ(word(kOutput), 0xEEEEEEEEu) << "nothing written";
  // The call without output still moved playback on, so frame 2 comes next.
  EXPECT_EQ(decode(id).frame, 2);
}

// One refused call. name appears in the failure message, and args fill the registers from a0
// upwards.
struct Refusal {
  const char* name;
  u32 nid;
  std::vector<u32> args;
  u32 error;
};

TEST_F(AtracCallsTest, RefusalsGiveTheirCodes) {
  const u32 loaded = set_data_and_get_id(test_support::build_atrac_wave(whole_file()));
  call(kGetAtracID, {0x1000});
  const u32 empty = v0();
  // loaded has a complete file without a loop, and empty has an id but no data, so each row breaks
  // one condition. For the resets, 9000 + 2416 = 11416 lies past end sample 10607.
  const std::vector<Refusal> refusals = {
      {"id not in use", kDecodeData, {5, kOutput, kOuts, kOuts, kOuts}, kAtracErrorBadId},
      {"id 6", kGetRemainFrame, {6, kOuts}, kAtracErrorBadId},
      {"no data", kDecodeData, {empty, kOutput, kOuts, kOuts, kOuts}, kAtracErrorNoData},
      {"no data for a state check", kGetRemainFrame, {empty, kOuts}, kAtracErrorNoData},
      {"odd output", kDecodeData, {loaded, kOutput + 1, kOuts, kOuts, kOuts}, kAtracErrorOddAddress},
      {"output outside memory", kDecodeData, {loaded, 0x01000000, kOuts, kOuts, kOuts}, kAtracErrorSizeTooSmall},
      {"loop count without loop", kSetLoopNum, {loaded, 2}, kAtracErrorNoLoop},
      {"second buffer info outside state 6", kGetSecondBufferInfo, {loaded, kOuts, kOuts + 4}, kAtracErrorNoSecondBuffer},
      {"second buffer outside state 6", kSetSecondBuffer, {loaded, kSecond, 0x10000}, kAtracErrorNoSecondBuffer},
      {"reset beyond the end", kResetPlayPosition, {loaded, 9000, 0, 0}, kAtracErrorBadSample},
      {"reset info beyond the end", kGetBufferInfoForResetting, {loaded, 9000, kOuts}, kAtracErrorBadSample},
      {"reset info buffer outside memory", kGetBufferInfoForResetting, {loaded, 0, 0x01000000}, 0x800200D3},
      {"stream data to a loaded file", kAddStreamData, {loaded, 100}, kAtracErrorAllLoaded},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // The arguments go straight into the registers, and the call gets an empty list so that it
    // leaves them as set.
    for (std::size_t i = 0; i < r.args.size(); ++i) rt.context.gpr(kelprun::AllegrexContext::kA0 + i) = r.args[i];
    call(r.nid, {});
    EXPECT_EQ(v0(), r.error);
  }
}

TEST_F(AtracCallsTest, ResetPlaysFromTheSampleAgain) {
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(whole_file()));
  for (int i = 0; i < 3; ++i) decode(id);
  // Asks for the reset buffer info first, as a guest would; its discard finds nothing waiting or
  // runs before the time is taken.
  call(kGetBufferInfoForResetting, {id, 0, kOuts + 16});
  ASSERT_EQ(v0(), 0u);
  const u64 before = virtual_time();
  call(kResetPlayPosition, {id, 0, 0, 0});
  EXPECT_EQ(v0(), 0u);
  EXPECT_EQ(virtual_time(), before + 3000);
  EXPECT_EQ(word(kContextMemory + 8), 0u) << "the discard decoded well";
  const Decoded d = decode(id);
  // Three decodes had gone past frame 1; after the reset frame 0 is discarded again, and frame 1
  // comes out with the same 1680 samples as on first play.
  EXPECT_EQ(d.frame, 1);
  EXPECT_EQ(d.samples, 1680u);
}

TEST_F(AtracCallsTest, AFrameTheDecoderRefusesGivesTheFrameErrorAnd523) {
  test_support::AtracWaveSpec spec = whole_file();
  spec.frames[2].assign(kBpf, 0xFF);  // the test decoder refuses index 0xFFFFFFFF
  const u32 id = set_data_and_get_id(test_support::build_atrac_wave(spec));
  // Frame 0 goes at set-up and this call takes frame 1, so the refused frame 2 is met by the next
  // decode.
  EXPECT_EQ(decode(id).v0, 0u);
  const Decoded bad = decode(id);
  EXPECT_EQ(bad.v0, kAtracErrorFrame);
  EXPECT_EQ(bad.samples, 0u);
  // The refusal is also left in the context's error word, which the internal-error query reads.
  EXPECT_EQ(word(kContextMemory + 8), kAtracInternalError);
  EXPECT_EQ(atrac_state().counters.frames_failed, 1u);
}

}  // namespace
}  // namespace talvok::test
