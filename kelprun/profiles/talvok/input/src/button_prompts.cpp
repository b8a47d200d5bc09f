/*
 * Turns buttons, keys and devices into the text and colours the host's screens show. A prompt
 * starts from a PSP button, finds its binding, and then takes its label from the PlayStation
 * table, the bound pad button or the bound key, depending on the prompt style. Bindings and
 * controller state are read afresh on each call and nothing is cached here, so a rebinding or a
 * newly connected pad shows in the next label.
 */
#include "talvok/input/button_prompts.h"

#include "talvok/input/host_controller.h"
#include "talvok/input/host_input_hooks.h"
#include "talvok/input/key_bindings.h"
#include "talvok/input/key_codes.h"
#include "talvok/pads/pad_library.h"

namespace talvok {

using kelprun::u32;

namespace {

constexpr u32 kPlain = 0xFFE8ECF0;

struct Symbol {
  const char* label;
  u32 argb;
};

// Rows follow the binding order, because button_prompt_label uses the binding's index here
// directly. The first four must stay the single-glyph ones: its symbol flag is i < 4.
constexpr Symbol kPlayStation[kBoundButtons] = {
    {"\u00D7", 0xFF80B0FF}, {"\u25CB", 0xFFFF7080}, {"\u25A1", 0xFFFF90E0}, {"\u25B3", 0xFF60F0B0},
    {"L", kPlain},          {"R", kPlain},          {"START", kPlain},      {"SELECT", kPlain},
};

// Keyed by the XInput mask rather than the label, so swapping the letters for a Nintendo pad
// leaves the colour with the physical button.
u32 pad_colour(u32 mask) {
  switch (mask) {
    case 0x1000: return 0xFF7CD05C;
    case 0x2000: return 0xFFF06058;
    case 0x4000: return 0xFF58A8F8;
    case 0x8000: return 0xFFF0D048;
    default: return kPlain;
  }
}

// Nintendo pads have A and B, X and Y where XInput pads have the others.
std::string nintendo_name(std::string name) {
  if (name == "A") return "B";
  if (name == "B") return "A";
  if (name == "X") return "Y";
  if (name == "Y") return "X";
  return name;
}

// The character a key types on a US layout, 0 when none is printable.
char key_character(int key) {
  // Lower-case letters must not be accepted here, as their ASCII values are other keys' codes: 'a'
  // is 0x61, numpad 1.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return static_cast<char>(key);
  switch (key) {
    case vk::kOem1: return ';';
    case vk::kOemPlus: return '=';
    case vk::kOemComma: return ',';
    case vk::kOemMinus: return '-';
    case vk::kOemPeriod: return '.';
    case vk::kOem2: return '/';
    case vk::kOem3: return '`';
    case vk::kOem4: return '[';
    case vk::kOem5: return '\\';
    case vk::kOem6: return ']';
    case vk::kOem7: return '\'';
    case vk::kMultiply: return '*';
    case vk::kAdd: return '+';
    case vk::kSubtract: return '-';
    case vk::kDecimal: return '.';
    case vk::kDivide: return '/';
    default: return 0;
  }
}

// Each non-ASCII character becomes a single '?': the two bytes 0xC3 0xA9 give one, not two.
std::string ascii(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x80 && c < 0xC0) continue;  // a UTF-8 continuation: its lead gave the '?'
    out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}

}  // namespace

int prompt_style() {
  const int stored = get_key_bindings().style;
  if (stored >= 1 && stored <= 3) return stored;
  const HostController& c = host_controller();
  // Under the auto style, with no usable controller, prompts name keyboard keys.
  if (!c.enabled || !c.connected) return 3;
  return pad_family(static_cast<u32>(c.slot)) == 1 ? 1 : 2;
}

PromptLabel button_prompt_label(u32 psp_button) {
  std::size_t i = 0;
  while (i < kBoundButtons && bound_psp_button(i) != psp_button) ++i;
  // The search compares whole values, so a direction or a combination of buttons matches no
  // binding and gets the placeholder.
  if (i == kBoundButtons) return {"?", kPlain, true};
  const int style = prompt_style();
  if (style == 1) return {kPlayStation[i].label, kPlayStation[i].argb, i < 4};
  std::string name;
  u32 colour = kPlain;
  if (style == 2) {
    const u32 mask = bound_pad_mask(i);
    name = pad_button_name(mask);
    const HostController& c = host_controller();
    // Only one-letter names can be swapped; "LB" or "Start" stay as they are.
    if (name.size() == 1 && pad_family(static_cast<u32>(c.slot)) == 2) name = nintendo_name(name);
    colour = pad_colour(mask);
  } else {
    name = key_name(bound_key(i));
  }
  // Taken before the return statement moves the name out, after which its size could no longer be
  // relied on.
  const bool symbol = name.size() == 1;
  return {std::move(name), colour, symbol};
}

// Matches the exact UTF-8 bytes, so the PlayStation table's labels map back to their buttons,
// while lower-case "start" gives 0.
u32 psp_button_from_symbol(const std::string& symbol) {
  struct Named {
    const char* symbol;
    u32 button;
  };
  static constexpr Named kButtons[] = {{"\u00D7", 0x4000}, {"\u25CB", 0x2000}, {"\u25A1", 0x8000}, {"\u25B3", 0x1000},
                                       {"L", 0x100},       {"R", 0x200},       {"START", 0x8},     {"SELECT", 0x1}};
  for (const Named& named : kButtons) {
    if (symbol == named.symbol) return named.button;
  }
  return 0;
}

// Expects a single bit; combined masks and the d-pad bits fall through to "?".
std::string pad_button_name(u32 mask) {
  switch (mask) {
    case 0x0010: return "Start";
    case 0x0020: return "Back";
    case 0x0040: return "LS";
    case 0x0080: return "RS";
    case 0x0100: return "LB";
    case 0x0200: return "RB";
    case 0x1000: return "A";
    case 0x2000: return "B";
    case 0x4000: return "X";
    case 0x8000: return "Y";
    case 0x10000: return "LT";
    case 0x20000: return "RT";
    default: return "?";
  }
}

std::string key_name(int key) {
  switch (key) {
    case vk::kBack: return "Bksp";
    case vk::kTab: return "Tab";
    case vk::kReturn: return "Enter";
    case vk::kShift: case vk::kLShift: case vk::kRShift: return "Shift";
    case vk::kControl: case vk::kLControl: case vk::kRControl: return "Ctrl";
    case vk::kMenu: case vk::kLMenu: case vk::kRMenu: return "Alt";
    case vk::kSpace: return "Space";
    case vk::kLeft: return "Left";
    case vk::kUp: return "Up";
    case vk::kRight: return "Right";
    case vk::kDown: return "Down";
    default: break;
  }
  if (key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9) return "Num" + std::to_string(key - vk::kNumpad0);
  if (key >= vk::kF1 && key < vk::kF1 + 24) return "F" + std::to_string(key - vk::kF1 + 1);
  // The lower bound also rejects the 0 that key_character returns for a key without a character.
  if (const char c = key_character(key); c >= 33 && c <= 126) return std::string(1, c);
  const auto& system = host_input_hooks().system_key_name;
  const std::string name = system ? ascii(system(key)) : std::string();
  // Without a hook or a system name the code itself is shown, so Escape becomes "Key 27".
  return name.empty() ? "Key " + std::to_string(key) : name;
}

// Pads count from 0 internally and from 1 on screen: device 0 is "Controller 1".
std::string controller_slot_label(int device) {
  std::string label = device == -1 ? "CPU" : device == 4 ? "Keyboard" : "Controller " + std::to_string(device + 1);
  if (host_controller().scripted) label += " (scripted)";
  return label;
}

std::string controller_status_text() {
  const HostController& c = host_controller();
  // Tested before the connection, so a controller that is turned off is reported as off whatever
  // its other fields hold.
  if (!c.enabled) return "Controller: off (TALVOK_CONTROLLER=0)";
  if (c.connected) {
    return c.scripted ? "Controller: connected (scripted)"
                      : "Controller: connected (slot " + std::to_string(c.slot + 1) + ")";
  }
  return "Controller: not connected";
}

}  // namespace talvok
