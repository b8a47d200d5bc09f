#pragma once
#include <vector>

#include "kelprun/types.h"

// A guest program's log cut at its marks: the words between each kEffectLogMark, up to the
// end mark kEffectLogMark + 1.
namespace effect_test {

inline constexpr kelprun::u32 kEffectLogMark = 0xEEEE0000u;

inline std::vector<std::vector<kelprun::u32>> parts(const std::vector<kelprun::u32>& log) {
  std::vector<std::vector<kelprun::u32>> out(1);
  for (const kelprun::u32 w : log) {
    if (w == kEffectLogMark + 1) break;
    if (w == kEffectLogMark) {
      out.emplace_back();
      continue;
    }
    out.back().push_back(w);
  }
  return out;
}

}  // namespace effect_test
