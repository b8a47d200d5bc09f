#pragma once
#include <cmath>
#include <vector>

// The back end's pan law written from its rule, for the tests that check what reaches a voice.
namespace zqv_test {

// floor(4096 sin(i pi / 256)) and the library's interpolation over it, written from the rule.
inline int model_sin(int x) {
  static const std::vector<int> table = [] {
    std::vector<int> t;
    for (int i = 0; i <= 128; ++i) t.push_back(static_cast<int>(std::floor(4096.0 * std::sin(i * M_PI / 256.0))));
    return t;
  }();
  x &= 0xfff;
  const int i = (x & 0x3ff) >> 3, f = x & 7;
  const int d = (x & 0x400) != 0 ? table[128 - i] : table[i];
  const int next = (x & 0x400) != 0 ? table[127 - i] : table[i + 1];
  const int v = d + ((next - d) * f >> 3);
  return (x & 0x800) != 0 ? -v : v;
}

struct Gains {
  int left, right;
};

inline Gains model_pan(int a, int b, int pan, int channels, int index, bool mono_output) {
  const int phase = (pan >> 1) & 0xfff;
  int l = a * model_sin(phase + 0x600) >> 12, r = b * model_sin(phase + 0x200) >> 12;
  const int routing = channels * 2 + index;
  l = l * (routing == 2 || routing == 4 ? 4096 : 0) >> 12;
  r = r * (routing == 2 || routing == 5 ? 4096 : 0) >> 12;
  if (mono_output) l = r = (l + r) >> 1;
  return {l, r};
}

}  // namespace zqv_test
