/*
 * Resolves PSP buttons and macros to host keys and pad masks, from built-in defaults overlaid by
 * stored choices. A stored 0 selects the default. Callers must pass an index below kBoundButtons
 * or kMacros, as it is not checked.
 */
#include "talvok/input/key_bindings.h"

#include <algorithm>

#include "talvok/input/key_codes.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {

using kelprun::i32;
using kelprun::u32;

namespace {

struct Binding {
  u32 psp;
  int key;
  u32 pad;
};

// The row order is shared: kBoundMenu in the menu code pairs its bits with these rows by index.
constexpr Binding kDefaults[kBoundButtons] = {
    {kPspCross, vk::kOem1, 0x1000},  {kPspCircle, vk::kOem7, 0x2000}, {kPspSquare, 'L', 0x4000},
    {kPspTriangle, 'P', 0x8000},     {kPspL, 'O', 0x0100},            {kPspR, vk::kOem4, 0x0200},
    {kPspStart, vk::kSpace, 0x0010}, {kPspSelect, 'V', 0x0020},
};

struct Macro {
  u32 psp;
  i32 pad;
};

// The -1 in the third row leaves that macro without a pad button until one is stored.
constexpr Macro kMacroDefaults[kMacros] = {
    {kPspCircle | kPspSquare, kRightTriggerMask},
    {kPspCross | kPspSquare, 0x0080},
    {kPspTriangle | kPspSquare, -1},
    {kPspL | kPspR, kLeftTriggerMask},
};

struct Bindings {
  KeyBindings keys;
  MacroBindings macros;
};

Bindings& bindings() {
  static Bindings b;
  return b;
}

}  // namespace

void set_key_bindings(const KeyBindings& value) {
  bindings().keys = value;
  // A style of 7 is stored as 3, and -2 as 0.
  bindings().keys.style = std::clamp(value.style, 0, 3);
}

KeyBindings get_key_bindings() { return bindings().keys; }
void set_macro_bindings(const MacroBindings& value) { bindings().macros = value; }
MacroBindings get_macro_bindings() { return bindings().macros; }

u32 bound_psp_button(std::size_t i) { return kDefaults[i].psp; }

int bound_key(std::size_t i) {
  const i32 key = bindings().keys.bind_keys[i];
  return key != 0 ? key : kDefaults[i].key;
}

u32 bound_pad_mask(std::size_t i) {
  const i32 mask = bindings().keys.bind_pad[i];
  return mask != 0 ? static_cast<u32>(mask) : kDefaults[i].pad;
}

u32 macro_psp_buttons(std::size_t i) { return kMacroDefaults[i].psp; }

i32 macro_pad_binding(std::size_t i) {
  const i32 pad = bindings().macros.macro_pad[i];
  // Negative means unbound and skips the default: for the second macro a stored 0 gives 0x0080,
  // but -5 gives -1.
  if (pad < 0) return -1;
  return pad != 0 ? pad : kMacroDefaults[i].pad;
}

int default_bound_key(std::size_t i) { return kDefaults[i].key; }
u32 default_bound_pad(std::size_t i) { return kDefaults[i].pad; }
i32 default_macro_pad(std::size_t i) { return kMacroDefaults[i].pad; }

}  // namespace talvok
