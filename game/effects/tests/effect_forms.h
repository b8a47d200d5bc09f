// The forms tables as the assembler reads them, each parsed once: the effect forms
// (game/effects/script/eft_forms.csv, at EFFECT_FORMS_CSV) and, where SEQ_FORMS_CSV names it,
// the sequence forms (game/script/seq_forms.csv): what the tests and the fuzz runs write
// effect and sequence programs with.
#pragma once

#include <fstream>
#include <sstream>
#include <vector>

#include "talvok/seq_asm/seq_asm.h"

namespace effect_test {

inline std::vector<talvok::seq_asm::CommandForm> forms_in(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return talvok::seq_asm::parse_forms(text.str());
}

inline const std::vector<talvok::seq_asm::CommandForm>& effect_forms() {
  static const std::vector<talvok::seq_asm::CommandForm> forms = forms_in(EFFECT_FORMS_CSV);
  return forms;
}

#ifdef SEQ_FORMS_CSV
inline const std::vector<talvok::seq_asm::CommandForm>& sequence_forms() {
  static const std::vector<talvok::seq_asm::CommandForm> forms = forms_in(SEQ_FORMS_CSV);
  return forms;
}
#endif

}  // namespace effect_test
