#pragma once
#include <string>

#include "kelprun/types.h"

// How the host's screens name buttons and keys.
namespace talvok {

struct PromptLabel {
  std::string label;  // UTF-8
  kelprun::u32 argb = 0;
  bool symbol = false;  // one glyph, drawn as a symbol
  bool operator==(const PromptLabel&) const = default;
};

// 1 PlayStation, 2 Xbox, 3 PC: the stored style, or for auto the connected controller's.
int prompt_style();
PromptLabel button_prompt_label(kelprun::u32 psp_button);
// The PSP button a prompt symbol stands for ("×", "○", "□", "△", "L", "R", "START",
// "SELECT"); 0 for anything else.
kelprun::u32 psp_button_from_symbol(const std::string& symbol);
std::string pad_button_name(kelprun::u32 mask);
std::string key_name(int key);
// "CPU", "Keyboard", "Controller N", with " (scripted)" while the pad script runs.
std::string controller_slot_label(int device);
std::string controller_status_text();

}  // namespace talvok
