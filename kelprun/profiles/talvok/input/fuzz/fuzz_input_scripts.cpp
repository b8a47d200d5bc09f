// The four script grammars on the same text.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "talvok/input/input_scripts.h"

// The copy supplies the terminating NUL the parsers need; they see nothing past an embedded one.
// The queries use the lists just parsed, and the reset keeps them from leaking into the next
// input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ostringstream out;
  talvok::parse_key_script(text.c_str(), out);
  talvok::parse_pad_script(text.c_str(), out);
  talvok::parse_menu_script(text.c_str(), out);
  talvok::parse_input_script(text.c_str(), out);
  talvok::run_menu_script(0, 1000);
  talvok::input_script_buttons(500000);
  talvok::scripted_pad_state(500);
  talvok::reset_input_scripts();
  return 0;
}
