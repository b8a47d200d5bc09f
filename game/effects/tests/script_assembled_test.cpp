// Effect programs written with the assembler against the machine, recompiled and under
// qemu-mipsel: every descriptor and placement resolves where the listing puts its words, and
// the next instruction is the one behind what the listing says the instruction reads.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "effect_forms.h"
#include "script_cases.h"
#include "talvok/seq_asm/seq_asm.h"

namespace {

using namespace effect_test;
namespace sa = talvok::seq_asm;

sa::Assembly assembled(const std::string& source) { return sa::assemble(".effect t\n" + source, {}, effect_forms()); }

Words words_of(const sa::Assembly& assembly) {
  Words words(assembly.bytes.size() / 4);
  std::memcpy(words.data(), assembly.bytes.data(), words.size() * 4);
  return words;
}

// A one-instruction case: its next pc is the listing's end of the instruction.
Case one(const std::string& name, const std::string& source, Words regs, Words cells, Words ints, std::vector<Want> want) {
  const sa::Assembly assembly = assembled(source);
  want.push_back(eq(kNext, at(assembly.instructions.at(0).end / 4)));
  return {name, words_of(assembly), std::move(regs), std::move(cells), std::move(ints), std::move(want)};
}

// A program run as a main program to its yield.
Case program(const std::string& name, const std::string& source, std::vector<Want> want) {
  return {name, words_of(assembled(source)), {}, {}, {}, std::move(want), true};
}

// The address of B, written to r3, is the listing's extra word of operand B.
Case address_of_extra(const std::string& name, const std::string& source) {
  const sa::Assembly assembly = assembled(source);
  const sa::PlacedInstruction& placed = assembly.instructions.at(0);
  return one(name, source, {}, {}, {}, {eq(kR3, at(static_cast<u32>(placed.operands.at(1).extra_offset) / 4))});
}

// Fixed-address cells differ between the builds: only differences of addresses are kept.
constexpr const char* kClear = "mov r3, #0\nmov r4, #0\nstop\n";

TEST(EffectScriptAssembled, EveryDescriptorAndPlacementAsTheListingPlacesIt) {
  const std::vector<Case> cases = {
      one("registers: B in the head", "mov r3, r4", {0, 6}, {}, {}, {eq(kR3, 6)}),
      address_of_extra("immediate: the address of its extra word", "addr r3, #5"),
      one("A with extra words: B's descriptor in a low byte", "mov [r11+4], #77", {}, {}, {}, {eq(kCell1, 77)}),
      one("A and B both indexed", "mov [r11+8], [r11+0]", {}, {9}, {}, {eq(kCell2, 9)}),
      one("45 with an index register", "addr r3, [r4+0x100]", {0, 0x23}, {}, {}, {eq(kR3, 0x123)}),
      one("45 with a negative displacement", "addr r3, [r4-0x10]", {0, 0x23}, {}, {}, {eq(kR3, 0x13)}),
      one("45 with a nested immediate", "addr r3, [#0x40+0x100]", {}, {}, {}, {eq(kR3, 0x140)}),
      one("45 nested in 45", "addr r3, [[r11+0]+4]", {}, {0x1000}, {}, {eq(kR3, 0x1004)}),
      one("45 with a nested 49", "addr r3, [i[r5]+2]", {0, 0, 1}, {}, {0, 0x500}, {eq(kR3, 0x502)}),
      one("48: an element", "mov r3, i2", {}, {}, {5, 6, 7, 8}, {eq(kR3, 7)}),
      one("49 on a register", "mov r3, i[r5]", {0, 0, 3}, {}, {5, 6, 7, 8}, {eq(kR3, 8)}),
      one("49 on an immediate", "mov r3, i[#1]", {}, {}, {5, 6, 7, 8}, {eq(kR3, 6)}),
      one("49 as A: its words, then B's descriptor word", "mov i[#0], [r11+4]", {}, {0, 42}, {}, {eq(kInt0, 42)}),
      one("a third operand in its own word", "add r3, r4, #5", {0, 6}, {}, {}, {eq(kR3, 11)}),
      one("a third operand after indexed A and B", "add [r11+0], [r11+4], [r11+8]", {}, {0, 2, 3},
          {}, {eq(kCell0, 5)}),
      one("five operands", "pack r3, #1, #2, #3, #4", {}, {}, {}, {eq(kR3, 0x04030201)}),
      program("fixed records: D + the record's base",
              std::string("addr r3, battle\naddr r4, [battle+8]\nsub r5, r4, r3\n") + kClear, {eq(kR5, 8)}),
      program("shared vectors and matrices",
              std::string("addr r3, v0\naddr r4, v2\nsub r5, r4, r3\naddr r3, m0\naddr r4, m3\nsub r6, r4, r3\n") + kClear,
              {eq(kR5, 24), eq(kR6, 192)}),
      program("labels from the label word, forward and back",
              "mov r23, #2\nback: dbr back\nmov r3, #1\njmp there\nmov r3, #5\nthere: stop",
              {eq(kR3, 1), eq(kR23, 0), eq(kR0, at(10))}),
      program("inline text then the next instruction", "note \"abcd\"\nmov r3, #7\nstop", {eq(kR3, 7)}),
  };
  run_cases(cases);
}

// Every form of the arithmetic, float, bound-model and node-matrix families, operands
// immediates (1 in arithmetic: no 0 / 0, whose NaN differs between the builds), words 0, a
// label to the next instruction and a text: the machine takes the words the form's shape
// writes (no bindings: nothing moves).
TEST(EffectScriptAssembled, FormsTakeTheWordsTheirShapesWrite) {
  std::vector<Case> cases;
  for (const sa::CommandForm& form : effect_forms()) {
    if (form.group != 5 && form.group != 8 && form.group != 14 && form.group != 17) continue;
    // Bound-model and node-matrix operands name bindings, models and matrices: 0, none.
    const std::string value = form.group == 14 || form.group == 17 ? "#0" : "#1";
    std::string source = form.name;
    for (std::size_t i = 0; i < form.shape.size(); ++i) {
      const char item = form.shape[i];
      source += (i == 0 ? " " : ", ");
      source += item == 'w' ? "0" : item == '2' ? "r3, " + value : item == 'c' ? "after" : item == 't' ? "\"abc\"" : value;
    }
    cases.push_back(one(form.name, source + "\nafter: stop", {}, {}, {}, {eq(kFlags, 0x400008u)}));
  }
  ASSERT_GE(cases.size(), 50u);
  run_cases(cases);
}

// Every effect-command form on null targets (operands 0, inline words 1, names "abc"): the
// command takes the words its form's shape writes and the instance runs on. Left out, their
// own cases cover them: the time scale's start (a scale of 0 would hold what follows), the
// fading light's rows, the objects made without a target, whose addresses differ between
// the builds, and the forms whose words hang on a form word other than 1 (the debug capsule
// and line, most of the shots' change and table forms).
TEST(EffectScriptAssembled, EffectCommandFormsTakeTheWordsTheirShapesWrite) {
  constexpr uint32_t kFadingLightCommand = 32;
  const std::set<std::string> left_out = {
      "effect_time_scale",   "effect_tint",         "effect_tint_fan",     "effect_tint_flash",
      "effect_tint_plain",   "effect_ring",         "effect_ring_plain",   "effect_ring_two_blocks",
      "effect_ring_on_matrix", "effect_ring_on_node", "effect_ring_held",  "effect_ring_oriented",
      "effect_streak",       "effect_streak_timed", "effect_streak_at",    "effect_swing",
      "effect_swing_edges",  "effect_swing_timed",  "effect_ripple",       "effect_trail_ribbon",
      "effect_screen_wave",  "effect_screen_wave_tagged", "effect_beam",     "effect_shock_ring",
      "effect_shatter",      "effect_lightning",    "effect_lightning_around", "effect_lightning_around_point",
      "effect_spline_band",  "effect_flare",        "effect_ring_band",    "effect_ring_band_on_fighter",
      "effect_tether",       "effect_tether_on_nodes", "effect_weapon_trail", "effect_strands",
      "effect_strands_along", "effect_emit_trail",  "effect_emit_trail_owned",
      "effect_chain_band",   "effect_chain_band_rooted", "effect_debug_capsule", "effect_debug_line",
      "effect_node_tween",   "effect_shot_change_hits", "effect_shot_change_trajectory",
      "effect_shot_change_height", "effect_shot_change_push",
      "effect_shot_param_pair", "effect_shot_param_skip", "effect_shot_param_clear",
      "effect_shot_kind_words", "effect_shot_kind_random", "effect_shot_kind_word",
      "effect_shot_kind_draw", "effect_shot_kind_six", "effect_shot_apply_change"};
  std::vector<Case> cases;
  for (const sa::CommandForm& form : effect_forms()) {
    if (form.group != 90 || left_out.count(form.name) != 0 || (form.sub & 0xFF) == kFadingLightCommand) continue;
    std::string source = form.name;
    for (std::size_t i = 0; i < form.shape.size(); ++i) {
      const char item = form.shape[i];
      source += (i == 0 ? " " : ", ");
      source += item == 'w' ? "1" : item == 't' ? "\"abc\"" : "#0";
    }
    cases.push_back(one(form.name, source, {}, {}, {}, {eq(kFlags, 0x400008u)}));
  }
  ASSERT_GE(cases.size(), 115u);
  run_cases(cases);
}

// Every shot and battle form on null targets (operands 0, words 0, a table label to the next
// instruction): the row takes the words its form's shape writes and the instance runs on.
// Sounds are left out (their cases play through the sound layer).
TEST(EffectScriptAssembled, ShotAndBattleFormsTakeTheWordsTheirShapesWrite) {
  std::vector<Case> cases;
  for (const sa::CommandForm& form : effect_forms()) {
    if ((form.group != 21 && form.group != 22) || form.name == "sound") continue;
    std::string source = form.name;
    for (std::size_t i = 0; i < form.shape.size(); ++i) {
      const char item = form.shape[i];
      source += (i == 0 ? " " : ", ");
      source += item == 'w' ? "0" : item == 'c' ? "after" : item == '2' ? "#0, #0" : "#0";
    }
    cases.push_back(one(form.name, source + "\nafter: stop", {}, {}, {}, {eq(kFlags, 0x400008u)}));
  }
  ASSERT_GE(cases.size(), 70u);
  run_cases(cases);
}

TEST(EffectScriptAssembled, LabelTargetsAreTheListingsLabels) {
  const sa::Assembly assembly = assembled("lea r3, there\nmov r4, #1\nthere: stop");
  const Case c{"lea", words_of(assembly), {}, {}, {}, {eq(kR3, at(assembly.labels.at("there") / 4)), eq(kNext, at(2))}};
  run_cases({c});
}

}  // namespace
