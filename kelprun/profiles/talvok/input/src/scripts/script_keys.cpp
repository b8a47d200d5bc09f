/*
 * Turns one key name from a script into its key code, or 0 for a name it doesn't know. The table
 * is searched first, then single capitals and digits, then F1 to F12; matching is case-sensitive
 * throughout.
 */
#include <string_view>

#include "talvok/input/input_scripts.h"

namespace talvok {

namespace {

struct NamedKey {
  std::string_view name;
  kelprun::i32 key;
};

// The PAD_ codes carry the bit 0x100000, which keeps them apart from the keyboard codes, all below
// 0x100.
constexpr NamedKey kKeys[] = {
    {"ENTER", 13},       {"SPACE", 32},        {"BACKSPACE", 8},       {"UP", 38},
    {"DOWN", 40},        {"LEFT", 37},         {"RIGHT", 39},          {"SHIFT", 16},
    {"CONTROL", 17},     {"ALT", 18},          {"ESCAPE", 27},         {";", 186},
    {"[", 219},          {"'", 222},           {"PAD_UP", 0x100001},   {"PAD_DOWN", 0x100002},
    {"PAD_LEFT", 0x100004}, {"PAD_RIGHT", 0x100008}, {"PAD_START", 0x100010},
    {"PAD_SELECT", 0x100020}, {"PAD_L3", 0x100040}, {"PAD_R3", 0x100080},
    {"PAD_CROSS", 0x101000}, {"PAD_CIRCLE", 0x102000}, {"PAD_SQUARE", 0x104000},
    {"PAD_TRIANGLE", 0x108000}, {"PAD_LT", 0x110000}, {"PAD_RT", 0x120000},
};

}  // namespace

kelprun::i32 parse_script_key(std::string_view name) {
  for (const NamedKey& k : kKeys) {
    if (k.name == name) return k.key;
  }
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
    return name[0];
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    // "F12" gives 12 and so 123. The test on name[1] turns down "F01", which would otherwise pass
    // as F1.
    if (n >= 1 && n <= 12 && name[1] != '0') return 111 + n;  // F1 is 112
  }
  return 0;
}

}  // namespace talvok
