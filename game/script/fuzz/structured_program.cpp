#include "structured_program.h"

#include <algorithm>
#include <cstdio>

namespace seq_fuzz {
namespace {

namespace asm_ = talvok::seq_asm;

constexpr std::size_t kMostInstructions = 48;
constexpr uint32_t kPoolFirst = 2, kPoolRegisters = 17;
// Groups of flow, tasks and program starts, which jump or start code of their own.
constexpr uint32_t kFlowGroups[] = {1, 2};
// The address group's jumps and call (subs 20-29), whose targets are operand values.
constexpr uint32_t kAddressGroup = 9, kFirstAddressJump = 20, kLastAddressJump = 29;
constexpr uint32_t kMenusGroups[] = {50, 54, 55, 56, 58, 95};
constexpr const char* kBareBlockForms[] = {"block_new8", "model_block_free"};

struct Reader {
  std::span<const uint8_t> bytes;
  bool model_part;  // whether the model part's register may be chosen
  bool motion_player = true;  // whether the motion player's, for the instruction at hand
  std::size_t at = 0;
  bool done() const { return at >= bytes.size(); }
  uint8_t byte() { return at < bytes.size() ? bytes[at++] : 0; }
  uint32_t word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(byte()) << (8 * i);
    return w;
  }
};

// The model part's register: its work is 56 bytes on the main heap, so a field past them
// would be the heap's own words, which no program may be blamed for breaking. Other groups
// write their own records' fields through any object they are handed: they do not get it.
constexpr uint32_t kHeapObjectRegister = 9;
// The motion player's register: its block lies in memory of its own, outside the main heap,
// so the forms that give their operand's block back to the main heap (or the resource entry a
// model holds, which in a player is its model) do not get it.
constexpr uint32_t kMotionPlayerRegister = 10;
constexpr const char* kFreeingForms[] = {"free", "realloc", "mdl_destroy", "mdl_release_entry", "mot_destroy"};
// A scratch block's register stands in for one the instruction may not be handed.
constexpr uint32_t kStandIn = kPoolFirst + kPoolRegisters - 1;

uint32_t pool_number(Reader& in) {
  const uint32_t n = kPoolFirst + in.byte() % kPoolRegisters;
  const bool barred = (n == kHeapObjectRegister && !in.model_part) || (n == kMotionPlayerRegister && !in.motion_player);
  return barred ? kStandIn : n;
}
std::string pool_register(Reader& in) { return "r" + std::to_string(pool_number(in)); }

// A small number, -4 to 59: list, slot, part and node numbers that exist.
int32_t small_number(uint8_t pick) { return static_cast<int32_t>(pick & 0x3F) - 4; }

// Half the time a small number, else any word.
int32_t number(Reader& in) {
  const uint8_t pick = in.byte();
  if ((pick & 0x80) == 0) return small_number(pick);
  return static_cast<int32_t>(in.word());
}

// The inline words a form's spawn loops over, by their place among the form's words: the
// count of the emitters a lightning spawn around a node makes, and the script-data offset of
// a ring's block, whose word 5 counts the ring's items. Both spawns try every one, past a full
// pool too, so any word there (or a block read from the program's own code) runs for minutes.
// Counts are small numbers, around the pools' sizes; blocks lie in the program area's zeroed
// end, from 0x2000 on (a program is far shorter), and so ask for no items.
enum class Bound { kCount, kZeroedBlock };
struct BoundWord {
  const char* form;
  int word;
  Bound bound;
};
constexpr BoundWord kBoundWords[] = {
    {"effect_lightning_around", 1, Bound::kCount},     {"effect_lightning_around_point", 4, Bound::kCount},
    {"effect_ring", 0, Bound::kZeroedBlock},           {"effect_ring_two_blocks", 0, Bound::kZeroedBlock},
    {"effect_ring_on_matrix", 0, Bound::kZeroedBlock}, {"effect_ring_on_node", 0, Bound::kZeroedBlock},
    {"effect_ring_held", 0, Bound::kZeroedBlock},      {"effect_ring_oriented", 0, Bound::kZeroedBlock}};
constexpr int32_t kZeroedData = 0x2000;

// The form's inline word at `word`: bounded as the table says, else any number.
int32_t inline_word(Reader& in, const std::string& form, int word) {
  for (const BoundWord& b : kBoundWords) {
    if (form != b.form || word != b.word) continue;
    return b.bound == Bound::kCount ? small_number(in.byte()) : kZeroedData + 4 * in.byte();
  }
  return number(in);
}

// A pool register, a field of a pooled object, or an immediate.
std::string operand(Reader& in) {
  const uint8_t kind = in.byte();
  switch (kind % 4) {
    case 0:
    case 1: return pool_register(in);
    case 2: {
      const uint32_t reg = pool_number(in);
      const std::string field = std::to_string(4 * (in.byte() % 64));
      return reg == kHeapObjectRegister ? "r9" : "[r" + std::to_string(reg) + "+" + field + "]";
    }
    default: return "#" + std::to_string(number(in));
  }
}

std::string real(Reader& in) {
  constexpr const char* kReals[] = {"0.0", "1.0", "-1.0", "0.5", "90.0", "-360.0", "1000.0", "1e30"};
  return kReals[in.byte() % (sizeof kReals / sizeof kReals[0])];
}

// One instruction line, or nothing when its shape holds an item the generator leaves out.
std::optional<std::string> instruction(Reader& in, const asm_::CommandForm& form) {
  in.motion_player = std::find(std::begin(kFreeingForms), std::end(kFreeingForms), form.name) == std::end(kFreeingForms);
  std::vector<std::string> items;
  int words = 0;
  for (const char letter : form.shape) {
    switch (letter) {
      case '2':
        items.push_back(operand(in));
        items.push_back(operand(in));
        break;
      case '1':
      case 'o': items.push_back(operand(in)); break;
      case 'w': items.push_back(std::to_string(inline_word(in, form.name, words++))); break;
      case 'h': items.push_back(std::to_string(in.word() & 0xFFFF)); break;
      case 'H':  // two halves of one word, small numbers half the time
        for (int half = 0; half < 2; ++half) items.push_back(std::to_string(static_cast<int16_t>(number(in))));
        break;
      case 'b':
      case 'B': items.push_back(std::to_string(in.byte())); break;
      case 'f': items.push_back(real(in)); break;
      case 't': items.push_back(in.byte() % 2 != 0 ? "\"a\\nb\"" : "\"scene\""); break;
      default: return std::nullopt;
    }
  }
  std::string line = "  " + form.name;
  for (std::size_t i = 0; i < items.size(); ++i) line += (i == 0 ? " " : ", ") + items[i];
  return line + "\n";
}

}  // namespace

std::vector<asm_::CommandForm> fuzzable_forms(const std::string& forms_text) {
  std::vector<asm_::CommandForm> forms = asm_::parse_forms(forms_text);
  std::erase_if(forms, [](const asm_::CommandForm& form) {
    const bool flow = std::find(std::begin(kFlowGroups), std::end(kFlowGroups), form.group) != std::end(kFlowGroups);
    const bool jump = form.group == kAddressGroup && form.sub >= kFirstAddressJump && form.sub <= kLastAddressJump;
    // The movie row plays through the host's movie services, which this machine does not
    // have (the movie's own inputs have fuzzers of their own).
    const bool movie = form.name == "movie_play";
    return flow || jump || movie || form.group == 0 || form.shape.find_first_of("cp") != std::string::npos;
  });
  return forms;
}

std::vector<asm_::CommandForm> menus_forms(const std::string& forms_text) {
  std::vector<asm_::CommandForm> forms = fuzzable_forms(forms_text);
  std::erase_if(forms, [](const asm_::CommandForm& form) {
    const bool menus = std::find(std::begin(kMenusGroups), std::end(kMenusGroups), form.group) != std::end(kMenusGroups);
    const bool bare = std::find(std::begin(kBareBlockForms), std::end(kBareBlockForms), form.name) != std::end(kBareBlockForms);
    return !menus || bare;
  });
  return forms;
}

// The fuzzable forms of the groups `keep` accepts.
template <typename Keep>
std::vector<asm_::CommandForm> forms_of(const std::string& forms_text, Keep keep) {
  std::vector<asm_::CommandForm> forms = fuzzable_forms(forms_text);
  std::erase_if(forms, [&](const asm_::CommandForm& form) { return !keep(form.group); });
  return forms;
}

std::vector<asm_::CommandForm> layout_forms(const std::string& forms_text) {
  return forms_of(forms_text, [](uint32_t group) { return (group >= 40 && group <= 49) || group == 51 || group == 57; });
}

// Battle set-up, rewards and paths, progress, the save menus, the options and system flags,
// and the wireless and ranking bridges.
constexpr uint32_t kRecordGroups[] = {60, 62, 65, 68, 120, 121, 122, 135, 136};

std::vector<asm_::CommandForm> records_forms(const std::string& forms_text) {
  return forms_of(forms_text, [](uint32_t group) {
    return std::find(std::begin(kRecordGroups), std::end(kRecordGroups), group) != std::end(kRecordGroups);
  });
}

std::vector<asm_::CommandForm> fighter_forms(const std::string& forms_text) {
  return forms_of(forms_text, [](uint32_t group) { return group >= 70 && group <= 76; });
}

constexpr uint32_t kBattleFlowGroups[] = {61, 66, 67};

std::vector<asm_::CommandForm> battle_flow_forms(const std::string& forms_text) {
  return forms_of(forms_text, [](uint32_t group) {
    return std::find(std::begin(kBattleFlowGroups), std::end(kBattleFlowGroups), group) != std::end(kBattleFlowGroups);
  });
}

std::vector<asm_::CommandForm> battle_forms(const std::string& forms_text) {
  return forms_of(forms_text, [](uint32_t group) { return group == 100 || (group >= 110 && group <= 116) || group == 88; });
}

std::optional<std::string> structured_source(std::span<const uint8_t> bytes,
                                             const std::vector<asm_::CommandForm>& forms, bool model_part) {
  if (forms.empty()) return std::nullopt;
  Reader in{bytes, model_part};
  std::string source = ".program threads=1 globals=16 stack=16\n";
  std::size_t count = 0;
  while (!in.done() && count < kMostInstructions) {
    const uint32_t pick = in.byte() | static_cast<uint32_t>(in.byte()) << 8;
    const auto line = instruction(in, forms[pick % forms.size()]);
    if (!line) continue;
    source += *line;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return source + "  end_thread\n";
}

}  // namespace seq_fuzz
