// The model-part presets written again from their description (not from the preset data): the
// tests compare the guest's presets with this model part by part.
#pragma once

#include <cstdint>
#include <vector>

namespace part_model {

struct Part {
  std::uint32_t flags;
  int code;
};

struct Fighter {
  int character = 0, costume = 0, action = 0;
  std::uint32_t s532 = 0, s540 = 0;
  std::vector<Part> parts;
};

// ModelPartApplyPreset(F, mode, -, second).
void apply_preset(Fighter& f, int mode, bool second);

}  // namespace part_model
