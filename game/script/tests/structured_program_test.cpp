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

}  // namespace
