// The test disc's hit and guard tones in a TalvokNative child playing a free battle against
// the computer, told by the SAS voices keyed (TALVOK_SAS_TRACE) between two frames whose memory
// dumps mark the child's output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "demo_moves_play.h"
#include "demo_sas_trace.h"

namespace {

using namespace demo_moves;

using demo_sas_trace::Wave;

// The waves of the voices keyed from the dump of frame `from` to that of frame `to`.
std::vector<Wave> keyed_waves(const std::string& out, int from, int to) {
  std::vector<Wave> keyed;
  for (const demo_sas_trace::KeyOn& k : demo_sas_trace::key_ons(out))
    if (k.frame >= from && k.frame < to) keyed.push_back(k.wave);
  return keyed;
}

bool has_wave(const std::vector<Wave>& waves, Wave wave) {
  for (const Wave& w : waves)
    if (w == wave) return true;
  return false;
}

using demo_sas_trace::kGuardToneBytes;
using demo_sas_trace::kHitToneBytes;

// A landed hit keys the hit effect's sound, the hit tone and the hurt voice of the fighter hit;
// a guarded one, whether the pad holds back against the computer's first punch or the computer
// guards the pad's punch (its second attack seen), keys the guard effect's sound and the guard
// tone, none of a landed hit's: a guarded fighter does not cry out.
TEST(DemoHitTones, AGuardedHitKeysTheGuardToneWhereALandedOneKeysTheHitTone) {
  const test_support::ChildEnvironment trace = {{"TALVOK_SAS_TRACE", "1"}};
  const std::vector<Wave> landed = keyed_waves(play("", {450, 460}, trace).out, 450, 460);
  ASSERT_EQ(landed.size(), 3u);
  Wave hit_tone{}, voice{};
  for (const Wave& w : landed) {
    if (w.size == kHitToneBytes) hit_tone = w;
    if (w.size == demo_sas_trace::kVoiceBytes) voice = w;
  }
  ASSERT_NE(hit_tone.address, 0u) << "the hit tone keyed";
  ASSERT_NE(voice.address, 0u) << "the hurt voice keyed";
  const Wave guard_tone{hit_tone.address + kHitToneBytes, kGuardToneBytes};
  EXPECT_FALSE(has_wave(landed, guard_tone));

  const struct {
    const char* name;
    const char* presses;
    int from, to;
  } guarded_hits[] = {
      {"the pad holding back", ",8420-9500:LEFT", 450, 460},
      {"the computer in guard", ",8350-8400:TRIANGLE,9600-9650:SQUARE", 524, 530},
  };
  for (const auto& c : guarded_hits) {
    SCOPED_TRACE(c.name);
    const std::vector<Wave> guarded = keyed_waves(play(c.presses, {c.from, c.to}, trace).out, c.from, c.to);
    ASSERT_EQ(guarded.size(), 2u);
    EXPECT_TRUE(has_wave(guarded, guard_tone));
    for (const Wave& w : landed) EXPECT_FALSE(has_wave(guarded, w)) << std::hex << w.address;
  }
}

}  // namespace
