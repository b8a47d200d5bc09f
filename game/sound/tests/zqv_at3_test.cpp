// The ATRAC3 slots recompiled on the test kernel (their threads made but not run): the rate
// table, the id redistribution, the setters and status, and the mix of a slot's PCM ring into
// blocks at unity and other pitches against a model written from the mixing rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "zqv_guest.h"

namespace zqv_test {
namespace {

// ZqvAt3Slot field offsets.
constexpr u32 kCodec = 52, kActive = 60, kSounding = 61, kStop = 62, kEnded = 64, kVolumeLeft = 72,
              kRingRead = 8348, kRingSize = 8352, kRingFilled = 8356, kRing = 8360, kPitch = 24748,
              kFraction = 24750, kPlayed = 24752, kSourceFailed = 59;
// The tests search the kernel's noted calls for this nid to see whether the ids were shared out
// again, and make that call fail by giving it an error answer.
constexpr u32 kReinit = 0x132F1ECA;

class ZqvAt3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Flag 1 lets error messages through, which last_message() depends on. The log is cleared
    // after the init so that a test sees just its own lines.
    g.call(symbols::sym_zqvSetDebugFlag, {1});
    ASSERT_EQ(g.icall(symbols::sym_zqvPspInit, {g.text("")}), 1);
    g.clear_print();
  }
  void TearDown() override { g.call(symbols::sym_zqvPspTerm, {}); }
  // Starts a stream from guest memory and returns its slot id, or -1 when it is refused. The
  // leading 1 is the owner that zqvAt3FindByOwner looks up later.
  i32 start(int bitrate) {
    return g.icall(symbols::sym_zqvAt3StartMemory, {1, u32(bitrate), 2, ZqvGuest::kScratch, 4096, u32(-1), 0});
  }
  u32 slot(i32 id) { return g.call(symbols::sym_zqv_at3_slot, {u32(id)}); }
  kelprun::GuestMemory& memory() { return g.runtime().memory; }
  // Stands in for the decode thread: `frames` stereo frames appended to the ring.
  void decode(i32 id, const std::vector<int16_t>& frames) {
    const u32 s = slot(id);
    const u32 size = memory().load32(s + kRingSize);
    // The write position isn't stored in the slot: it follows from the read offset plus the filled
    // bytes, wrapped at the ring size. Nothing here checks for room, so a caller must append no
    // more than the ring has free; the largest use is 1500 frames, 6000 bytes of 8192.
    u32 write = (memory().load32(s + kRingRead) + memory().load32(s + kRingFilled)) % size;
    for (const int16_t v : frames) {
      memory().store16(s + kRing + write, static_cast<kelprun::u16>(v));
      write = (write + 2) % size;
    }
    // The vector holds single samples, two to a frame, so its size times 2 gives bytes: 300 frames
    // are 600 samples and add 1200. The count is raised after the samples are stored.
    memory().store32(s + kRingFilled, memory().load32(s + kRingFilled) + u32(frames.size() * 2));
  }
  // Mixes one block and returns it as interleaved left and right samples. `untouched` tells the
  // mixer that the block holds nothing yet, so it may store instead of add. The result put in
  // `flag` is 1 while the block is still untouched and 0 once it holds sound.
  std::vector<int16_t> mix(int samples, bool untouched, i32* flag = nullptr) {
    const i32 result = g.icall(symbols::sym_zqvPspAt3Mix, {symbols::sym_zqv_block, u32(samples), untouched ? 1u : 0u});
    if (flag != nullptr) *flag = result;
    std::vector<int16_t> out(static_cast<std::size_t>(2 * samples));
    for (int i = 0; i < 2 * samples; ++i) out[i] = static_cast<int16_t>(memory().load16(symbols::sym_zqv_block + 2 * u32(i)));
    return out;
  }
  void fill_block(int samples, int16_t value) {
    for (int i = 0; i < 2 * samples; ++i) memory().store16(symbols::sym_zqv_block + 2 * u32(i), static_cast<kelprun::u16>(value));
  }
  std::string last_message() {
    // The message after the last line's "source(line) : ".
    const std::string log = g.print_log();
    // The search starts at the last "***" and takes the first " : " after it, so a message with
    // its own " : ", such as "AT3 : 'Pause' ...", comes back whole. The line's newline is kept,
    // and a log without a marker gives an empty string.
    const auto line = log.rfind("***");
    const auto at = line == std::string::npos ? line : log.find(" : ", line);
    return at == std::string::npos ? "" : log.substr(at + 3);
  }
  ZqvGuest g;
};

TEST_F(ZqvAt3Test, TheRatePicksTheCodecAndTheRing) {
  struct Case {
    int rate;
    u32 codec, ring;
  } cases[] = {{64, 0x1000, 16384}, {66, 0x1001, 8192}, {132, 0x1001, 8192}, {352, 0x1000, 16384}};
  // No slot is stopped between the cases, so the four starts fill the four slots and set up the
  // refusal after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const i32 id = start(c.rate);
    ASSERT_GE(id, 0);
    EXPECT_EQ(memory().load16(slot(id) + kCodec), c.codec);
    EXPECT_EQ(memory().load32(slot(id) + kRingSize), c.ring);
    EXPECT_EQ(memory().load16(slot(id) + kPitch), 0x1000);
    EXPECT_EQ(g.icall(symbols::sym_zqvAt3GetStatus, {u32(id)}), 1);
  }
  EXPECT_EQ(start(66), -1) << "four slots taken";
  EXPECT_EQ(last_message(), "empty psp-at3 slot\n");
  // Ending and restarting the layer empties the slots, so the refusal of rate 100 can't be caused
  // by a lack of room.
  g.call(symbols::sym_zqvPspTerm, {});
  ASSERT_EQ(g.icall(symbols::sym_zqvPspInit, {g.text("")}), 1);
  EXPECT_EQ(start(100), -1);
  EXPECT_EQ(last_message(), "unsupported AT3 rate (100)\n");
}

// The ids are shared out again only when neither count is 2.
TEST_F(ZqvAt3Test, IdsAreRedistributedOnlyWhenNeitherCountIsTwo) {
  // SetUp has already started the layer with default counts; it is ended here so that each case
  // can start it with its own text.
  g.call(symbols::sym_zqvPspTerm, {});
  struct Case {
    const char* text;
    bool reinit;
  } cases[] = {{"zqv-psp-at3-nmax=2;zqv-psp-at3p-nmax=4", false},
               {"zqv-psp-at3-nmax=4;zqv-psp-at3p-nmax=4", true},
               {"zqv-psp-at3-nmax=1;zqv-psp-at3p-nmax=2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared before the init, so a redistribution noted in an earlier case isn't counted for this
    // one.
    g.clear_noted();
    ASSERT_EQ(g.icall(symbols::sym_zqvPspInit, {g.text(c.text)}), 1);
    const bool seen = std::any_of(g.noted().begin(), g.noted().end(), [](const auto& n) { return n.nid == kReinit; });
    EXPECT_EQ(seen, c.reinit);
    g.call(symbols::sym_zqvPspTerm, {});
  }
  // As a signed number 0x80630001 is -2140995583, the form in which the message prints it,
  // followed by the two counts asked for.
  g.answer(kReinit, 0x80630001);
  g.clear_print();
  EXPECT_EQ(g.icall(symbols::sym_zqvPspInit, {g.text("zqv-psp-at3-nmax=3;zqv-psp-at3p-nmax=3")}), 0);
  EXPECT_EQ(last_message(), "failed to reinit ATRAC3 (-2140995583,3,3)\n");
  // An init that fails must give back what it had made by then: no semaphore or thread may be left
  // over.
  EXPECT_EQ(g.semaphores(), 0u);
  EXPECT_EQ(g.threads(), 0u);
  // With the call answering 0 again the init succeeds, which shows that the failure blocks no
  // later start, and TearDown has a running layer to end.
  g.answer(kReinit, 0);
  ASSERT_EQ(g.icall(symbols::sym_zqvPspInit, {g.text("")}), 1);
}

TEST_F(ZqvAt3Test, SettersClampAndTheOwnerFlagScalesTheVolume) {
  const i32 id = start(66);
  // The pitch is kept within 1 to 0x4000, where 0x1000 is unity, so 0x4000 is four times the
  // normal speed. Zero and negative values become 1.
  struct Pitch {
    i32 given;
    u32 kept;
  } pitches[] = {{0, 1}, {-9, 1}, {0x2000, 0x2000}, {0x5000, 0x4000}};
  for (const Pitch& p : pitches) {
    g.call(symbols::sym_zqvAt3SetPitch, {u32(id), u32(p.given)});
    EXPECT_EQ(memory().load16(slot(id) + kPitch), p.kept) << p.given;
  }
  // Volumes are signed, with 4096 as unity, and are held to -4096 to 4096. The fields are 16 bits
  // wide, so the loads are cast to int16_t to get the sign back.
  g.call(symbols::sym_zqvAt3SetVolume, {u32(id), u32(-5000), 2000});
  EXPECT_EQ(static_cast<int16_t>(memory().load16(slot(id) + kVolumeLeft)), -4096);
  EXPECT_EQ(static_cast<int16_t>(memory().load16(slot(id) + kVolumeLeft + 2)), 2000);
  g.call(symbols::sym_zqv_use_play_flags, {});
  // The flag scales the volume by 5794/4096, about 1.41, before the clamp. 4096 becomes 5794 and
  // is cut back to 4096, while 2000 becomes 2000 * 5794 >> 12 = 2829.
  g.set_var(symbols::sym_zqv_play_flags, 0x80);
  const i32 loud = start(66);
  g.call(symbols::sym_zqvAt3SetVolume, {u32(loud), 4096, 2000});
  EXPECT_EQ(static_cast<int16_t>(memory().load16(slot(loud) + kVolumeLeft)), 4096) << "5794 clamps";
  EXPECT_EQ(static_cast<int16_t>(memory().load16(slot(loud) + kVolumeLeft + 2)), 2000 * 5794 >> 12);
  g.call(symbols::sym_zqvAt3SetPitch, {9, 0x1000});
  EXPECT_EQ(last_message(), "AT3 : 'SetPitch' unknown ID (9)\n");
}

// A stop on an idle slot leaves it idle; the next start clears the stop. A pending stop makes
// the slot unknown to the calls; a failed source reads as ended.
TEST_F(ZqvAt3Test, StopsAndStatusBits) {
  g.call(symbols::sym_zqvAt3Stop, {0});
  EXPECT_EQ(g.icall(symbols::sym_zqvAt3GetStatus, {0}), 0);
  EXPECT_EQ(start(66), 0);
  EXPECT_EQ(memory().load8(slot(0) + kStop), 0);
  // The status is a set of bits: 1 for an active slot, 2 for sounding, 4 for paused and 0x10 for
  // ended. A paused slot that hasn't sounded yet reads 1 + 4.
  g.call(symbols::sym_zqvAt3Pause, {0, 1});
  EXPECT_EQ(g.icall(symbols::sym_zqvAt3GetStatus, {0}), 0x5);
  g.call(symbols::sym_zqvAt3Pause, {0, 0});
  // 300 frames at unity pitch give one full block of 256 and leave 44 in the ring, so the slot
  // still has sound when it is marked as ended.
  decode(0, std::vector<int16_t>(2 * 300, 100));
  mix(256, true);
  EXPECT_EQ(g.icall(symbols::sym_zqvAt3GetStatus, {0}), 0x3);
  // Set by hand, because the decode thread that would mark the end doesn't run here.
  memory().store8(slot(0) + kEnded, 1);
  EXPECT_EQ(g.icall(symbols::sym_zqvAt3GetStatus, {0}), 0x3) << "ended but still sounding";
  // The first of these mixes takes the last 44 frames and the second finds the ring empty. After
  // that the sounding bit is gone and the ended bit shows.
  mix(256, true);
  mix(256, true);
  EXPECT_EQ(g.icall(symbols::sym_zqvAt3GetStatus, {0}), 0x11) << "played out";
  EXPECT_EQ(g.icall(symbols::sym_zqvAt3FindByOwner, {1}), 0);
  // With the thread not running, the stop stays pending: the status reads 0 and Pause refuses the
  // id, yet the slot is still marked active.
  g.call(symbols::sym_zqvAt3Stop, {0});
  EXPECT_EQ(g.icall(symbols::sym_zqvAt3GetStatus, {0}), 0);
  g.call(symbols::sym_zqvAt3Pause, {0, 1});
  EXPECT_EQ(last_message(), "AT3 : 'Pause' unknown ID (0)\n");
  EXPECT_EQ(memory().load8(slot(0) + kActive), 1) << "the thread tears it down";
  EXPECT_EQ(memory().load8(slot(0) + kSourceFailed), 0);
}

// The mix rule, written from its description: frames needed, linear interpolation in 4.12,
// volumes, store or saturating add, and the ring's advance by the frames consumed.
struct RingModel {
  std::vector<int16_t> frames;  // what the ring holds, stereo
  // The position between two frames, in 4096ths, where the next block begins. It is carried from
  // block to block, so a pitch other than unity runs on without a jump.
  int fraction = 0;
  int volume_left = 4096, volume_right = 4096;
  std::vector<int16_t> mix(int n, int pitch, std::vector<int16_t> block, bool untouched) {
    const int filled = static_cast<int>(frames.size() / 2);
    // The last output sample lies at fraction + (n - 1) * pitch; adding 0xfff rounds that up to
    // the right neighbour, and 1 turns the index into a count. For n = 256 at pitch 0x1800 from
    // fraction 0, the position 382.5 rounds up to 383, so 384 frames are needed.
    const int needed = pitch == 0x1000 ? n : ((fraction + (n - 1) * pitch + 0xfff) >> 12) + 1;
    std::vector<int16_t> s(frames.begin(), frames.begin() + 2 * std::min(needed, filled));
    // One frame more, zero: a step that lands exactly on a frame weighs its right neighbour 0.
    s.resize(static_cast<std::size_t>(2 * (needed + 1)), 0);
    std::vector<int> out(static_cast<std::size_t>(2 * n));
    int consumed = n;
    // At unity the frames are copied as they are; the fraction is neither used nor changed.
    if (pitch == 0x1000) {
      for (int i = 0; i < 2 * n; ++i) out[i] = s[i];
    } else {
      int p = fraction;
      for (int i = 0; i < n; ++i, p += pitch) {
        const int at = p >> 12, f = p & 0xfff;
        // The top bits of p pick the frame and the low 12 weigh it against the next: p = 0x1800
        // gives frame 1 and f = 2048, half of frame 1 and half of frame 2.
        for (int c = 0; c < 2; ++c) out[2 * i + c] = static_cast<int16_t>((s[2 * at + c] * (4096 - f) + s[2 * at + 2 + c] * f) >> 12);
      }
      // After the loop p is where the next block starts. At pitch 0x1555 it is 256 * 5461 =
      // 1398016 from fraction 0: 341 frames are consumed and a fraction of 1280 is kept.
      fraction = p & 0xfff;
      consumed = p >> 12;
    }
    for (int i = 0; i < n; ++i) {
      // The shift rounds towards minus infinity, not towards zero, so a sample of -1 at volume
      // 1024 stays -1.
      const int l = out[2 * i] * volume_left >> 12, r = out[2 * i + 1] * volume_right >> 12;
      block[2 * i] = static_cast<int16_t>(std::clamp(untouched ? l : block[2 * i] + l, -32768, 32767));
      block[2 * i + 1] = static_cast<int16_t>(std::clamp(untouched ? r : block[2 * i + 1] + r, -32768, 32767));
    }
    // A block can step past the frames held, so the removal stops at what is there. Frames that
    // were lacking were mixed as zeros.
    frames.erase(frames.begin(), frames.begin() + 2 * std::min(consumed, filled));
    return block;
  }
};

// Left stays within -30000 to 29700 and right within -31500 to 31150, so the samples fit in 16
// bits but are loud enough to saturate when added to a filled block. The steps differ so that
// swapped channels would show.
std::vector<int16_t> tone(int frames, int seed) {
  std::vector<int16_t> out;
  for (int i = 0; i < frames; ++i) {
    out.push_back(static_cast<int16_t>(((i * 37 + seed) % 200 - 100) * 300));
    out.push_back(static_cast<int16_t>(((i * 53 + seed * 7) % 180 - 90) * 350));
  }
  return out;
}

TEST_F(ZqvAt3Test, RingsMixByPitchVolumeAndSaturation) {
  struct Case {
    int pitch, left, right;
    bool untouched;
  } cases[] = {{0x1000, 4096, 4096, true}, {0x1800, 4096, 4096, true}, {0x1555, 3000, -2000, false},
               {0x2000, 4096, 4096, false}, {0x0800, 1024, 4096, true}, {1, 4096, 4096, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pitch);
    // A fresh layer for each case: there are more cases than slots, and the checks below count the
    // played frames and the read offset from zero.
    g.call(symbols::sym_zqvPspTerm, {});
    ASSERT_EQ(g.icall(symbols::sym_zqvPspInit, {g.text("")}), 1);
    const i32 id = start(66);
    g.call(symbols::sym_zqvAt3SetPitch, {u32(id), u32(c.pitch)});
    g.call(symbols::sym_zqvAt3SetVolume, {u32(id), u32(c.left), u32(c.right)});
    RingModel model;
    model.volume_left = c.left;
    model.volume_right = c.right;
    // At pitch 0x2000 the 1500 frames give two blocks of 512 and one of 476, and the fourth block
    // meets an empty ring. That case adds to the block, so the model's zeros leave it as it was,
    // as the mixer does.
    model.frames = tone(1500, c.pitch);
    decode(id, model.frames);
    kelprun::u64 played = 0;
    for (int b = 0; b < 4; ++b) {
      SCOPED_TRACE(b);
      // The background goes 20000, 11000, 2000, -7000, so the adding cases meet both signs. Where
      // the block counts as untouched, these values must be overwritten.
      const std::vector<int16_t> before(512, static_cast<int16_t>(20000 - 9000 * b));
      fill_block(256, before[0]);
      const std::size_t held = model.frames.size() / 2;
      const std::vector<int16_t> expected = model.mix(256, c.pitch, before, c.untouched);
      i32 flag = 1;
      EXPECT_EQ(mix(256, c.untouched, &flag), expected);
      EXPECT_EQ(flag, 0);
      // Counts the frames the model really gave up, so a block that runs short adds what was left
      // and not what its pitch asked for.
      played += held - model.frames.size() / 2;
      EXPECT_EQ(memory().load32(slot(id) + kRingFilled), model.frames.size() * 2);
      EXPECT_EQ(memory().load16(slot(id) + kFraction), u32(model.fraction));
      EXPECT_EQ(memory().load32(slot(id) + kPlayed), played);
      EXPECT_EQ(memory().load32(slot(id) + kRingRead), played * 4 % 8192);
    }
  }
}

TEST_F(ZqvAt3Test, AnEmptyOrPausedRingLeavesTheBlockUntouched) {
  const i32 id = start(66);
  // The value 77 would be lost if the mixer cleared or stored anything, so it proves that the
  // block was left alone. The flag coming back as 1 tells the next source that it may still store.
  fill_block(256, 77);
  i32 flag = 0;
  EXPECT_EQ(mix(256, true, &flag), std::vector<int16_t>(512, 77));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(memory().load8(slot(id) + kSounding), 0);
  // 300 frames are more than one block needs, so it is the pause and not a lack of data that keeps
  // the block silent.
  decode(id, tone(300, 1));
  g.call(symbols::sym_zqvAt3Pause, {u32(id), 1});
  EXPECT_EQ(mix(256, true, &flag), std::vector<int16_t>(512, 77));
  EXPECT_EQ(flag, 1);
}

}  // namespace
}  // namespace zqv_test
