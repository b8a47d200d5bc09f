#pragma once
#include <array>

#include "kelprun/types.h"

// The user's keys and pad buttons for the eight PSP buttons and the four macros, as the
// settings file keeps them (0: the default).
namespace talvok {

// Binding order: CROSS, CIRCLE, SQUARE, TRIANGLE, L, R, START, SELECT.
inline constexpr std::size_t kBoundButtons = 8;
inline constexpr std::size_t kMacros = 4;
inline constexpr kelprun::i32 kLeftTriggerMask = 0x10000;
inline constexpr kelprun::i32 kRightTriggerMask = 0x20000;

struct KeyBindings {
  kelprun::i32 style = 0;  // button icons: 0 auto, 1 PlayStation, 2 Xbox, 3 PC
  std::array<kelprun::i32, kBoundButtons> bind_keys{};
  std::array<kelprun::i32, kBoundButtons> bind_pad{};
  bool operator==(const KeyBindings&) const = default;
};

struct MacroBindings {
  std::array<kelprun::i32, kMacros> macro_keys{};  // 0 or negative: no key
  std::array<kelprun::i32, kMacros> macro_pad{};   // 0 the default, negative none
  bool operator==(const MacroBindings&) const = default;
};

void set_key_bindings(const KeyBindings& bindings);  // the style stored clamped to 0-3
KeyBindings get_key_bindings();
void set_macro_bindings(const MacroBindings& bindings);
MacroBindings get_macro_bindings();

// The PSP bit of binding i, and its key and pad mask with the defaults filled in.
kelprun::u32 bound_psp_button(std::size_t i);
int bound_key(std::size_t i);
kelprun::u32 bound_pad_mask(std::size_t i);
// A macro's PSP buttons and its pad binding (-1 none).
kelprun::u32 macro_psp_buttons(std::size_t i);
kelprun::i32 macro_pad_binding(std::size_t i);
// The defaults a 0 stands for: binding i's key and pad mask, macro i's pad input (-1 none).
int default_bound_key(std::size_t i);
kelprun::u32 default_bound_pad(std::size_t i);
kelprun::i32 default_macro_pad(std::size_t i);

}  // namespace talvok
