// The developer steps at the frame end: the pokes, the object log and infinite spirit, run by
// the GPU's frame end once installed.
#include "talvok/devtools/developer_steps.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "kelprun/runtime.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/frame_steps.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/settings/settings_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using Environment = test_support::ScopedEnvironment;

constexpr u32 kSlots = TALVOK_GUEST_OBJECT_SLOT_TABLE;

// Runs real frame ends against a small guest memory. The steps, hooks and counters are global, so
// TearDown resets them to keep one test from affecting the next.
class FrameEnd : public ::testing::Test {
 protected:
  void TearDown() override {
    stop_developer_steps();
    stop_render_threads();
    reset_gpu_state();
    reset_frame_hooks();
    reset_frame_steps();
    reset_window_calls();
    raster_totals().reset();
  }
  // gpu_init and the developer steps, as the program starts them.
  void init() {
    // Captures and drops what start-up prints, keeping it out of the test output.
    testing::internal::CaptureStdout();
    gpu_init(runtime, settings);
    install_developer_steps();
    testing::internal::GetCapturedStdout();
  }
  void end_frame() {
    testing::internal::CaptureStdout();
    frame_end(runtime, 0x04000000, 512, 3);
    testing::internal::GetCapturedStdout();
  }
  // A table entry is 8 bytes: the in-use word, then the object's address.
  void slot(u32 n, u32 in_use, u32 object) {
    runtime.memory.store32(kSlots + 8 * n, in_use);
    runtime.memory.store32(kSlots + 8 * n + 4, object);
  }
  // 32 MiB of RAM, ending at 0x09FFFFFF.
  kelprun::Runtime runtime{0x2000000};
  SettingsState settings;
};

TEST_F(FrameEnd, PokesWriteTheActiveFightersAndNeverPassTheEndOfMemory) {
  Environment env;
  // Entries are side:offset=value in hex. For side 1, offset 1ffe lands on 0x09FFFFFD, where four
  // bytes run one past the end, and 2000 lands on the last byte. Offset 20 comes after both,
  // showing that a skipped poke doesn't stop the later ones.
  env.set("TALVOK_DEV", "1").set("TALVOK_DEV_POKE", "0:10=AABBCCDD,1:1ffe=11,1:2000=22,1:20=33,bad,0:14=44");
  init();
  constexpr u32 kObject = 0x09000000, kLast = 0x09FFDFFF;  // the last object address accepted
  slot(0, 1, kObject);
  runtime.memory.store32(kObject + 544, 1);
  slot(1, 1, kLast);  // its object reaches the end of RAM
  runtime.memory.store32(kLast + 544, 1);
  end_frame();
  EXPECT_EQ(runtime.memory.load32(kObject + 0x10), 0xAABBCCDDu);
  EXPECT_EQ(runtime.memory.load32(kObject + 0x14), 0u) << "parsing stops at the entry without a colon";
  EXPECT_EQ(runtime.memory.load32(kLast + 0x20), 0x33u);
  EXPECT_EQ(runtime.memory.load8(0x09FFFFFF), 0u) << "the poke whose bytes pass the end of RAM is skipped";
  EXPECT_FALSE(runtime.stopped());
  slot(0, 0, kObject);
  // Cleared first, so a poke in the next frame would show.
  runtime.memory.store32(kObject + 0x10, 0);
  end_frame();
  EXPECT_EQ(runtime.memory.load32(kObject + 0x10), 0u) << "a slot not in use is not poked";
}

TEST_F(FrameEnd, TheObjectLogAppendsEachActiveFightersBytes) {
  test_support::TempDir dir;
  const std::string log = (dir.path() / "objects.bin").string();
  Environment env;
  env.set("TALVOK_DEV", "1").set("TALVOK_DEV_OBJ_LOG", log.c_str()).set("TALVOK_DEV_OBJ_LOG_ALL", nullptr);
  init();
  // At kB the 8192 bytes would just fit before 0x0A000000, so it is the object address check that
  // refuses it, not the range check.
  constexpr u32 kA = 0x09100000, kB = 0x09FFE000;  // kB: past the last accepted object
  slot(0, 1, kA);
  slot(1, 1, kB);
  // The last word of the object, to show that the copy reaches its end.
  runtime.memory.store32(kA + 8188, 0x01020304);
  end_frame();
  end_frame();
  stop_render_threads();
  stop_developer_steps();  // closes the log
  const std::string bytes = test_support::read_file(log);
  // Two frames with one record each, as slot 1 is refused.
  ASSERT_EQ(bytes.size(), 2u * (16 + 8192));
  // The second record starts at 16 + 8192 = 8208. Its frame number is 1, so the first frame was 0.
  const std::string header = bytes.substr(8208, 16);
  EXPECT_EQ(header, std::string("\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\x10\x09", 16)) << "frame 1, slot 0, the object";
  EXPECT_EQ(bytes.substr(16 + 8188, 4), std::string("\x04\x03\x02\x01", 4));
}

// With TALVOK_DEV_OBJ_LOG_ALL=1 every slot in use is logged, tag partners too, in slot order.
TEST_F(FrameEnd, TheWholeObjectLogTakesEverySlotInUse) {
  test_support::TempDir dir;
  const std::string log = (dir.path() / "objects.bin").string();
  Environment env;
  env.set("TALVOK_DEV", "1").set("TALVOK_DEV_OBJ_LOG", log.c_str()).set("TALVOK_DEV_OBJ_LOG_ALL", "1");
  init();
  // Slot 2 is left unused, and the objects lie 64 KiB apart so they can't overlap.
  for (u32 n = 0; n < 4; ++n) slot(n, n == 2 ? 0 : 1, 0x09100000 + 0x10000 * n);
  end_frame();
  stop_developer_steps();
  const std::string bytes = test_support::read_file(log);
  ASSERT_EQ(bytes.size(), 3u * (16 + 8192));
  // Pairs of record index and expected slot: with slot 2 skipped, the third record holds slot 3.
  // Byte 8 of a record is the low byte of its slot.
  for (const auto& [record, slot_number] : {std::pair{0, 0}, {1, 1}, {2, 3}}) {
    EXPECT_EQ(bytes[static_cast<std::size_t>(record) * (16 + 8192) + 8], slot_number) << record;
  }
}

// The developer's switch and the model viewer's refill switch each keep the gauge full.
TEST_F(FrameEnd, InfiniteSpiritKeepsTheGaugeFullInTrainingOnly) {
  for (const bool viewer_switch : {false, true}) {
    SCOPED_TRACE(viewer_switch ? "the viewer's refill" : "the developer's switch");
    Environment env;
    if (viewer_switch) {
      env.set("TALVOK_DEV", nullptr);
    } else {
      env.set("TALVOK_DEV", "1").set("TALVOK_DEV_INFINITE_SPIRIT", "1");
    }
    init();
    set_spirit_refill(viewer_switch);
    constexpr u32 kObject = 0x09200000;
    slot(0, 1, kObject);
    // Clears the training value the first pass left behind, since guest memory lives through both
    // passes.
    runtime.memory.store32(0x08A40A60, 0);
    // Sets the real gauge at 652 and the shown one at 656; the step may change the second.
    const auto spirit = [&](float now, float shown) {
      runtime.memory.store32(kObject + 652, std::bit_cast<u32>(now));
      runtime.memory.store32(kObject + 656, std::bit_cast<u32>(shown));
    };
    const auto shown = [&] { return std::bit_cast<float>(runtime.memory.load32(kObject + 656)); };
    spirit(12, 3);
    end_frame();
    EXPECT_EQ(shown(), 3) << "not a training battle";
    runtime.memory.store32(0x08A40A60, 8);
    end_frame();
    EXPECT_EQ(shown(), 12);
    spirit(17, 3);
    end_frame();
    EXPECT_EQ(shown(), 3) << "above 16";
    spirit(0, 3);
    end_frame();
    EXPECT_EQ(shown(), 3) << "not above 0";
    set_spirit_refill(false);
    spirit(12, 3);
    end_frame();
    // With the live switch off, the developer's switch still refills to 12 in its own pass, while
    // the viewer's pass stays at 3.
    EXPECT_EQ(shown(), viewer_switch ? 3 : 12) << "the viewer's switch off";
    // Both passes share one fixture, so the global state is reset by hand between them. The
    // framework calls TearDown once more at the end, so it must bear running twice.
    TearDown();
  }
}

// The steps are installed here too, but without TALVOK_DEV the poke list stays empty and the word
// keeps its 0.
TEST_F(FrameEnd, DeveloperStepsNeedTheDeveloperSwitch) {
  Environment env;
  env.set("TALVOK_DEV", nullptr).set("TALVOK_DEV_POKE", "0:10=AABBCCDD").set("TALVOK_DEV_INFINITE_SPIRIT", "1");
  init();
  constexpr u32 kObject = 0x09000000;
  slot(0, 1, kObject);
  runtime.memory.store32(kObject + 544, 1);
  end_frame();
  EXPECT_EQ(runtime.memory.load32(kObject + 0x10), 0u);
}

}  // namespace
}  // namespace talvok
