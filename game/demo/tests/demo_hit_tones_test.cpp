// The test disc's hit and guard tones in a TalvokNative child playing a free battle against
// the computer, told by the SAS voices keyed (TALVOK_SAS_TRACE) between two frames whose memory
// dumps mark the child's output.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "demo_moves_play.h"

namespace {

using namespace demo_moves;

struct Wave {
  uint32_t address, size;
  bool operator==(const Wave&) const = default;
};

// The waves of the voices keyed from the dump of frame `from` to that of frame `to`.
std::vector<Wave> keyed_waves(const std::string& out, int from, int to) {
  const auto marker = [](int frame) { return "[gpu] frame " + std::to_string(frame) + ": user memory written"; };
  const std::regex set(R"(\[sas\] voice (\d+) VAG at 0x([0-9A-F]{8}) size (\d+).*)"), key(R"(\[sas\] key on voice (\d+))");
  std::vector<Wave> voices(64), keyed;
  bool inside = false;
  for (const std::string& line : demo_child::lines_of(out)) {
    if (line.rfind(marker(from), 0) == 0) inside = true;
    if (line.rfind(marker(to), 0) == 0) break;
    std::smatch m;
    if (std::regex_match(line, m, set)) {
      voices.at(std::stoul(m[1])) = {static_cast<uint32_t>(std::stoul(m[2], nullptr, 16)),
                                     static_cast<uint32_t>(std::stoul(m[3]))};
    } else if (inside && std::regex_match(line, m, key)) {
      keyed.push_back(voices.at(std::stoul(m[1])));
    }
  }
  return keyed;
}

bool has(const std::vector<Wave>& waves, Wave wave) {
  for (const Wave& w : waves)
    if (w == wave) return true;
  return false;
}

// The common bank's tones, its waves 2 and 3, are six and seven blocks of 16 bytes, the one
// right behind the other in the bank.
constexpr uint32_t kHitToneBytes = 96, kGuardToneBytes = 112;

// A landed hit keys the hit effect's sound and the hit tone; a guarded one, whether the pad
// holds back against the computer's first punch or the computer guards the pad's punch (its
// second attack seen), keys the guard effect's sound and the guard tone, none of a landed hit's.
TEST(DemoHitTones, AGuardedHitKeysTheGuardToneWhereALandedOneKeysTheHitTone) {
  const test_support::ChildEnvironment trace = {{"TALVOK_SAS_TRACE", "1"}};
  const std::vector<Wave> landed = keyed_waves(play("", {450, 460}, trace).out, 450, 460);
  ASSERT_EQ(landed.size(), 2u);
  Wave hit_tone{};
  for (const Wave& w : landed)
    if (w.size == kHitToneBytes) hit_tone = w;
  ASSERT_NE(hit_tone.address, 0u) << "the hit tone keyed";
  const Wave guard_tone{hit_tone.address + kHitToneBytes, kGuardToneBytes};
  EXPECT_FALSE(has(landed, guard_tone));

  const struct {
    const char* name;
    const char* presses;
    int from, to;
  } guarded_hits[] = {
      {"the pad holding back", ",7720-8800:LEFT", 450, 460},
      {"the computer in guard", ",7650-7700:TRIANGLE,8900-8950:SQUARE", 524, 530},
  };
  for (const auto& c : guarded_hits) {
    SCOPED_TRACE(c.name);
    const std::vector<Wave> guarded = keyed_waves(play(c.presses, {c.from, c.to}, trace).out, c.from, c.to);
    ASSERT_EQ(guarded.size(), 2u);
    EXPECT_TRUE(has(guarded, guard_tone));
    for (const Wave& w : landed) EXPECT_FALSE(has(guarded, w)) << std::hex << w.address;
  }
}

}  // namespace
