/*
 * Parses the text scripts for keys, pad, menu, PSP buttons and post-match choices, and answers
 * what they hold at a given time. Each parser replaces its own list in the shared InputScripts, so
 * a null text empties it, and skips what it cannot understand instead of failing. Key, pad and
 * input entries are time spans tested against the caller's clock; menu entries fire once into a
 * queue, and post-match choices are handed out one by one. Input spans are kept in microseconds,
 * the other times in milliseconds.
 */
#include "talvok/input/input_scripts.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "script_grammar.h"
#include "talvok/input/psp_buttons.h"

namespace talvok {

using kelprun::i32;
using kelprun::u16;
using kelprun::u32;
using kelprun::u64;
namespace grammar = script_grammar;

namespace {

struct NamedBits {
  std::string_view name;
  u32 bits;
};

constexpr NamedBits kPadButtons[] = {
    {"A", 0x1000},  {"B", 0x2000},     {"X", 0x4000},    {"Y", 0x8000},  {"LB", 0x0100},
    {"RB", 0x0200}, {"START", 0x0010}, {"BACK", 0x0020}, {"UP", 0x0001}, {"DOWN", 0x0002},
    {"LEFT", 0x0004}, {"RIGHT", 0x0008}, {"R3", 0x0080}, {"L3", 0x0040},
};

constexpr NamedBits kPspButtons[] = {
    {"SELECT", kPspSelect}, {"START", kPspStart},       {"UP", kPspUp},
    {"RIGHT", kPspRight},   {"DOWN", kPspDown},         {"LEFT", kPspLeft},
    {"L", kPspL},           {"R", kPspR},               {"TRIANGLE", kPspTriangle},
    {"CIRCLE", kPspCircle}, {"CROSS", kPspCross},       {"SQUARE", kPspSquare},
};

template <std::size_t N>
const NamedBits* find(const NamedBits (&table)[N], std::string_view name) {
  for (const NamedBits& entry : table) {
    // The match is exact, so a lower-case name is not found and yields null.
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// "LX50", "RY-100": that axis at the number / 100, clamped to -1..1.
bool pad_axis(std::string_view name, PadScriptEntry& entry) {
  // At least one character must follow the axis name. LX250 comes to 2.5 and is clamped to 1; a
  // false return leaves the entry untouched.
  if (name.size() < 3) return false;
  const std::string_view axis = name.substr(0, 2);
  bool* set = nullptr;
  float* value = nullptr;
  if (axis == "LX") set = &entry.lx_set, value = &entry.lx;
  else if (axis == "LY") set = &entry.ly_set, value = &entry.ly;
  else if (axis == "RX") set = &entry.rx_set, value = &entry.rx;
  else if (axis == "RY") set = &entry.ry_set, value = &entry.ry;
  else return false;
  *set = true;
  *value = std::clamp(static_cast<float>(grammar::signed_number(name.substr(2))) / 100.0f, -1.0f, 1.0f);
  return true;
}

// The end is exclusive: a span from 100 to 200 holds at 100 and 199 but not at 200, so adjoining
// spans do not overlap.
bool covers(u64 start, u64 end, u64 t) { return start <= t && t < end; }

// Scaling by 32767 keeps both ends inside 16 bits: 0.5 gives 16383 after truncation, and -1 gives
// -32767.
kelprun::i16 axis_value(float v) { return static_cast<kelprun::i16>(v * 32767.0f); }

}  // namespace

InputScripts& input_scripts() {
  static InputScripts scripts;
  return scripts;
}

void reset_input_scripts() { input_scripts() = InputScripts{}; }

void parse_key_script(const char* text, std::ostream& out) {
  InputScripts& s = input_scripts();
  s.keys.clear();
  if (text == nullptr) return;
  for (std::string_view item : grammar::items(text)) {
    grammar::Span span;
    if (!grammar::span_item(item, span)) {
      out << "[host] key script entry not understood: " << item << "\n";
      continue;
    }
    for (std::string_view name : grammar::names(span.names)) {
      const i32 key = parse_script_key(name);
      // A bad name drops only itself; the other keys of the entry stay.
      if (key == 0) {
        out << "[host] key script key not understood: " << name << "\n";
        continue;
      }
      s.keys.push_back({span.start, span.end, key});
    }
  }
}

void parse_pad_script(const char* text, std::ostream& out) {
  InputScripts& s = input_scripts();
  s.pad.clear();
  // Set from the text alone, so a script whose entries are all rejected still takes the place of
  // the real pads.
  s.pad_scripted = text != nullptr && *text != '\0';
  if (text == nullptr) return;
  for (std::string_view item : grammar::items(text)) {
    grammar::Span span;
    if (item.empty() || !grammar::span_item(item, span)) {
      out << "[host] pad script entry not understood: " << item << "\n";
      continue;
    }
    PadScriptEntry entry;
    entry.start = span.start;
    entry.end = span.end;
    // pad_axis fills the entry as it matches, which is why its branch is empty. An unknown name is
    // reported, and the entry is still stored with the rest.
    for (std::string_view name : grammar::names(span.names)) {
      if (name == "OFF") {
        entry.off = true;
      } else if (name == "LT") {
        entry.left_trigger = true;
      } else if (name == "RT") {
        entry.right_trigger = true;
      } else if (pad_axis(name, entry)) {
      } else if (const NamedBits* button = find(kPadButtons, name)) {
        entry.buttons |= static_cast<u16>(button->bits);
      } else {
        out << "[host] pad script name not understood: " << name << "\n";
      }
    }
    s.pad.push_back(entry);
  }
}

void parse_menu_script(const char* text, std::ostream& out) {
  InputScripts& s = input_scripts();
  s.menu.clear();
  if (text == nullptr) return;
  for (std::string_view item : grammar::items(text)) {
    // The first colon splits the item: the time stands before it, the key names after it.
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      out << "[host] menu script entry not understood: " << item << "\n";
      continue;
    }
    MenuScriptEntry entry;
    entry.time = grammar::number(item.substr(0, colon));
    for (std::string_view name : grammar::names(item.substr(colon + 1))) {
      const i32 key = parse_script_key(name);
      if (key == 0) {
        out << "[host] menu script key not understood: " << name << "\n";
        continue;
      }
      entry.keys.push_back(key);
    }
    s.menu.push_back(std::move(entry));
  }
}

void parse_input_script(const char* text, std::ostream& out) {
  InputScripts& s = input_scripts();
  s.input.clear();
  if (text == nullptr) return;
  for (std::string_view item : grammar::items(text)) {
    grammar::Span span;
    if (!grammar::span_item(item, span)) {
      out << "[input] ignored script item \"" << item << "\"\n";
      continue;
    }
    InputScriptEntry entry;
    // Milliseconds to microseconds, saturating for a number no run reaches.
    constexpr u64 kMaxMs = ~u64{0} / 1000;
    // 1500 ms becomes 1500000 us; without the cap a huge end time could wrap round to below its
    // start.
    entry.start_us = std::min(span.start, kMaxMs) * 1000;
    entry.end_us = std::min(span.end, kMaxMs) * 1000;
    for (std::string_view name : grammar::names(span.names)) {
      if (const NamedBits* button = find(kPspButtons, name)) {
        entry.buttons |= button->bits;
      } else {
        out << "[input] unknown button \"" << name << "\"\n";
      }
    }
    s.input.push_back(entry);
  }
}

void run_menu_script(u64 offset_ms, u64 now_ms) {
  InputScripts& s = input_scripts();
  for (MenuScriptEntry& entry : s.menu) {
    // An entry fires on the first call at or past its time: with no offset, one due at 3000 is
    // skipped at 2990 and queued at 3004, and done then prevents a repeat. Entries due in the same
    // call are queued in script order, not by time.
    if (entry.done || entry.time > offset_ms + now_ms) continue;
    entry.done = true;
    s.menu_key_queue.insert(s.menu_key_queue.end(), entry.keys.begin(), entry.keys.end());
  }
}

std::deque<i32>& menu_key_queue() { return input_scripts().menu_key_queue; }

void parse_post_match_script(const char* text) {
  InputScripts& s = input_scripts();
  s.post_match.clear();
  s.post_match_position = 0;
  if (text == nullptr) return;
  constexpr std::string_view kWords[] = {"rematch", "select", "room", "leave"};
  for (std::string_view word : grammar::items(text)) {
    const auto found = std::find(std::begin(kWords), std::end(kWords), word);
    // The position in kWords is the stored choice, from 0 for rematch to 3 for leave, so
    // reordering the words changes the results. Unknown words are dropped without a message.
    if (found != std::end(kWords)) s.post_match.push_back(static_cast<i32>(found - std::begin(kWords)));
  }
}

i32 next_post_match_choice() {
  InputScripts& s = input_scripts();
  // Once the list is used up the answer stays -1: leave followed by room gives 3, 2, then -1.
  if (s.post_match_position >= s.post_match.size()) return -1;
  return s.post_match[s.post_match_position++];
}

bool script_key_down(i32 key, u64 now_ms) {
  for (const KeyScriptEntry& entry : input_scripts().keys) {
    if (entry.key == key && covers(entry.start, entry.end, now_ms)) return true;
  }
  return false;
}

u32 input_script_buttons(u64 time_us) {
  u32 buttons = 0;
  for (const InputScriptEntry& entry : input_scripts().input) {
    // Overlapping entries combine their buttons, and a time outside every span gives 0.
    if (covers(entry.start_us, entry.end_us, time_us)) buttons |= entry.buttons;
  }
  return buttons;
}

// No value means the pad is unplugged, and one covering OFF entry is enough for that. When no
// entry covers the time, the pad is still connected. Where spans overlap, buttons add up, but the
// later entry in the script decides a shared axis.
std::optional<XInputGamepad> scripted_pad_state(u64 now_ms) {
  XInputGamepad pad;
  for (const PadScriptEntry& entry : input_scripts().pad) {
    if (!covers(entry.start, entry.end, now_ms)) continue;
    if (entry.off) return std::nullopt;
    pad.buttons |= entry.buttons;
    if (entry.left_trigger) pad.left_trigger = 255;
    if (entry.right_trigger) pad.right_trigger = 255;
    if (entry.lx_set) pad.lx = axis_value(entry.lx);
    if (entry.ly_set) pad.ly = axis_value(entry.ly);
    if (entry.rx_set) pad.rx = axis_value(entry.rx);
    if (entry.ry_set) pad.ry = axis_value(entry.ry);
  }
  return pad;
}

}  // namespace talvok
