#pragma once
#include <string>

namespace talvok {

// A button glyph ("×", "○", "↑↓", "START" ...; empty for none) and what it does.
struct HintPair {
  std::string glyph;
  std::string label;
  bool operator==(const HintPair&) const = default;
};

}  // namespace talvok
