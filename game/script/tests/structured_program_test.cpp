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

std::vector<asm_::CommandForm> forms_named(std::initializer_list<const char*> names) {
  std::ifstream in(COMMAND_FORMS);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<asm_::CommandForm> forms = seq_fuzz::fuzzable_forms(text.str());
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

// The lightning spawns around a node make as many emitters as their count word says, one try
// each even when the pool is full: that word is a small number, below and past the pool's 16,
// while their other words still take any word.
TEST(StructuredProgram, TheLightningSpawnsCountsAreSmallAndTheirOtherWordsAny) {
  struct Case {
    const char* form;
    std::size_t count;  // the count's place among the inline words
  };
  for (const Case c : {Case{"effect_lightning_around", 1}, Case{"effect_lightning_around_point", 4}}) {
    const auto forms = forms_named({c.form});
    ASSERT_EQ(forms.size(), 1u) << c.form;
    std::mt19937 random(11);
    int lines = 0, none = 0, past_pool = 0, large_other = 0;
    for (int i = 0; i < kInputs; ++i) {
      std::vector<uint8_t> bytes(64);
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
      const auto source = seq_fuzz::structured_source(bytes, forms, false);
      if (!source) continue;
      std::istringstream text(*source);
      for (std::string line; std::getline(text, line);) {
        if (line.rfind(std::string("  ") + c.form + " ", 0) != 0) continue;
        ++lines;
        std::vector<long long> words;
        std::istringstream items(line.substr(line.find(' ', 2) + 1));
        int item = 0;
        for (std::string cell; std::getline(items, cell, ','); ++item) {
          if (item >= 2) words.push_back(std::stoll(cell));  // after the two operands
        }
        ASSERT_GT(words.size(), c.count) << line;
        const long long count = words[c.count];
        EXPECT_GE(count, -4) << line;
        EXPECT_LE(count, 59) << line;
        none += count < 1 ? 1 : 0;
        past_pool += count > 16 ? 1 : 0;
        for (std::size_t w = 0; w < words.size(); ++w) large_other += w != c.count && (words[w] > 59 || words[w] < -4);
      }
    }
    EXPECT_GT(lines, 0) << c.form;
    EXPECT_GT(none, 0) << c.form << ": counts that make nothing";
    EXPECT_GT(past_pool, 0) << c.form << ": counts past the pool";
    EXPECT_GT(large_other, 0) << c.form << ": the other words still any word";
  }
}

}  // namespace
