// The zqv ports recompiled over opened resources: wave and note events take units and voices
// with the priorities, groups and pitches the rules give, and stops give everything back.
#include <cstring>
#include <set>

#include "zqv_pan_model.h"
#include "zqv_res_fixture.h"

namespace zqv_test {
namespace {

constexpr i32 kOwner = 5;

class ZqvPortTest : public ZqvResTest {
 protected:
  void SetUp() override {
    ZqvResTest::SetUp();
    open_bank();
  }
  void open_bank() {
    sw::ZqvdImage image;
    sw::ZqvdWave half_rate;
    half_rate.rate = 22050;
    half_rate.end = 100;
    half_rate.data_size = 64;
    sw::ZqvdWave full_rate = half_rate;
    full_rate.rate = 44100;
    image.waves = {half_rate, full_rate};
    sw::ZqvdRegion tracked;
    tracked.wave = 1;
    tracked.root_note = 60;
    tracked.low_note = 60;
    tracked.high_note = 80;
    sw::ZqvdRegion fixed = tracked;
    fixed.flags = 2;  // no key tracking
    fixed.pitch_scale = 2048;
    sw::ZqvdRegion elsewhere = tracked;
    elsewhere.low_note = 0;
    elsewhere.high_note = 10;
    sw::ZqvdRegion level_mode = tracked;  // set 1: volume x velocity, its own pan, squared
    level_mode.flags = 1;
    level_mode.volume = 2048;
    level_mode.pan = 512;
    level_mode.effect = 0;
    level_mode.curve = 1;
    image.region_sets = {{tracked, elsewhere, fixed}, {level_mode}};
    image.body.assign(256, 0);
    resource = open(image);
    ASSERT_GE(resource, 0);
    g.call(symbols::sym_zqv_port_owner_reset, {u32(kOwner), u32(resource)});
  }
  void event(i32 port, std::initializer_list<i32> words) {
    u32 n = 0;
    for (const i32 w : words) g.set_word(symbols::sym_zqv_port_event + 4 * n++, u32(w));
    g.call(symbols::sym_zqv_port_command, {u32(port)});
  }
  void tick() {
    const float step = 1.0f / 60.0f;
    u32 bits;
    std::memcpy(&bits, &step, 4);
    g.call(symbols::sym_zqv_port_tick, {bits});
  }
  std::vector<Voice> voices() { return voices_of(kOwner); }
  i32 resource = -1;
};

TEST_F(ZqvPortTest, AWaveTakesAUnitAndItsVoiceAndAStopGivesThemBack) {
  const i32 port = g.icall(symbols::sym_zqv_port_new, {0});
  ASSERT_GE(port, 0);
  event(port, {1, 0, resource, 0, 4096, 3, 200, 0, 0});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeUnitCount, {}), 63);
  EXPECT_EQ(g.icall(symbols::sym_zqvPortHasKey, {u32(port), 0}), 3);
  EXPECT_EQ(g.icall(symbols::sym_zqvPortHasKey, {u32(port), 1}), 0);
  EXPECT_EQ(g.call(symbols::sym_zqvPortGetState, {u32(port)}) & 3u, 3u);
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(resource)}), 1);
  tick();
  const std::vector<Voice> held = voices();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].priority, 3);
  EXPECT_EQ(held[0].group, 200 | 0x8000000);
  EXPECT_FLOAT_EQ(held[0].pitch, 0.5f);  // a 22050 Hz wave: unit pitch 2048
  event(port, {11});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeUnitCount, {}), 64);
  EXPECT_TRUE(voices().empty());
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(resource)}), 0);
  tick();
  EXPECT_EQ(g.call(symbols::sym_zqvPortGetState, {u32(port)}) & 2u, 0u);  // no unit left
  g.call(symbols::sym_zqvPortDelete, {u32(port)});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeSlotCount, {}), 32);
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetState, {u32(port)}), 0);
}

TEST_F(ZqvPortTest, PrioritiesAndGroupsFollowTheOwnerAndTheResource) {
  struct Case {
    i32 priority, offset, group, expected_priority, expected_group;
  };
  const Case cases[] = {
      {3, -10, 5, -1, 0},  // the voice table keeps no group for the lowest priority
      {6, -2, 5, 4, 5 | resource << 16 | 0x4000000},
      {40000, 1, 0, 0x7fff, 0},
      {3, 0, 200, 3, 200 | 0x8000000},
      {7, 2, -4, 9, 0},
  };
  for (const Case& c : cases) {
    g.runtime().memory.store8(symbols::sym_zqv_port_owner + 30, static_cast<u32>(c.offset) & 0xff);
    const i32 port = g.icall(symbols::sym_zqv_port_new, {0});
    event(port, {1, 0, resource, 0, 4096, c.priority, c.group, 0, 0});
    const std::vector<Voice> held = voices();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].priority, c.expected_priority) << c.priority << " " << c.offset;
    EXPECT_EQ(held[0].group, c.expected_group) << c.group;
    g.call(symbols::sym_zqvPortDelete, {u32(port)});
  }
}

// A note over a region set: the regions whose range holds it start units, a tracked one at
// the note's ratio, one without key tracking at its pitch scale.
TEST_F(ZqvPortTest, ANoteStartsAUnitPerRegionThatHoldsIt) {
  const i32 port = g.icall(symbols::sym_zqv_port_new, {0});
  event(port, {0, 7, resource, 0, 72, 4096});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeUnitCount, {}), 62);
  tick();
  std::multiset<float> pitches;
  for (const Voice& v : voices()) pitches.insert(v.pitch);
  EXPECT_EQ(pitches, (std::multiset<float>{0.5f, 2.0f}));
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(resource)}), 2);  // one hold per unit
  event(port, {9, 6});  // another key: nothing
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeUnitCount, {}), 62);
  event(port, {9, 7});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeUnitCount, {}), 64);
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(resource)}), 0);
  g.call(symbols::sym_zqvPortDelete, {u32(port)});
}

// The levels a voice gets: the unit's volume and levels scaled by the sound's parameters,
// squared with curve 1, through the back end's pan law to its four volumes.
TEST_F(ZqvPortTest, LevelsReachTheVoicesAsTheRulesCompute) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> owner;  // parameters of the sound
    bool note;                               // region set 1 at note 60, else wave 0
    int a, b, pan, dry, wet;
  };
  const Case cases[] = {
      {"left level", {{2, 2048}}, false, 2048, 4096, 0, 4096, 4096},
      {"volume and pan", {{4, 2048}, {5, 1024}}, false, 2048, 2048, 1024, 4096, 4096},
      {"dry and effect", {{6, 1024}, {7, 3072}, {3, 3000}}, false, 4096, 3000, 0, 1024, 3072},
      {"level-mode region, squared", {}, true, 1024, 1024, 512, 4096, 0},
      {"squared with the sound's pan", {{5, -300}}, true, 1024, 1024, 212, 4096, 0},
  };
  for (const Case& c : cases) {
    g.call(symbols::sym_zqv_port_owner_reset, {u32(kOwner), u32(resource)});
    for (const auto& [n, value] : c.owner) g.call(symbols::sym_zqv_port_owner_param, {u32(n), u32(value)});
    const i32 port = g.icall(symbols::sym_zqv_port_new, {0});
    if (c.note) event(port, {0, 0, resource, 1, 60, 4096});
    else event(port, {1, 0, resource, 0, 4096, 0, 0, 0, 0});
    tick();
    const std::vector<Voice> held = voices();
    ASSERT_EQ(held.size(), 1u) << c.what;
    const Gains e = model_pan(c.a, c.b, c.pan, 1, 0, false);
    const int expected[4] = {e.left * c.dry >> 12, e.right * c.dry >> 12, e.left * c.wet >> 12, e.right * c.wet >> 12};
    for (int n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(held[0].volumes[n], expected[n] / 4096.0f) << c.what << " " << n;
    g.call(symbols::sym_zqvPortDelete, {u32(port)});
  }
}

// A paused port sends nothing but keeps what changed, and sends it when it resumes.
TEST_F(ZqvPortTest, APausedPortKeepsItsChangesForTheResume) {
  const i32 port = g.icall(symbols::sym_zqv_port_new, {0});
  event(port, {1, 0, resource, 0, 4096, 0, 0, 0, 0});
  tick();
  const float full = voices()[0].volumes[0];
  event(port, {21, 1});
  EXPECT_EQ(g.call(symbols::sym_zqvPortGetState, {u32(port)}) & 4u, 4u);
  g.call(symbols::sym_zqv_port_owner_param, {2, 1024});
  tick();
  g.call(symbols::sym_zqv_port_owner_settled, {});
  tick();
  EXPECT_FLOAT_EQ(voices()[0].volumes[0], full);
  event(port, {21, 0});
  tick();
  const Gains e = model_pan(1024, 4096, 0, 1, 0, false);
  EXPECT_FLOAT_EQ(voices()[0].volumes[0], e.left / 4096.0f);
  g.call(symbols::sym_zqvPortDelete, {u32(port)});
}

// On a channel port the channel's volume scales the unit; 127 is full level (128).
TEST_F(ZqvPortTest, ChannelControllersScaleTheirUnits) {
  const i32 port = g.icall(symbols::sym_zqv_port_new, {1});
  event(port, {1, 0, resource, 0, 4096, 0, 0, 0, 0});
  tick();
  g.call(symbols::sym_zqv_port_owner_settled, {});
  for (const auto& [value, level] : {std::pair{64, 2048}, std::pair{127, 4096}, std::pair{32, 1024}}) {
    event(port, {13, 0, 2, value});
    tick();
    const Gains e = model_pan(level, level, 0, 1, 0, false);
    EXPECT_FLOAT_EQ(voices()[0].volumes[0], e.left / 4096.0f) << value;
  }
  g.call(symbols::sym_zqvPortDelete, {u32(port)});
}

// A fade event moves the unit's parameter each tick by the elapsed share of its time.
TEST_F(ZqvPortTest, AFadeEventMovesItsUnitEachTick) {
  const i32 port = g.icall(symbols::sym_zqv_port_new, {0});
  event(port, {1, 0, resource, 0, 4096, 0, 0, 0, 0});
  tick();
  g.call(symbols::sym_zqv_port_owner_settled, {});
  event(port, {12, 0, 2, 0, 100, 0});
  float elapsed = 0.0f;
  const float duration = 100 * 0.001f;
  const float rate = 1.0f / duration;
  for (int n = 0; n < 8; ++n) {
    tick();
    elapsed += 1.0f / 60.0f;
    const int level = elapsed >= duration ? 0 : static_cast<int>(4096.0f + -4096.0f * elapsed * rate);
    const Gains e = model_pan(level, 4096, 0, 1, 0, false);
    EXPECT_FLOAT_EQ(voices()[0].volumes[0], e.left / 4096.0f) << n;
  }
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeFadeCount, {}), 64);
  g.call(symbols::sym_zqvPortDelete, {u32(port)});
}

// With one SAS voice, a more important wave steals it: the unit that lost its voice ends at
// the next tick and gives its hold back; the thief plays on.
TEST_F(ZqvPortTest, AStolenUnitEndsAtTheNextTick) {
  g.call(symbols::sym_zqvSysTerm, {});
  ASSERT_EQ(g.icall(symbols::sym_zqvSysInit, {g.text("zqv-psp-sas-nslot=1")}), 1);
  open_bank();
  const i32 first = g.icall(symbols::sym_zqv_port_new, {0});
  const i32 second = g.icall(symbols::sym_zqv_port_new, {0});
  event(first, {1, 0, resource, 0, 4096, 5, 0, 0, 0});
  ASSERT_EQ(voices().size(), 1u);
  EXPECT_EQ(voices()[0].priority, 5);
  event(second, {1, 0, resource, 1, 4096, 0, 0, 0, 0});
  ASSERT_EQ(voices().size(), 1u);
  EXPECT_EQ(voices()[0].priority, 0);
  EXPECT_EQ(g.icall(symbols::sym_zqvPortHasKey, {u32(first), 0}), 3);  // voiceless until the tick
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(resource)}), 2);
  tick();
  EXPECT_EQ(g.icall(symbols::sym_zqvPortHasKey, {u32(first), 0}), 0);
  EXPECT_EQ(g.call(symbols::sym_zqvPortGetState, {u32(first)}) & 2u, 0u);
  EXPECT_EQ(g.icall(symbols::sym_zqvPortHasKey, {u32(second), 0}), 3);
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(resource)}), 1);
  EXPECT_FLOAT_EQ(voices()[0].pitch, 1.0f);
  // A less important wave finds no voice: no unit, nothing kept.
  event(first, {1, 0, resource, 0, 4096, 9, 0, 0, 0});
  EXPECT_EQ(g.icall(symbols::sym_zqvPortHasKey, {u32(first), 0}), 0);
  EXPECT_NE(g.print_log().find("empry port voice"), std::string::npos);
  EXPECT_EQ(g.icall(symbols::sym_zqvPortGetFreeUnitCount, {}), 63);
  EXPECT_EQ(op(symbols::sym_zqvResGetRefCount, {u32(resource)}), 1);
  g.call(symbols::sym_zqvPortDelete, {u32(first)});
  g.call(symbols::sym_zqvPortDelete, {u32(second)});
}

}  // namespace
}  // namespace zqv_test
