#pragma once
// The SAS voices a demo child keyed (TALVOK_SAS_TRACE), each with the frame of the last memory
// dump its output showed before the key-on: the dumps are the trace's frame marks.
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "demo_child.h"

namespace demo_sas_trace {

struct Wave {
  uint32_t address, size;
  bool operator==(const Wave&) const = default;
};

struct KeyOn {
  int frame;  // -1: before the first mark
  Wave wave;
};

inline std::vector<KeyOn> key_ons(const std::string& out) {
  const std::regex mark(R"(\[gpu\] frame (\d+): user memory written.*)");
  const std::regex set(R"(\[sas\] voice (\d+) VAG at 0x([0-9A-F]{8}) size (\d+).*)"), key(R"(\[sas\] key on voice (\d+))");
  std::vector<Wave> voices(64);
  std::vector<KeyOn> keyed;
  int frame = -1;
  for (const std::string& line : demo_child::lines_of(out)) {
    std::smatch m;
    if (std::regex_match(line, m, mark)) {
      frame = std::stoi(m[1]);
    } else if (std::regex_match(line, m, set)) {
      voices.at(std::stoul(m[1])) = {static_cast<uint32_t>(std::stoul(m[2], nullptr, 16)),
                                     static_cast<uint32_t>(std::stoul(m[3]))};
    } else if (std::regex_match(line, m, key)) {
      keyed.push_back({frame, voices.at(std::stoul(m[1]))});
    }
  }
  return keyed;
}

// The common bank's tones, its waves 2 and 3, are six and seven blocks of 16 bytes, the one
// right behind the other in the bank.
constexpr uint32_t kHitToneBytes = 96, kGuardToneBytes = 112;
// A fighter's voices are 160 blocks each.
constexpr uint32_t kVoiceBytes = 2560;

}  // namespace demo_sas_trace
