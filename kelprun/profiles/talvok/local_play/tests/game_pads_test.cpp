// The game's pads 2-4: their buffers written at the game's copy of pad 1's (five samples with
// the peek buffer's time stamps), and their records made present while players are given and
// put back byte for byte when the assignment ends.
#include "local_play_fixture.h"
#include "talvok/game_state/pad_words.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kPeek = TALVOK_GUEST_PAD_SAMPLES;
constexpr u32 kPad1Buffer = TALVOK_GUEST_PAD_SAMPLES + 80;
u32 buffer_of(u32 pad) { return kPad1Buffer + 80 * pad; }
u32 record_of(u32 pad) { return TALVOK_GUEST_PAD_AREA + 104 * pad; }

class GamePads : public testing::LocalPlayTest {
 protected:
  void SetUp() override {
    LocalPlayTest::SetUp();
    for (u32 i = 0; i < 5; ++i) poke(kPeek + 16 * i, 1000 + i);
    xinput.connect(1, {kY});
    xinput.connect(2, {kX});
    // The game's records 2-4 as it leaves them: not there, each with its own bytes.
    for (u32 pad = 1; pad <= 3; ++pad) {
      for (u32 at = 0; at < 104; at += 4) poke(record_of(pad) + at, 0x01010101u * (pad * 16 + at));
      memory().store16(record_of(pad) + 2, 0xFFFF);
    }
  }
  void pad_copy() { call(TALVOK_GUEST_SDK_MEMCPY, kPad1Buffer, kPeek); }
};

TEST_F(GamePads, BuffersOfHeldRecordsGetTheirDevicesFiveSamples) {
  set_players_from_screen({4, 1, -1, 2});
  end_frame();  // the records are taken
  pad_copy();
  const struct {
    u32 pad;
    u32 buttons;
  } expected[] = {{1, kPspTriangle}, {2, 0}, {3, kPspSquare}};
  for (const auto& e : expected) {
    for (u32 i = 0; i < 5; ++i) {
      const u32 sample = buffer_of(e.pad) + 16 * i;
      EXPECT_EQ(peek(sample), 1000 + i);
      EXPECT_EQ(peek(sample + 4), e.buttons) << e.pad;
      EXPECT_EQ(peek(sample + 8), 0x80808080u);
      EXPECT_EQ(peek(sample + 12), 0u);
    }
  }
  EXPECT_EQ(local_players().samples_by_port, (std::array<kelprun::u64, 4>{0, 1, 1, 1}));
  // Other copies are not the pad copy.
  call(TALVOK_GUEST_SDK_MEMCPY, kPad1Buffer + 4, kPeek);
  EXPECT_EQ(local_players().samples_by_port[1], 1u);
}

TEST_F(GamePads, RecordsOfTheGivenFightersAreMadePresentAndPutBackByteForByte) {
  std::array<PadRecordBytes, 3> before;
  for (u32 pad = 1; pad <= 3; ++pad) before[pad - 1] = *pad_record(memory(), pad);
  testing::CapturedStdout out;
  set_players_from_screen({4, -1, 0, -1});  // fighters 1 and 3
  end_frame();
  EXPECT_EQ(static_cast<kelprun::i16>(memory().load16(record_of(1) + 2)), 0);
  EXPECT_EQ(static_cast<kelprun::i16>(memory().load16(record_of(2) + 2)), 0);
  EXPECT_EQ(static_cast<kelprun::i16>(memory().load16(record_of(3) + 2)), -1);
  EXPECT_EQ(local_players().records_taken, (std::array<bool, 3>{true, true, false}));
  // The game writes into a held record meanwhile; it comes back as it was taken.
  poke(record_of(1) + 16, 0x2000);
  poke(TALVOK_GUEST_BATTLE_MODE_WORD, 6);
  end_frame();
  poke(TALVOK_GUEST_BATTLE_MODE_WORD, 2);
  end_frame();
  for (u32 pad = 1; pad <= 3; ++pad) EXPECT_EQ(*pad_record(memory(), pad), before[pad - 1]) << pad;
  EXPECT_EQ(out.take(),
            "[local] players: 1 keyboard, 2 CPU, 3 pad 1, 4 CPU\n"
            "[local] mode 6\n"
            "[local] mode 2\n"
            "[local] out of versus: the players are let go\n"
            "[local] controller record 1 put back (not there)\n"
            "[local] controller record 2 put back (not there)\n");
  EXPECT_FALSE(local_players().active);
}

TEST_F(GamePads, OnlineBuffersWaitForTheTickStreamAndTheRoyaleHoldsAllThreeRecords) {
  kelprun::i64 tick = -1;
  bool royale = true;
  input_hooks().replay_current_tick = [&] { return tick; };
  local_play_hooks().online_royale_active = [&] { return royale; };
  set_local_players(0x6, 0x9, 2);  // fighters 2 and 3 on pad 3
  end_frame();
  EXPECT_EQ(local_players().records_taken, (std::array<bool, 3>{true, true, true}));
  pad_copy();
  EXPECT_EQ(peek(buffer_of(1) + 4), 0u);  // no tick stream: nothing written
  EXPECT_EQ(local_players().samples_by_port[1], 0u);
  tick = 7;
  pad_copy();
  EXPECT_EQ(peek(buffer_of(1) + 4), kPspSquare);
  EXPECT_EQ(peek(buffer_of(2) + 4), kPspSquare);
  EXPECT_EQ(peek(buffer_of(3) + 4), 0u);  // fighter 4 is held, without a device
  EXPECT_EQ(local_players().samples_by_port, (std::array<kelprun::u64, 4>{0, 1, 1, 1}));
  // The royale ends: the records go back; an online versus holds none.
  royale = false;
  testing::CapturedStdout out;
  end_frame();
  EXPECT_EQ(local_players().records_taken, (std::array<bool, 3>{false, false, false}));
  out.take();
}

}  // namespace
}  // namespace talvok
