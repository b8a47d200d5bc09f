// The zqv sequence player recompiled, over lists the sound writer assembles: typed values and
// register arithmetic, jumps, loops and their limits, the per-step event guard, child units,
// markers at their times, and MIDI running status, mono, controllers, tempo and meta events.
#include <cstring>
#include <set>

#include "talvok/sound_writer/sequence_writer.h"
#include "zqv_res_fixture.h"

namespace zqv_test {
namespace {

using kelprun::i16;
using kelprun::u8;
using sw::sesq_global;
using sw::sesq_number;
using sw::SesqList;
using sw::SesqValue;

SesqValue N(i32 v) { return sesq_number(v); }
SesqValue G(u32 n) { return sw::sesq_target(true, n); }

class ZqvSeqTest : public ZqvResTest {
 protected:
  // Opens a bank whose set 0 holds the lists (division 1000: a tick is 1 ms for SESQ).
  i32 bank(const std::vector<std::vector<u8>>& lists, i16 format = 0, i16 division = 1000) {
    sw::ZqvdImage image;
    sw::ZqvdSequenceSet set;
    for (const auto& events : lists) {
      sw::ZqvdSequence sequence;
      sequence.format = format;
      sequence.division = division;
      sequence.events = events;
      set.sequences.push_back(sequence);
    }
    image.sequence_sets = {set};
    sw::ZqvdWave wave;
    wave.end = 100000;
    wave.data_size = 64;
    image.waves = {wave};
    sw::ZqvdRegion region;
    image.region_sets = {{region}};
    image.body.assign(256, 0);
    const i32 id = open(image, banks_++);
    op(symbols::sym_zqvResSetBank, {u32(id), 0, u32(id)});
    return id;
  }
  i32 play(i32 resource, i32 number) { return op(symbols::sym_zqvSndPlaySeq, {u32(resource), 0, u32(number), 0}); }
  void update(int times = 1) {
    const float step = 1.0f / 60.0f;
    u32 bits;
    std::memcpy(&bits, &step, 4);
    for (int n = 0; n < times; ++n) g.call(symbols::sym_zqv_snd_update, {bits});
  }
  i32 global(u32 n) { return op(symbols::sym_zqvSndGetGlobalReg, {n}); }
  u32 state(i32 id) { return g.call(symbols::sym_zqvSndGetState, {u32(id)}); }
  i32 unit(i32 sound, int which) { return op(symbols::sym_zqv_seq_unit_field, {u32(sound), u32(which)}); }
  bool printed(const std::string& text) { return g.print_log().find(text) != std::string::npos; }
  // Plays one list and updates once; the value it left in global register 0.
  i32 run(const SesqList& list, int updates = 1) {
    op(symbols::sym_zqvSndSetGlobalReg, {0, 0});
    const i32 sound = play(bank({list.bytes()}), 0);
    EXPECT_GE(sound, 0);
    update(updates);
    return global(0);
  }
  int banks_ = 0;
};

TEST_F(ZqvSeqTest, RegisterArithmeticAndTypedValues) {
  op(symbols::sym_zqvSndSetGlobalReg, {5, 42});
  struct Case {
    u8 command;
    SesqValue a, b;
    i32 expected;
  };
  const Case cases[] = {
      {0xe0, N(7), N(3), 7},   {0xe1, N(7), N(3), 10},  {0xe2, N(7), N(3), 4},     {0xe3, N(7), N(-3), -21},
      {0xe4, N(7), N(3), 2},   {0xe5, N(7), N(3), 1},   {0xe6, N(6), N(3), 2},     {0xe7, N(6), N(3), 7},
      {0xe8, N(6), N(3), 5},   {0xe4, N(7), N(0), 7},   {0xe5, N(7), N(0), 0},     {0xe0, {0x02, 0x12, 0x34}, N(0), 1234},
      {0xe0, {0x11, 0x05}, N(0), -5}, {0xe1, sw::sesq_register(5), sesq_global(5), 84},
  };
  for (const Case& c : cases) {
    SesqList list;
    list.command(c.command, {G(0), c.a, c.b}).command(0xff);
    EXPECT_EQ(run(list), c.expected) << std::hex << int(c.command);
  }
  // The sound's own registers are 32-39 of the register operand.
  SesqList own;
  own.command(0xe0, {sw::sesq_target(false, 35), N(9)}).command(0xe0, {G(0), sw::sesq_register(35)}).command(0xff);
  EXPECT_EQ(run(own), 9);
  SesqList too_far;
  too_far.command(0xe0, {G(32), N(1)}).command(0xff);
  run(too_far);
  EXPECT_TRUE(printed("out of range reg (32)"));
}

TEST_F(ZqvSeqTest, RandomAndWeightedValuesPickOnlyWhatTheyMay) {
  std::set<i32> randoms, weighted, even;
  for (int n = 0; n < 40; ++n) {
    SesqList list;
    list.command(0xe0, {G(0), sw::sesq_random(N(7), N(3), N(2))})
        .command(0xe0, {G(1), sw::sesq_weighted({{N(10), N(0)}, {N(20), N(-5)}, {N(30), N(0)}})})
        .command(0xe0, {G(2), sw::sesq_weighted({{N(1), N(0)}, {N(2), N(0)}})})
        .command(0xff);
    randoms.insert(run(list));
    weighted.insert(global(1));
    even.insert(global(2));
  }
  EXPECT_EQ(randoms, (std::set<i32>{3, 5, 7}));
  EXPECT_EQ(weighted, (std::set<i32>{20}));     // weight 0 is never picked; -5 counts as 5
  EXPECT_EQ(even, (std::set<i32>{1, 2}));       // all weights 0: each alike
}

TEST_F(ZqvSeqTest, TypedValuesNestNoDeeperThanEight) {
  SesqList list;
  list.command(0xe0, {G(0)});
  for (int n = 0; n < 12; ++n) list.raw({0x20});  // a random whose bounds are randoms, twelve deep
  list.command(0xff);
  run(list);
  EXPECT_TRUE(printed("unknown data type (20)"));
}

TEST_F(ZqvSeqTest, JumpsEndComeBackMoveOrAreRefused) {
  SesqList ends;
  ends.command(0xe0, {G(0), N(1)}).command(0xf2, {N(-1)}).command(0xe0, {G(0), N(2)}).command(0xff);
  EXPECT_EQ(run(ends, 2), 1);
  SesqList waits;
  waits.command(0xe1, {G(0), sesq_global(0), N(1)}).command(0xf2, {N(-2)});
  const i32 bank_id = bank({waits.bytes()});
  op(symbols::sym_zqvSndSetGlobalReg, {0, 0});
  const i32 sound = play(bank_id, 0);
  update(5);
  EXPECT_EQ(global(0), 1);  // the jump is read again each tick, the add before it never
  EXPECT_NE(state(sound), 0u);
  SesqList refused;
  refused.command(0xf2, {N(99)}).command(0xe0, {G(0), N(3)}).command(0xff);
  EXPECT_EQ(run(refused), 0);  // stops for this tick
  EXPECT_TRUE(printed("out of range jump (99)"));
  update();
  EXPECT_EQ(global(0), 3);
  struct Conditional {
    u8 command;
    i32 a, b;
    bool taken;
  };
  const Conditional conditionals[] = {{0xf5, 2, 2, true}, {0xf5, 2, 3, false}, {0xf6, 2, 3, true}, {0xf6, 3, 3, false},
                                      {0xf7, 2, 3, true}, {0xf7, 3, 3, false}, {0xf8, 3, 3, true}, {0xf8, 4, 3, false}};
  for (const Conditional& c : conditionals) {
    SesqList full;
    // taken: jump to the "set 1" command past the "set 2" one
    full.command(c.command, {N(c.a), N(c.b), N(13)}).command(0xe0, {G(0), N(2)}).command(0xff);
    ASSERT_EQ(full.here(), 13u);
    full.command(0xe0, {G(0), N(1)}).command(0xff);
    EXPECT_EQ(run(full), c.taken ? 1 : 2) << std::hex << int(c.command) << " " << c.a << " " << c.b;
  }
}

TEST_F(ZqvSeqTest, LoopsRepeatTheirBodyAndKeepTheirLimits) {
  SesqList twice;
  twice.command(0xf3, {N(2)}).command(0xe1, {G(0), sesq_global(0), N(1)}).command(0xf4).command(0xff);
  EXPECT_EQ(run(twice), 3);  // count 2: the body three times
  // Count 0 repeats until 0xfa switches the loop off: at 5 the body turns its own loop off.
  SesqList endless;
  endless.command(0xf3, {N(0)}).command(0xe1, {G(0), sesq_global(0), N(1)});
  const u32 at = endless.here();
  constexpr u32 kJumpBytes = 7, kLoopOffBytes = 5;  // f6 31 00 01 05 01 nn, fa 01 00 01 00
  endless.command(0xf6, {sesq_global(0), N(5), N(static_cast<i32>(at + kJumpBytes + kLoopOffBytes))});
  ASSERT_EQ(endless.here(), at + kJumpBytes);
  endless.command(0xfa, {N(0), N(0)}).command(0xf4).command(0xff);
  ASSERT_EQ(endless.here(), at + kJumpBytes + kLoopOffBytes + 2);
  EXPECT_EQ(run(endless), 5);
  SesqList deep;
  for (int n = 0; n < 5; ++n) deep.command(0xf3, {N(1)});
  deep.command(0xff);
  run(deep);
  EXPECT_TRUE(printed("loop overflow"));
  SesqList under;
  under.command(0xf4).command(0xe0, {G(0), N(4)}).command(0xff);
  EXPECT_EQ(run(under), 4);  // reported, then on
  EXPECT_TRUE(printed("loop underflow"));
}

TEST_F(ZqvSeqTest, AListThatNeverWaitsEndsAfterTheGuard) {
  SesqList spin;
  spin.command(0xe1, {G(0), sesq_global(0), N(1)}).command(0xf2, {N(0)});
  const i32 sound = play(bank({spin.bytes()}), 0);
  op(symbols::sym_zqvSndSetGlobalReg, {0, 0});
  update();
  EXPECT_TRUE(printed("infinity loop !!!"));
  EXPECT_EQ(global(0), 8192);  // two events a round
  update();
  EXPECT_EQ(state(sound), 0u);
  EXPECT_EQ(op(symbols::sym_zqvSeqGetFreeUnitCount, {}), 32);
  EXPECT_EQ(op(symbols::sym_zqvPortGetFreeSlotCount, {}), 32);
}

TEST_F(ZqvSeqTest, MarkersPostTheirValuesWhenTheirWaitHasPassed) {
  SesqList list;
  list.command(0xf1, {N(50)}).command(0xf9, {N(7)}).command(0xf1, {N(30)}).command(0xf9, {N(8)}).command(0xff);
  const i32 sound = play(bank({list.bytes()}), 0);
  g.call(symbols::sym_zqv_snd_use_test_callback, {u32(sound)});
  g.set_var(symbols::sym_zqv_cb_calls, 0);
  const i32 step = static_cast<i32>((1.0f / 60.0f) * 1000000.0f);
  // Waits add up from the list's start, so an event runs at the first update whose start
  // lies at or past its time.
  auto due = [&](i32 time_us) { return 1 + (time_us + step - 1) / step; };
  std::vector<int> seen;
  for (int n = 1; n <= 8; ++n) {
    const i32 before = static_cast<i32>(g.var(symbols::sym_zqv_cb_calls));
    update();
    if (static_cast<i32>(g.var(symbols::sym_zqv_cb_calls)) > before) seen.push_back(n);
  }
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], due(50000));
  EXPECT_EQ(seen[1], due(80000));
  ASSERT_NE(seen[0], seen[1]);
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_cb_value)), 8);
  EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_cb_sound)), sound);
}

TEST_F(ZqvSeqTest, AChildUnitRunsBesideItsParent) {
  SesqList parent, child;
  parent.command(0xb0, {N(1), N(0), N(1), N(0)}).command(0xb3, {N(1)}).command(0xe1, {G(2), sesq_global(1), N(1)}).command(0xff);
  child.command(0xf1, {N(40)}).command(0xe0, {G(1), N(7)}).command(0xff);
  const i32 sound = play(bank({parent.bytes(), child.bytes()}), 0);
  update();
  EXPECT_EQ(op(symbols::sym_zqvSeqGetFreeUnitCount, {}), 30);  // the parent and its child
  update(5);  // the child starts its first step at the next update, waits 40 ms and ends
  EXPECT_EQ(global(1), 7);
  EXPECT_EQ(global(2), 8);  // the parent went on once the child had gone
  update();
  EXPECT_EQ(state(sound), 0u);
  EXPECT_EQ(op(symbols::sym_zqvSeqGetFreeUnitCount, {}), 32);
}

TEST_F(ZqvSeqTest, MidiNotesControllersTempoAndMeta) {
  sw::MidiList list;
  std::vector<u8> long_meta = {0xff, 0x01};
  const std::vector<u8> size = sw::midi_length(300);
  long_meta.insert(long_meta.end(), size.begin(), size.end());
  long_meta.insert(long_meta.end(), 300, 0x90);  // note-on bytes that must not be read as events
  list.event(0, {0xff, 0x51, 0x03, 0x07, 0xa1, 0x20})  // 500000 us a quarter note
      .event(0, {0x90, 60, 100})
      .event(0, {62, 100});  // running status
  std::vector<u8> bytes = list.bytes();
  bytes.push_back(0);  // delta
  bytes.insert(bytes.end(), long_meta.begin(), long_meta.end());
  sw::MidiList rest;
  rest.event(0, {0x91, 64, 90}).event(10000, {0xb0, 120, 0}).event(0, {0xff, 0x2f, 0x00});
  bytes.insert(bytes.end(), rest.bytes().begin(), rest.bytes().end());
  const i32 sound = play(bank({bytes}, 1, 480), 0);
  update();
  const i32 port = unit(sound, 0);
  ASSERT_GE(port, 0);
  u32 bits = static_cast<u32>(unit(sound, 1));
  float tick;
  std::memcpy(&tick, &bits, 4);
  EXPECT_NEAR(tick, 1041.67f, 0.01f);
  EXPECT_EQ(op(symbols::sym_zqvPortHasKey, {u32(port), 60}), 3);
  EXPECT_EQ(op(symbols::sym_zqvPortHasKey, {u32(port), 62}), 3);
  EXPECT_EQ(op(symbols::sym_zqvPortHasKey, {u32(port), 1 << 24 | 64}), 3);  // after the long meta event
  update(700);  // 10000 ticks later: controller 120 stops channel 0's units
  EXPECT_EQ(op(symbols::sym_zqvPortHasKey, {u32(port), 60}), 0);
  EXPECT_EQ(op(symbols::sym_zqvPortHasKey, {u32(port), 1 << 24 | 64}), 3);
  EXPECT_EQ(unit(sound, 3), 1);  // the end of the track
  EXPECT_FALSE(printed("unknown MIDI message"));
}

TEST_F(ZqvSeqTest, MonoChannelsAndStrayDataBytes) {
  sw::MidiList mono;
  mono.event(0, {0xb2, 126, 0}).event(0, {0x92, 60, 100}).event(0, {0x92, 61, 100}).event(1000, {0xff, 0x2f, 0});
  const i32 sound = play(bank({mono.bytes()}, 1, 480), 0);
  update();
  const i32 port = unit(sound, 0);
  EXPECT_EQ(op(symbols::sym_zqvPortHasKey, {u32(port), 2 << 24 | 60}), 0);  // freed by the next note
  EXPECT_EQ(op(symbols::sym_zqvPortHasKey, {u32(port), 2 << 24 | 61}), 3);
  std::vector<u8> stray = {0x00, 0x40, 0x40};
  const i32 second = play(bank({stray}, 1, 480), 0);
  update();
  EXPECT_TRUE(printed("unknown MIDI message 40"));
  update();
  EXPECT_EQ(state(second), 0u);  // a memory unit ends there
}

}  // namespace
}  // namespace zqv_test
