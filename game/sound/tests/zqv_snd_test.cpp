// The zqv sound layer recompiled over opened resources: play requests and their checks,
// categories, ranges and limits, levels and their clamps, pans, fades and stop fades, ends
// and locks, selections, registers, marker walks and times.
#include <cstring>

#include "zqv_pan_model.h"
#include "zqv_res_fixture.h"

namespace zqv_test {
namespace {

// The calls take their arguments as 32-bit words, so a float travels as its bits: 1.0 becomes
// 0x3F800000. Copying the bytes avoids a conversion to the integer 1.
u32 fb(float value) {
  u32 bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// The reverse of fb, for calls that return a float's bits in an integer.
float bf(u32 bits) {
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// The numbers are passed to zqv_snd_field as they stand, so the order here must match the order
// that function uses.
enum Field { kVolumeLeft, kVolumeRight, kTuning, kFadeLevel, kCategory, kPlayFlags, kHandle, kStopFadeStage, kGroup };

// Every test starts with one open bank of three waves, one region and four names, and with an
// empty log. Tests that mustn't meet a name limit use wave 2, whose name has no attributes.
class ZqvSndTest : public ZqvResTest {
 protected:
  void SetUp() override {
    // The base class has to be set up first, because open and the calls below work on what it
    // prepares.
    ZqvResTest::SetUp();
    sw::ZqvdImage image;
    sw::ZqvdWave wave;
    wave.end = 1000;
    wave.data_size = 64;
    wave.name = "se_a";
    sw::ZqvdWave slow = wave;
    slow.name = "se_b";
    slow.rate = 22050;
    sw::ZqvdWave silent = wave;
    silent.name = "rateless";
    silent.rate = 0;
    image.waves = {wave, slow, silent};
    sw::ZqvdRegion region;
    region.name = "note";
    image.region_sets = {{region}};
    // The tests show what the attributes do: 6 is the limit on sounds at once, 5 the category and
    // 7 the group. So se_a may sound twice, and se_b once within group 130. Code 3 names a wave by
    // its number, and code 6 marks a configuration entry that can't be played.
    image.names = {
        {"se_a", sw::name_code(3, 0), sw::attrs({sw::attr_number(6, 2)})},
        {"se_b", sw::name_code(3, 1), sw::attrs({sw::attr_number(5, 7), sw::attr_number(7, 130), sw::attr_number(6, 1)})},
        {"rateless", sw::name_code(3, 2), {}},
        {"setup", sw::name_code(6, 0), {}},
    };
    image.conf_texts = {"master-volume,100"};
    image.body.assign(256, 0);
    resource = open(image);
    ASSERT_GE(resource, 0);
    // Messages from opening the bank are dropped, so the tests search only what they caused.
    g.clear_print();
  }
  void update(float seconds = 1.0f / 60.0f) { g.call(symbols::sym_zqv_snd_update, {fb(seconds)}); }
  i32 field(i32 id, Field which) { return op(symbols::sym_zqv_snd_field, {u32(id), u32(which)}); }
  // The value is 16 bits wide and signed. Without the cast a negative volume would read as a large
  // positive number.
  i32 param(i32 id, int n) { return static_cast<kelprun::i16>(op(symbols::sym_zqv_snd_param, {u32(id), 0, u32(n)})); }
  // In the flags, bit 0 locks the sound and the bits from 16 up hold the category plus one, so 0
  // there leaves the category to the resource or the name.
  i32 wave(i32 n, u32 flags = 0) { return op(symbols::sym_zqvSndPlayWave, {u32(resource), u32(n), flags}); }
  i32 free_slots() { return op(symbols::sym_zqvSndGetFreeSlotCount, {}); }
  u32 state(i32 id) { return g.call(symbols::sym_zqvSndGetState, {u32(id)}); }
  i32 refs() { return op(symbols::sym_zqvResGetRefCount, {u32(resource)}); }
  bool printed(const std::string& text) { return g.print_log().find(text) != std::string::npos; }
  i32 resource = -1;
};

// The play request takes a slot and a hold on the resource at once, but the port and its unit only
// at the next update. A stop returns all four without waiting for an update.
TEST_F(ZqvSndTest, AWaveTakesAPortAtTheUpdateAndAStopGivesEverythingBack) {
  const i32 id = wave(0);
  ASSERT_EQ(id, 0);
  EXPECT_EQ(free_slots(), 31);
  EXPECT_EQ(refs(), 1);
  EXPECT_EQ(field(id, kHandle), -1);  // the back end starts at the update
  update();
  EXPECT_GE(field(id, kHandle), 0);
  EXPECT_EQ(op(symbols::sym_zqvPortGetFreeSlotCount, {}), 31);
  EXPECT_EQ(op(symbols::sym_zqvPortGetFreeUnitCount, {}), 63);
  EXPECT_EQ(state(id) & 0x11u, 1u);  // in use, not ended
  g.call(symbols::sym_zqvSndStop, {u32(id), 0});
  EXPECT_EQ(state(id), 0u);
  EXPECT_EQ(free_slots(), 32);
  EXPECT_EQ(refs(), 0);
  EXPECT_EQ(op(symbols::sym_zqvPortGetFreeSlotCount, {}), 32);
  EXPECT_EQ(op(symbols::sym_zqvPortGetFreeUnitCount, {}), 64);
  EXPECT_EQ(wave(0), 1);  // the free list hands slots out from its front, takes them back at its end
}

// The results tell the reasons apart: -2 for a missing record or resource and -4 for a bad stream
// channel. Other tests here meet -3 for a name limit and -1 for a full slot range.
TEST_F(ZqvSndTest, PlayChecksRefuseMissingRecordsAndKeepNothing) {
  struct Case {
    u32 function;
    std::vector<u32> args;
    i32 result;
    std::string message;
  };
  const u32 r = u32(resource);
  const std::string res = std::to_string(resource);
  const Case cases[] = {
      {symbols::sym_zqvSndPlayWave, {r, 9, 0}, -2, "unknown wave (" + res + ",9)"},
      {symbols::sym_zqvSndPlayNote, {r, 5, 60, 0}, -2, "unknown note (" + res + ",5,60)"},
      {symbols::sym_zqvSndPlaySeq, {r, 0, 0, 0}, -2, "unknown sequence (" + res + ",0,0)"},
      {symbols::sym_zqvSndPlayWave, {7, 0, 0}, -2, "unknown res (7)"},
      {symbols::sym_zqvSndPlayWaveStream, {3, 17, 44100, 0}, -4, "out of range stream channel (17)"},
      {symbols::sym_zqvSndPlayName, {r, g.text("nothing"), 0}, -2, "unknown name (nothing)"},
      {symbols::sym_zqvSndPlayName, {r, g.text("setup"), 0}, -2, ""},  // a configuration entry
  };
  for (const Case& c : cases) {
    // Clearing the log for each row makes sure that a message comes from its own request and not
    // from an earlier one.
    g.clear_print();
    const u32* a = c.args.data();
    // The arguments are spelled out in a braced list, so the row's length picks the form. Each row
    // has three or four.
    const i32 got = c.args.size() == 3 ? op(c.function, {a[0], a[1], a[2]}) : op(c.function, {a[0], a[1], a[2], a[3]});
    EXPECT_EQ(got, c.result) << c.message;
    if (!c.message.empty()) {
      EXPECT_TRUE(printed(c.message)) << g.print_log();
    }
  }
  EXPECT_EQ(free_slots(), 32);
  EXPECT_EQ(refs(), 0);
  // The sound gets slot 0, so the refused requests didn't move the free list either.
  EXPECT_EQ(op(symbols::sym_zqvSndPlayName, {u32(resource), g.text("se_b"), 0}), 0);
  // With -1 in place of a resource id the name is still found, in the one bank that is open.
  EXPECT_EQ(op(symbols::sym_zqvSndPlayName, {u32(-1), g.text("se_a"), 0}), 1);
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvSndGetName, {1})), "se_a");
}

TEST_F(ZqvSndTest, TheCategoryComesFromTheFlagsTheResourceOrTheName) {
  // The flags hold the category plus one: 41 stands for 40, which is lowered to 31, and 3 stands
  // for 2.
  EXPECT_EQ(field(wave(0, 41u << 16), kCategory), 31);  // 40 is above the last category
  EXPECT_EQ(field(wave(0, 3u << 16), kCategory), 2);
  const i32 named = wave(1);
  EXPECT_EQ(field(named, kCategory), 7);  // the name's attribute
  EXPECT_EQ(field(named, kGroup), 130);
  EXPECT_EQ(field(wave(2), kCategory), 0);
  op(symbols::sym_zqvResSetCategory, {u32(resource), 5});
  EXPECT_EQ(field(wave(2), kCategory), 5);  // the resource's before the name's
}

// Flag value 4 selects category 3, whose sounds may use slots 4 to 7. The fifth request fails
// although 28 slots are still free.
TEST_F(ZqvSndTest, ACategoryRangeBoundsItsSlots) {
  ASSERT_EQ(op(symbols::sym_zqvSndSetCategoryRange, {3, 4, 7}), 1);
  EXPECT_EQ(op(symbols::sym_zqvSndGetCategoryRangeLo, {3}), 4);
  EXPECT_EQ(op(symbols::sym_zqvSndGetCategoryRangeHi, {3}), 7);
  for (i32 n = 4; n <= 7; ++n) EXPECT_EQ(wave(2, 4u << 16), n);
  EXPECT_EQ(wave(2, 4u << 16), -1);
  EXPECT_TRUE(printed("empty sound slot (" + std::to_string(resource) + ",2,0)"));
  EXPECT_EQ(wave(2), 0);  // other categories take the whole table
  // Four sounds in the range and one outside make five holds, so the refused request left none
  // behind.
  EXPECT_EQ(refs(), 5);
  // One row for each rule: a category past 31, a low end above the high end, a negative low end,
  // and a high end past slot 31.
  const std::vector<std::vector<u32>> refused = {{32, 0, 1}, {3, 5, 4}, {3, u32(-1), 2}, {3, 0, 32}};
  for (const auto& r : refused) EXPECT_EQ(op(symbols::sym_zqvSndSetCategoryRange, {r[0], r[1], r[2]}), 0);
  EXPECT_TRUE(printed("invalid category sound range (3, 5, 4)"));
  EXPECT_EQ(op(symbols::sym_zqvSndGetCategoryRangeLo, {32}), -1);
}

TEST_F(ZqvSndTest, ANameLimitRefusesRequestsPastIt) {
  EXPECT_GE(wave(0), 0);
  EXPECT_GE(wave(0), 0);
  // The limit is checked before anything is kept: the count of holds stays at 2.
  EXPECT_EQ(wave(0), -3);  // limit 2 of the same wave
  EXPECT_EQ(refs(), 2);
  EXPECT_GE(wave(1), 0);
  EXPECT_EQ(wave(1), -3);  // group 130: every sound of the group counts
  // Slot 0 is the first se_a. Stopping it brings the count below 2, and the same request then
  // succeeds.
  g.call(symbols::sym_zqvSndStop, {0, 0});
  EXPECT_GE(wave(0), 0);
}

// A level of 4096 stands for 1. Each product is shifted back by 12 before the next one, so the
// order matters for rounding. In the second row the left side is 2048 * 4096 >> 12 = 2048, then
// 2048 * 3000 >> 12 = 1500.
TEST_F(ZqvSndTest, LevelsMultiplyVolumeMasterCategoryFadeAndTuning) {
  struct Case {
    i32 volume_left, volume_right, master_left, master_right, category_left, fade_level;
  };
  const Case cases[] = {
      {4096, 4096, 4096, 4096, 4096, 128}, {2048, 1024, 4096, 2048, 3000, 128},
      {4096, 4096, 1000, 4096, 4096, 64},  {-2048, 4096, 4096, 4096, 4096, -32},
  };
  for (const Case& c : cases) {
    const i32 id = wave(2, 2u << 16);  // category 1
    op(symbols::sym_zqvSndSetVolume, {u32(id), u32(c.volume_left), u32(c.volume_right)});
    g.call(symbols::sym_zqvSndSetMasterVolume, {u32(c.master_left), u32(c.master_right)});
    op(symbols::sym_zqvSndSetCategoryVolume, {1, u32(c.category_left), 4096});
    // A fade that takes no time sets its level at once, so the parameters can be read without an
    // update.
    op(symbols::sym_zqv_snd_do_fade, {u32(id), u32(c.fade_level), fb(0.0f)});
    // Fade levels count in 1/128, and 32 brings them to 1/4096: 64 becomes 2048. Multiplying by
    // 128 and shifting by 7 leaves that as it is. A fade of -32 becomes -1024, and with a volume
    // of -2048 the two signs cancel to 512.
    const i32 g12 = c.fade_level * 32 * 128 >> 7;
    EXPECT_EQ(param(id, 2), ((c.volume_left * c.master_left >> 12) * c.category_left >> 12) * g12 >> 12);
    EXPECT_EQ(param(id, 3), ((c.volume_right * c.master_right >> 12) * 4096 >> 12) * g12 >> 12);
    g.call(symbols::sym_zqvSndStop, {u32(id), 0});
  }
  EXPECT_EQ(op(symbols::sym_zqvSndSetCategoryVolume, {32, 1, 1}), 0);
  EXPECT_TRUE(printed("out of category range (32)"));
}

// The three setters store the same scale, limited to -4096 to 4096. Levels of 1/128 turn -200 into
// -128 and so -4096. Floats turn -0.5 into -2048.
TEST_F(ZqvSndTest, EachUnitOfLevelIsClamped) {
  const i32 id = wave(2);
  op(symbols::sym_zqvSndSetVolume, {u32(id), 5000, u32(-5000)});
  EXPECT_EQ(field(id, kVolumeLeft), 4096);
  EXPECT_EQ(field(id, kVolumeRight), -4096);
  op(symbols::sym_zqvSndSetVolumeLevel, {u32(id), u32(-200), 64});
  EXPECT_EQ(field(id, kVolumeLeft), -4096);
  EXPECT_EQ(field(id, kVolumeRight), 2048);
  op(symbols::sym_zqv_snd_set_volume_1f, {u32(id), fb(2.0f), fb(-0.5f)});
  EXPECT_EQ(field(id, kVolumeLeft), 4096);
  EXPECT_EQ(field(id, kVolumeRight), -2048);
  // The pitch has a wider limit: 9.0 ends at 16384, which is 4 times 4096.
  op(symbols::sym_zqv_snd_set_pitch, {u32(id), fb(9.0f)});
  EXPECT_EQ(param(id, 9), 16384);
  // An unknown id prints a message, and the call returns 4096 rather than a negative code.
  EXPECT_EQ(op(symbols::sym_zqvSndSetVolume, {20, 1, 1}), 4096);  // a free slot
  EXPECT_TRUE(printed("zqvSndSetVolume unknown ID (20)"));
}

// Each pan has two angles, 4096 apart on a circle of 8192, and the one nearer to the current angle
// is taken. From 0, a pan of 0.75 could be 3072 or 7168, and 7168 is only 1024 away. From 3072, a
// pan of 1.5 takes 2048 over 6144. Where both are equally far, as in the two middle steps, the
// lower one results. The rows depend on their order.
TEST_F(ZqvSndTest, APanTakesTheNearerOfItsTwoAngles) {
  const i32 id = wave(2);
  const std::pair<float, i32> steps[] = {{0.75f, 7168}, {0.25f, 1024}, {-0.25f, 3072}, {1.5f, 2048}};
  for (const auto& [pan, expected] : steps) {
    op(symbols::sym_zqv_snd_set_pan, {u32(id), fb(pan)});
    EXPECT_EQ(param(id, 5), expected) << pan;
  }
}

TEST_F(ZqvSndTest, FadesMovePerTickAndWaitWhilePausedButAStopFadeRuns) {
  const i32 id = wave(2);
  EXPECT_FLOAT_EQ(bf(g.call(symbols::sym_zqv_snd_fade_pos, {u32(id)})), 1.0f);  // no fade
  // The fade runs from 4096 to 0 in one second, so a quarter second leaves 3072 and a position of
  // 0.25.
  op(symbols::sym_zqv_snd_do_fade, {u32(id), 0, fb(1.0f)});
  update(0.25f);
  EXPECT_EQ(field(id, kFadeLevel), 3072);
  EXPECT_FLOAT_EQ(bf(g.call(symbols::sym_zqv_snd_fade_pos, {u32(id)})), 0.25f);
  EXPECT_EQ(param(id, 2), 3072);
  g.call(symbols::sym_zqvSndPause, {u32(id), 1});
  EXPECT_NE(state(id) & 4u, 0u);
  update(0.25f);
  EXPECT_EQ(field(id, kFadeLevel), 3072);  // paused
  // The stop fade starts from the level reached, 3072, and runs although the sound is paused: half
  // of its time leaves 1536.
  g.call(symbols::sym_zqv_snd_stop_fade, {u32(id), fb(0.5f)});
  EXPECT_EQ(state(id), 0u);  // a sound fading out to stop is no longer looked up
  // The field reads still work here although the state call no longer finds the sound, so the fade
  // can be followed to its end.
  update(0.25f);
  EXPECT_EQ(field(id, kFadeLevel), 1536);
  update(0.25f);
  EXPECT_EQ(field(id, kFadeLevel), 0);
  EXPECT_EQ(field(id, kStopFadeStage), 2);
  // Reaching 0 doesn't free the slot yet. Stage 2 marks the fade as finished, and the next update
  // stops the sound and lets the resource go.
  EXPECT_EQ(free_slots(), 31);
  update(0.25f);
  EXPECT_EQ(free_slots(), 32);
  EXPECT_EQ(refs(), 0);
}

TEST_F(ZqvSndTest, AStopFadeOfNoTimeStopsAtOnce) {
  const i32 id = wave(2);
  // The update gives the sound a port first, so the check below shows that an immediate stop
  // returns the port as well as the slot.
  update();
  g.call(symbols::sym_zqv_snd_stop_fade, {u32(id), fb(0.0f)});
  EXPECT_EQ(free_slots(), 32);
  EXPECT_EQ(op(symbols::sym_zqvPortGetFreeSlotCount, {}), 32);
}

// Both sounds are told that their port has finished. The plain one is gone after the next update,
// while the locked one keeps its slot and stays readable until its lock is cancelled.
TEST_F(ZqvSndTest, ASoundThatEndsFreesItsSlotUnlessLocked) {
  const i32 plain = wave(2);
  const i32 locked = wave(2, 1);
  update();
  g.call(symbols::sym_zqv_snd_port_done, {u32(plain)});
  g.call(symbols::sym_zqv_snd_port_done, {u32(locked)});
  update();
  EXPECT_EQ(state(plain), 0u);
  // The mask picks three state bits: 1 for in use, 2 for sounding and 0x10 for ended.
  EXPECT_EQ(state(locked) & 0x13u, 0x11u);  // in use, ended, not sounding
  update();
  EXPECT_EQ(free_slots(), 31);
  g.call(symbols::sym_zqvSndCancelLock, {u32(locked)});
  update();
  EXPECT_EQ(free_slots(), 32);
  EXPECT_EQ(refs(), 0);
}

// A start that finds no back end ends the sound at once instead of keeping its slot for ever.
TEST_F(ZqvSndTest, AStartWithoutABackEndEndsTheSound) {
  const i32 id = op(symbols::sym_zqvSndPlayWaveStream, {3, 2, 44100, 0});
  ASSERT_EQ(id, 0);
  EXPECT_EQ(text_at(g.call(symbols::sym_zqvSndGetName, {u32(id)})), "ZQV_WAVE_STR");
  update();
  EXPECT_TRUE(printed("no assignment stream buffer (0)"));
  EXPECT_EQ(free_slots(), 32);
  // There are 32 slots, so 40 failed starts would run out of them if even one slot were lost each
  // time.
  for (int n = 0; n < 40; ++n) {
    op(symbols::sym_zqvSndPlayWaveStream, {3, 1, 44100, 0});
    update();
  }
  EXPECT_EQ(free_slots(), 32);
}

// The four sounds differ in name, category and kind, so each call shows both what it stops and
// what it leaves alone.
TEST_F(ZqvSndTest, SelectionsActOnTheMatchingSounds) {
  const i32 a = wave(0);
  const i32 b = wave(1);
  // Flag value 3 puts the note in category 2, the one that is stopped by category below.
  const i32 note = op(symbols::sym_zqvSndPlayNote, {u32(resource), 0, 60, 3u << 16});
  const i32 other = wave(2);
  g.call(symbols::sym_zqvSndPauseAll, {1});
  for (const i32 id : {a, b, note, other}) EXPECT_NE(state(id) & 4u, 0u);
  // The question mark stands for one character, so both se_a and se_b match.
  g.call(symbols::sym_zqvSndStopName, {g.text("se_?"), 0});
  EXPECT_EQ(state(a), 0u);
  EXPECT_EQ(state(b), 0u);
  EXPECT_NE(state(note), 0u);
  g.call(symbols::sym_zqvSndStopCategory, {2, 0});
  EXPECT_EQ(state(note), 0u);
  g.call(symbols::sym_zqvSndStopName, {g.text("rateles"), 0});  // no pattern: equality only
  EXPECT_NE(state(other), 0u);
  g.call(symbols::sym_zqvSndStopRes, {u32(resource), 0});
  EXPECT_EQ(free_slots(), 32);
  EXPECT_EQ(op(symbols::sym_zqvSndGetUsedIds, {0}), 0);
}

// A sound has 8 registers and 4 banks, and 32 registers are shared by all. An index out of range
// gives -1 for a sound's register or bank, but 0 for a global register.
TEST_F(ZqvSndTest, RegistersBanksAndChannelsCheckTheirRanges) {
  const i32 id = wave(2);
  EXPECT_EQ(op(symbols::sym_zqvSndSetReg, {u32(id), 7, 55}), 1);
  EXPECT_EQ(op(symbols::sym_zqvSndGetReg, {u32(id), 7}), 55);
  EXPECT_EQ(op(symbols::sym_zqvSndGetReg, {u32(id), 8}), -1);
  EXPECT_TRUE(printed("out of range regster (8)"));
  EXPECT_EQ(op(symbols::sym_zqvSndGetReg, {30, 0}), 0);  // a free slot
  EXPECT_EQ(op(symbols::sym_zqvSndSetGlobalReg, {31, 77}), 1);
  EXPECT_EQ(op(symbols::sym_zqvSndGetGlobalReg, {31}), 77);
  EXPECT_EQ(op(symbols::sym_zqvSndGetGlobalReg, {32}), 0);
  EXPECT_TRUE(printed("out of range reg (32)"));
  // Bank 0 of a new sound holds the resource it was played from.
  EXPECT_EQ(op(symbols::sym_zqvSndGetBank, {u32(id), 0}), resource);
  EXPECT_EQ(op(symbols::sym_zqvSndSetBank, {u32(id), 3, 9}), 1);
  EXPECT_EQ(op(symbols::sym_zqvSndGetBank, {u32(id), 3}), 9);
  EXPECT_EQ(op(symbols::sym_zqvSndGetBank, {u32(id), 4}), -1);
  EXPECT_EQ(op(symbols::sym_zqvSndSetChannelVolume, {u32(id), 15, 200}), 1);
  // The volume of 200 is lowered to 128 and accepted, whereas a channel past 15 is refused.
  EXPECT_EQ(op(symbols::sym_zqvSndGetChannelVolume, {u32(id), 15}), 128);
  EXPECT_EQ(op(symbols::sym_zqvSndSetChannelVolume, {u32(id), 16, 1}), 0);
  EXPECT_TRUE(printed("out of range channel (16)"));
  EXPECT_EQ(op(symbols::sym_zqvSndSetMidiCtrlMarkerRange, {u32(id), u32(-1), 4}), 1);
  // The bounds are kept as bytes, so -1 reads back as 255.
  EXPECT_EQ(op(symbols::sym_zqvSndGetMidiCtrlMarkerRangeLo, {u32(id)}), 255);
  EXPECT_EQ(op(symbols::sym_zqvSndSetMidiMsgMarkerRange, {u32(id), 0x90, 0x9f}), 1);
  EXPECT_EQ(op(symbols::sym_zqvSndGetMidiMsgMarkerRangeHi, {u32(id)}), 0x9f);
  EXPECT_EQ(op(symbols::sym_zqvSndSetCategory, {u32(id), 32}), 0);
  EXPECT_TRUE(printed("out of range category (32)"));
}

// The scan is called directly with a loop, a start and a distance, and returns the position it
// reaches. In the last row 80 + 200 uses 20 samples up to the loop end, then two rounds of 80, and
// the last 20 lead from 20 to 40.
TEST_F(ZqvSndTest, TheMarkerWalkPostsMarkersAndFollowsTheLoop) {
  const i32 id = wave(2);
  g.call(symbols::sym_zqv_snd_use_test_callback, {u32(id)});
  const i32 positions[3] = {10, 50, 90};
  // A marker record is 12 bytes long with its position in the second word. Only positions are set
  // here.
  for (u32 n = 0; n < 3; ++n) g.set_word(symbols::sym_zqv_snd_markers + 12 * n + 4, u32(positions[n]));
  struct Case {
    i32 loop_start, loop_end, position, advance, end, calls, last;
    u32 state;
  };
  const Case cases[] = {
      {0, 0, 0, 60, 60, 2, 1, 0},         // no loop: markers at 10 and 50
      {20, 100, 80, 40, 40, 1, 2, 0x100},  // 90 before the loop end, then 20 to 40
      {20, 100, 80, 200, 40, 5, 2, 0x100},  // 90, twice round the loop (50, 90), then 20 to 40
  };
  for (const Case& c : cases) {
    // The counter is reset for each row, so the expected calls are those of one scan.
    g.set_var(symbols::sym_zqv_cb_calls, 0);
    const i32 end = op(symbols::sym_zqv_snd_scan, {u32(id), u32(c.loop_start), u32(c.loop_end), 3, u32(c.position), u32(c.advance)});
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_cb_calls)), c.calls);
    EXPECT_EQ(static_cast<i32>(g.var(symbols::sym_zqv_cb_value)), c.last);
    // Bit 0x100 is set in the rows where the scan went round the loop.
    EXPECT_EQ(g.var(symbols::sym_zqv_snd_scan_state), c.state);
  }
}

// The total time is the played count over the sound's own rate: 88200 at 44100 is 2 seconds and
// 22050 at 22050 is 1. The position call returns the count itself, without a rate.
TEST_F(ZqvSndTest, TotalTimesCountInTheSoundsRate) {
  const i32 note = op(symbols::sym_zqvSndPlayNote, {u32(resource), 0, 60, 0});
  const i32 slow = wave(1);
  const i32 rateless = wave(2);
  g.call(symbols::sym_zqv_snd_set_played, {u32(note), 88200});
  g.call(symbols::sym_zqv_snd_set_played, {u32(slow), 22050});
  g.call(symbols::sym_zqv_snd_set_played, {u32(rateless), 22050});
  EXPECT_FLOAT_EQ(bf(g.call(symbols::sym_zqv_snd_total_time, {u32(note)})), 2.0f);
  EXPECT_FLOAT_EQ(bf(g.call(symbols::sym_zqv_snd_total_time, {u32(slow)})), 1.0f);
  EXPECT_FLOAT_EQ(bf(g.call(symbols::sym_zqv_snd_total_time, {u32(rateless)})), 0.0f);  // a rate of 0 from data
  EXPECT_EQ(op(symbols::sym_zqvSndGetPlayTotalPos, {u32(note)}), 88200);
}

// A sound's volume, the master and category pairs, its fade level, pan, dry and effect sends
// reach its voice through its port: the voice's four volumes are the pan law over the levels
// the rules give, times the sends.
TEST_F(ZqvSndTest, ASoundsLevelsReachItsVoice) {
  struct Case {
    i32 volume_left, volume_right, master_left, category_right, fade;
    float pan;
    i32 dry, wet;  // 1/128 steps
  };
  const Case cases[] = {
      {4096, 4096, 4096, 4096, 128, 0.0f, 128, 128},  {2048, 4096, 4096, 4096, 128, 0.0f, 128, 128},
      {4096, 3000, 2048, 1024, 128, 0.25f, 128, 128}, {4096, 4096, 4096, 4096, 64, 0.75f, 32, 96},
      {1000, 2000, 3000, 3500, 100, 0.6f, 100, 0},
  };
  for (const Case& c : cases) {
    // The master's right side and the category's left side stay at 4096, so each side of the
    // result shows one changed factor besides the volume and the fade.
    g.call(symbols::sym_zqvSndSetMasterVolume, {u32(c.master_left), 4096});
    op(symbols::sym_zqvSndSetCategoryVolume, {2, 4096, u32(c.category_right)});
    const i32 id = wave(2, 3u << 16);
    op(symbols::sym_zqvSndSetVolume, {u32(id), u32(c.volume_left), u32(c.volume_right)});
    op(symbols::sym_zqv_snd_do_fade, {u32(id), u32(c.fade), fb(0.0f)});
    op(symbols::sym_zqv_snd_set_pan, {u32(id), fb(c.pan)});
    op(symbols::sym_zqvSndSetDry, {u32(id), u32(c.dry)});
    op(symbols::sym_zqvSndSetWet, {u32(id), u32(c.wet)});
    // The voice exists only after the update, which also hands it the levels set before.
    update();
    const std::vector<Voice> held = voices_of(id);
    ASSERT_EQ(held.size(), 1u);
    // In the last row a fade of 100 gives 3200. The left side goes 1000 * 3000 >> 12 = 732, then
    // 732 * 3200 >> 12 = 571.
    const i32 g12 = c.fade * 32 * 128 >> 7;
    const i32 left = ((c.volume_left * c.master_left >> 12) * 4096 >> 12) * g12 >> 12;
    const i32 right = ((c.volume_right * 4096 >> 12) * c.category_right >> 12) * g12 >> 12;
    // The angle is read back from the sound instead of being worked out from the pan, because a
    // pan has two angles and the choice between them has its own test.
    const Gains e = model_pan(left, right, param(id, 5), 1, 0, false);
    const i32 dry = c.dry * 32, wet = c.wet * 32;
    // The voice holds dry left, dry right, effect left and effect right. A send of 32 becomes
    // 1024, a quarter of full level, and the effect send of 0 in the last row silences the last
    // two.
    const i32 expected[4] = {e.left * dry >> 12, e.right * dry >> 12, e.left * wet >> 12, e.right * wet >> 12};
    for (int n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(held[0].volumes[n], expected[n] / 4096.0f) << c.pan << " " << n;
    g.call(symbols::sym_zqvSndStop, {u32(id), 0});
  }
}

}  // namespace
}  // namespace zqv_test
