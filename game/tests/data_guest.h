#pragma once
#include <initializer_list>
#include <string>

#include "game_data_calls_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

// The game-data entries of the game module recompiled, called one at a time after the
// start-up's table fill; texts pass through the input area.
namespace data_test {

using kelprun::u32;
namespace symbols = recompiled_game_data_calls::symbols;

class DataGuest {
 public:
  static constexpr u32 kOut = GuestCall::kInput;
  static constexpr u32 kText = GuestCall::kInput + 0x1000;

  DataGuest();
  u32 call(u32 function, std::initializer_list<u32> args);
  u32 word(u32 address) { return guest_.runtime().memory.load32(address); }
  void set_word(u32 address, u32 value) { guest_.runtime().memory.store32(address, value); }
  // The NUL-terminated text at the address (at most `limit` bytes).
  std::string text(u32 address, u32 limit = 1024);
  // Puts a NUL-terminated text at kText; its address.
  u32 put_text(const std::string& text);
  kelprun::Runtime& runtime() { return guest_.runtime(); }

 private:
  GuestCall guest_;
};

}  // namespace data_test
