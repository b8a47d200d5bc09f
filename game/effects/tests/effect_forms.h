// The effect forms table (game/effects/script/eft_forms.csv, at EFFECT_FORMS_CSV) as the
// assembler reads it, parsed once: what the tests and the fuzz run write effect programs with.
#pragma once

#include <fstream>
#include <sstream>
#include <vector>

#include "talvok/seq_asm/seq_asm.h"

namespace effect_test {

inline const std::vector<talvok::seq_asm::CommandForm>& effect_forms() {
  static const std::vector<talvok::seq_asm::CommandForm> forms = [] {
    std::ifstream in(EFFECT_FORMS_CSV);
    std::ostringstream text;
    text << in.rdbuf();
    return talvok::seq_asm::parse_forms(text.str());
  }();
  return forms;
}

}  // namespace effect_test
