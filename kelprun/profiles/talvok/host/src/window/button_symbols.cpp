/*
 * Looks up a button's bit by its exact, case-sensitive symbol; 0, which is no button's bit, means
 * the symbol is unknown.
 */
#include "talvok/host/button_symbols.h"

namespace talvok {

kelprun::u32 psp_button_from_symbol(const std::string& symbol) {
  struct Named {
    const char* symbol;
    kelprun::u32 button;
  };
  static constexpr Named kButtons[] = {{"×", 0x4000}, {"○", 0x2000}, {"□", 0x8000},  {"△", 0x1000},
                                       {"L", 0x100},  {"R", 0x200},  {"START", 0x8}, {"SELECT", 0x1}};
  for (const Named& named : kButtons) {
    if (symbol == named.symbol) return named.button;
  }
  return 0;
}

}  // namespace talvok
