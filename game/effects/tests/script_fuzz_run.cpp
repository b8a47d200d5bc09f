#include "script_fuzz_run.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "effect_forms.h"
#include "objects_guest.h"
#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/asset_writer/keyframe_writer.h"
#include "talvok/disc_writer/fpk_writer.h"
#include "talvok/seq_asm/seq_asm.h"

namespace effect_fuzz {
namespace {

namespace aw = talvok::asset_writer;
namespace sa = talvok::seq_asm;
namespace symbols = recompiled_game_effect_script_fuzz::symbols;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 60;
constexpr u32 kMaxInstructions = 96;
constexpr u32 kWordsAt = 0x40000, kSignalsAt = 0x30000;

// Rows whose operands or words are addresses the program gives (a model, fighter, motion player
// or matrix to read, a computed jump, a table or text behind the instruction), and the bound
// model's flag word and drawing (the model's own lists, the display list): the fuzz keeps to
// rows on cells.
const char* const kLeftOut[] = {
    "jmpv", "switch", "rswitch", "note", "assert", "await_frame", "frame_reached", "in_stop",
    "frame_test", "frames", "await_player", "signal", "nm_copy", "nm_row_from", "nm_model_address", "nm_row_into"};
constexpr u32 kFamilies[] = {0, 1, 4, 5, 8, 9, 17, 18};

// The forms a fuzzed instruction is chosen from: flow, threads and signals, integers, floats,
// moves, node matrices and animators.
const std::vector<sa::CommandForm>& fuzz_forms() {
  static const std::vector<sa::CommandForm> forms = [] {
    std::vector<sa::CommandForm> out;
    for (const sa::CommandForm& f : effect_test::effect_forms()) {
      bool kept = false;
      for (const u32 family : kFamilies) kept = kept || f.group == family;
      for (const char* name : kLeftOut) kept = kept && f.name != name;
      if (kept) out.push_back(f);
    }
    return out;
  }();
  return forms;
}

using Reader = effect_test::FuzzBytes;

std::string hex(u32 value) {
  std::ostringstream out;
  out << "0x" << std::hex << value;
  return out.str();
}

// Registers without a role (r3-r20, a vector's three included) and the result, wait and listen
// registers; immediates; shared vectors and matrices and integers, now and then one past the
// table's end (the smallest integer array has one).
std::string operand(Reader& r) {
  static const int kRegisters[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 27, 28, 29, 31};
  const u8 kind = r.byte();
  const u8 n = r.byte();
  const bool past = n >= 248;
  switch (kind % 8) {
    case 4: return "#" + hex(r.word());
    case 5: return "v" + std::to_string(past ? 16 : n % 16);
    case 6: return "m" + std::to_string(past ? 4 : n % 4);
    case 7: return (n & 0x80) != 0 ? "i[r" + std::to_string(3 + n % 18) + "]" : "i" + std::to_string(past ? 16 : 0);
    default: return "r" + std::to_string(kRegisters[n % std::size(kRegisters)]);
  }
}

// Node, select, element and count words as the rows use them, a small signed value or any word.
std::string word(Reader& r) {
  static const u32 kWords[] = {0, 1, 2, 3, 4, 0x200, 0x400, 0x800, 0xFFFFFFFF, 0x3F800000};
  const u8 kind = r.byte();
  if (kind < 200) return hex(kWords[kind % std::size(kWords)]);
  if (kind < 250) return std::to_string(static_cast<std::int8_t>(r.byte()));
  return hex(r.word());
}

}  // namespace

std::string program_text(std::span<const u8> bytes) {
  Reader r{bytes};
  const std::vector<sa::CommandForm>& forms = fuzz_forms();
  std::vector<std::vector<std::string>> lines;  // each line's parts; a label part is "@<n>"
  while (!r.done() && lines.size() < kMaxInstructions) {
    const u8 pick = r.byte();
    const sa::CommandForm& f = forms[(pick | static_cast<u32>(r.byte()) << 8) % forms.size()];
    std::vector<std::string> parts = {f.name};
    for (const char item : f.shape) {
      if (item == '1') parts.push_back(operand(r));
      if (item == '2') parts.push_back(operand(r)), parts.push_back(operand(r));
      if (item == 'o') parts.push_back(operand(r));
      if (item == 'w') parts.push_back(word(r));
      if (item == 'c') parts.push_back("@" + std::to_string(r.byte()));
    }
    lines.push_back(std::move(parts));
  }
  std::ostringstream text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text << "L" << i << ": " << lines[i][0];
    for (std::size_t p = 1; p < lines[i].size(); ++p) {
      const std::string& part = lines[i][p];
      text << (p == 1 ? " " : ", ");
      if (part[0] == '@') text << "L" << std::stoul(part.substr(1)) % (lines.size() + 1);
      else text << part;
    }
    text << "\n";
  }
  // Past the last instruction: the end, which labels may also name.
  text << "L" << lines.size() << ": end\n";
  return text.str();
}

FuzzInput assembled_input(const std::string& text, u32 shape, std::vector<std::int8_t> signals) {
  FuzzInput in;
  in.shape = shape;
  in.signals = std::move(signals);
  in.signals.resize(kFrames, 0);
  const sa::Assembly assembly = sa::assemble(".effect fuzz\n" + text, {}, effect_test::effect_forms());
  in.words.resize(assembly.bytes.size() / 4);
  std::memcpy(in.words.data(), assembly.bytes.data(), in.words.size() * 4);
  return in;
}

FuzzInput fuzz_input(std::span<const u8> bytes) {
  Reader head{bytes};
  const u8 shape = head.byte(), every = head.byte(), code = head.byte();
  std::vector<std::int8_t> signals(kFrames, 0);
  for (u32 f = 0; f < kFrames; ++f) {
    if ((f + 1) % (1 + every % 16) == 0) signals[f] = static_cast<std::int8_t>(1 + code % 8);
  }
  return assembled_input(program_text(bytes.subspan(std::min<std::size_t>(3, bytes.size()))), shape, std::move(signals));
}

// Node 1 moved and turned over frames 0-20: what the players step through.
std::vector<u8> fuzz_keyframes() {
  aw::BamRecordSpec r;
  r.node = 1;
  r.channels[0] = {{0.0f, {0.0f, 0.0f, 0.0f}}, {10.0f, {5.0f, 10.0f, 0.0f}}, {20.0f, {0.0f, 0.0f, 5.0f}}};
  r.channels[2] = {{0.0f, {0.0f, 0.0f, 0.0f}}, {20.0f, {0.0f, 3.0f, 0.0f}}};
  return aw::write_bam({false, 0, {r}});
}

// Three bones; parts of two meshes on one material and of one mesh on another.
std::vector<u8> fuzz_model() {
  aw::GmoModelSpec m;
  for (u32 i = 0; i < 3; ++i) {
    aw::GmoBoneSpec b;
    b.name = "b" + std::to_string(i);
    if (i > 0) b.parent = i - 1;
    b.draw_parts = {i % 2};
    m.bones.push_back(b);
  }
  m.materials.resize(2);
  for (const std::vector<u32>& materials : {std::vector<u32>{0, 0}, std::vector<u32>{1}}) {
    aw::GmoPartSpec part;
    part.name = "p" + std::to_string(m.parts.size());
    for (const u32 material : materials) {
      aw::GmoMeshSpec mesh;
      mesh.material = material;
      part.meshes.push_back(mesh);
    }
    m.parts.push_back(part);
  }
  return aw::write_gmo_model(m);
}

ScriptFuzz::ScriptFuzz(bool keep_lines) : FuzzGuest(game_effect_script_fuzz_program()) {
  effect_test::install_objects_calls(guest_, keep_lines ? &printed_ : nullptr);
  const std::vector<u8> model = fuzz_model();
  const std::vector<u8> keys = fuzz_keyframes();
  const std::string pack = talvok::disc_writer::write_fpk({{"m.gmo", std::string(model.begin(), model.end()), false},
                                                           {"m.bam", std::string(keys.begin(), keys.end()), false}});
  const u32 at = guest_.put(0, {reinterpret_cast<const u8*>(pack.data()), pack.size()});
  u32 made = 0;
  if (!guest_.call(symbols::sym_eft_script_fuzz_setup, {at, static_cast<u32>(pack.size())}, made) || made != 1) {
    throw std::runtime_error("the effect-script fuzz set-up failed");
  }
  keep_start();
}

bool ScriptFuzz::run(const FuzzInput& input, u32& findings) {
  restart();
  const u32 words = guest_.put(kWordsAt, {reinterpret_cast<const u8*>(input.words.data()), input.words.size() * 4});
  const u32 signals = guest_.put(kSignalsAt, {reinterpret_cast<const u8*>(input.signals.data()), input.signals.size()});
  const bool returned = guest_.call(symbols::sym_eft_script_fuzz,
                                    {words, static_cast<u32>(input.words.size()), input.shape, signals}, findings);
  count_alive(symbols::sym_eft_script_fuzz_alive);
  return returned;
}

}  // namespace effect_fuzz
