/*
 * Runs guest functions by address and passes texts through guest memory, turning a stopped guest
 * into an exception.
 */
#include "data_guest.h"

#include <stdexcept>
#include <vector>

namespace data_test {

// The tables are filled here, so a failed fill throws out of the constructor.
DataGuest::DataGuest() : guest_(game_data_calls_program()) { call(symbols::sym_GdTablesInit, {}); }

u32 DataGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  }
  return result;
}

std::string DataGuest::text(u32 address, u32 limit) {
  std::string out;
  for (u32 i = 0; i < limit; ++i) {
    const char c = static_cast<char>(guest_.runtime().memory.load8(address + i));
    // Without a NUL the text ends after `limit` bytes.
    if (c == '\0') break;
    out += c;
  }
  return out;
}

u32 DataGuest::put_text(const std::string& text) {
  std::vector<kelprun::u8> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return guest_.put(kText - GuestCall::kInput, bytes);
}

}  // namespace data_test
