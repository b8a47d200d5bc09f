// The structured fuzz programs' operand rules: the pool registers an instruction may be handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "structured_program.h"

namespace {

namespace asm_ = talvok::seq_asm;

constexpr int kInputs = 2000;

std::string forms_text() {
  std::ifstream in(COMMAND_FORMS);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<asm_::CommandForm> forms_named(std::initializer_list<const char*> names) {
  std::vector<asm_::CommandForm> forms = seq_fuzz::fuzzable_forms(forms_text());
  std::erase_if(forms, [&](const asm_::CommandForm& form) {
    return std::none_of(names.begin(), names.end(), [&](const char* name) { return form.name == name; });
  });
  return forms;
}

// How many of the inputs' programs name the register, and how many a field of its object.
struct Uses {
  int as_register = 0;
  int as_field_base = 0;
};

Uses uses_of(int reg, const std::vector<asm_::CommandForm>& forms, bool model_part) {
  const std::regex named("(^|[ ,])r" + std::to_string(reg) + "($|[,\n])");
  const std::string field = "[r" + std::to_string(reg) + "+";
  std::mt19937 random(7);
  Uses uses;
  for (int i = 0; i < kInputs; ++i) {
    std::vector<uint8_t> bytes(64);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const auto source = seq_fuzz::structured_source(bytes, forms, model_part);
    if (!source) continue;
    if (std::regex_search(*source, named)) ++uses.as_register;
    if (source->find(field) != std::string::npos) ++uses.as_field_base;
  }
  return uses;
}

constexpr int kMotionPlayer = 10, kModelPart = 9;

TEST(StructuredProgram, FormsThatFreeTheirOperandAreNeverHandedTheMotionPlayer) {
  for (const char* name : {"free", "realloc", "mdl_destroy", "mdl_release_entry", "mot_destroy"}) {
    const auto forms = forms_named({name});
    ASSERT_EQ(forms.size(), 1u) << name;
    const Uses uses = uses_of(kMotionPlayer, forms, true);
    EXPECT_EQ(uses.as_register, 0) << name;
    EXPECT_EQ(uses.as_field_base, 0) << name;
    // The scratch register that stands in is still chosen.
    EXPECT_GT(uses_of(18, forms, true).as_register, 0) << name;
  }
}

TEST(StructuredProgram, OtherFormsReachTheMotionPlayerAndItsFields) {
  for (const char* name : {"mot_step", "mot_wait_frame", "cam_eye_move_from_orbit", "mdl_free_block"}) {
    const Uses uses = uses_of(kMotionPlayer, forms_named({name}), false);
    EXPECT_GT(uses.as_register, 0) << name;
    EXPECT_GT(uses.as_field_base, 0) << name;
  }
}

TEST(StructuredProgram, TheModelPartOnlyWhenAllowedAndNeverByField) {
  const auto forms = forms_named({"mot_step", "mdl_destroy"});
  const Uses barred = uses_of(kModelPart, forms, false);
  EXPECT_EQ(barred.as_register, 0);
  const Uses allowed = uses_of(kModelPart, forms, true);
  EXPECT_GT(allowed.as_register, 0);
  EXPECT_EQ(allowed.as_field_base, 0);
}

// The inline words of each line of the inputs' programs that uses the form: its items after
// the form's operands.
std::vector<std::vector<long long>> words_of(const char* form, int operands) {
  const auto forms = forms_named({form});
  EXPECT_EQ(forms.size(), 1u) << form;
  std::mt19937 random(11);
  std::vector<std::vector<long long>> lines;
  for (int i = 0; i < kInputs; ++i) {
    std::vector<uint8_t> bytes(64);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const auto source = seq_fuzz::structured_source(bytes, forms, false);
    if (!source) continue;
    std::istringstream text(*source);
    for (std::string line; std::getline(text, line);) {
      if (line.rfind(std::string("  ") + form + " ", 0) != 0) continue;
      std::vector<long long> words;
      std::istringstream items(line.substr(line.find(' ', 2) + 1));
      int item = 0;
      for (std::string cell; std::getline(items, cell, ','); ++item) {
        if (item >= operands) words.push_back(std::stoll(cell));
      }
      lines.push_back(words);
    }
  }
  return lines;
}

// The spawns that try every object their word asks for, even when the pool is full: the
// lightning emitters around a node by their count word, a small number below 1 and past the
// pool's 16 too; a ring's items by word 5 of its block, whose offset lies in the program
// area's zeroed end, on whole words. Their other words (where they have any) still take any
// word.
TEST(StructuredProgram, TheWordsThatSetHowManyObjectsASpawnTriesAreBounded) {
  struct Case {
    const char* form;
    int operands;
    std::size_t word;  // its place among the inline words
    long long low, high;  // the bound
    long long some_below, some_above;  // values the bound still gives
  };
  constexpr long long kZeroed = 0x2000, kZeroedLast = 0x2000 + 4 * 255;
  const Case cases[] = {{"effect_lightning_around", 2, 1, -4, 59, 1, 16},
                        {"effect_lightning_around_point", 2, 4, -4, 59, 1, 16},
                        {"effect_ring", 2, 0, kZeroed, kZeroedLast, kZeroed + 512, kZeroed + 512},
                        {"effect_ring_two_blocks", 2, 0, kZeroed, kZeroedLast, kZeroed + 512, kZeroed + 512},
                        {"effect_ring_on_node", 2, 0, kZeroed, kZeroedLast, kZeroed + 512, kZeroed + 512},
                        {"effect_ring_oriented", 2, 0, kZeroed, kZeroedLast, kZeroed + 512, kZeroed + 512},
                        {"effect_ring_on_matrix", 1, 0, kZeroed, kZeroedLast, kZeroed + 512, kZeroed + 512},
                        {"effect_ring_held", 1, 0, kZeroed, kZeroedLast, kZeroed + 512, kZeroed + 512}};
  for (const Case& c : cases) {
    int lines = 0, below = 0, above = 0, other_words = 0, any_other = 0;
    for (const std::vector<long long>& words : words_of(c.form, c.operands)) {
      ASSERT_GT(words.size(), c.word) << c.form;
      const long long w = words[c.word];
      ++lines;
      EXPECT_GE(w, c.low) << c.form;
      EXPECT_LE(w, c.high) << c.form;
      if (c.low == kZeroed) {
        EXPECT_EQ(w % 4, 0) << c.form << ": on a whole word";
      }
      below += w < c.some_below ? 1 : 0;
      above += w > c.some_above ? 1 : 0;
      other_words += static_cast<int>(words.size()) - 1;
      for (std::size_t k = 0; k < words.size(); ++k) any_other += k != c.word && (words[k] > 59 || words[k] < -4);
    }
    EXPECT_GT(lines, 0) << c.form;
    EXPECT_GT(below, 0) << c.form;
    EXPECT_GT(above, 0) << c.form;
    if (other_words > 0) {
      EXPECT_GT(any_other, 0) << c.form << ": the other words still any word";
    }
  }
}

// The forms whose inline word holds two halves are written (two 16-bit values) and assemble.
TEST(StructuredProgram, FormsOfHalvesAreWrittenAndAssemble) {
  const auto forms = forms_named({"chr_pad_request", "chr_pad_feedback"});
  ASSERT_EQ(forms.size(), 2u);
  const std::vector<asm_::CommandForm> all = asm_::parse_forms(forms_text());
  std::mt19937 random(7);
  int written = 0;
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> bytes(64);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const auto source = seq_fuzz::structured_source(bytes, forms, false);
    if (!source) continue;
    ++written;
    EXPECT_NO_THROW(asm_::assemble(*source, all)) << *source;
  }
  EXPECT_GT(written, 150);
}

// The record family's programs reach the save menus', the wireless and the ranking bridges
// (every one of their forms, none held back) besides the set-up, progress, options and flag
// groups, and assemble; no other family is handed them.
TEST(StructuredProgram, TheRecordFamilyReachesTheSaveWirelessAndRankingBridges) {
  const std::string text = forms_text();
  const std::vector<asm_::CommandForm> all = asm_::parse_forms(text);
  const std::vector<asm_::CommandForm> records = seq_fuzz::records_forms(text);
  const auto of_group = [](const std::vector<asm_::CommandForm>& forms, uint32_t group) {
    std::vector<std::string> names;
    for (const asm_::CommandForm& form : forms) {
      if (form.group == group) names.push_back(form.name);
    }
    return names;
  };
  const std::vector<std::vector<asm_::CommandForm>> other_families = {
      seq_fuzz::menus_forms(text), seq_fuzz::layout_forms(text), seq_fuzz::fighter_forms(text),
      seq_fuzz::battle_flow_forms(text), seq_fuzz::battle_forms(text)};
  struct Case {
    uint32_t group;
    std::size_t forms;  // in the forms' file
  };
  const Case cases[] = {{120, 58}, {135, 92}, {136, 30}, {60, 0}, {62, 0}, {65, 0}, {68, 0}, {121, 0}, {122, 0}};
  std::mt19937 random(5);
  std::string programs;
  for (int i = 0; i < kInputs; ++i) {
    std::vector<uint8_t> bytes(64);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const auto source = seq_fuzz::structured_source(bytes, records, false);
    if (!source) continue;
    EXPECT_NO_THROW(asm_::assemble(*source, all)) << *source;
    programs += *source;
  }
  for (const Case& c : cases) {
    const std::vector<std::string> names = of_group(records, c.group);
    EXPECT_FALSE(names.empty()) << c.group;
    if (c.forms != 0) {
      EXPECT_EQ(names.size(), c.forms) << c.group;
      EXPECT_EQ(names, of_group(all, c.group)) << c.group;
    }
    const std::size_t used = std::count_if(names.begin(), names.end(), [&](const std::string& name) {
      return programs.find("  " + name + "\n") != std::string::npos || programs.find("  " + name + " ") != std::string::npos;
    });
    EXPECT_EQ(used, names.size()) << c.group << ": every form in some program";
    for (const std::vector<asm_::CommandForm>& family : other_families) {
      EXPECT_TRUE(of_group(family, c.group).empty()) << c.group;
    }
  }
}

}  // namespace
