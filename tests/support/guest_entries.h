#pragma once
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "support/guest_call.h"
#include "support/guest_floats.h"

namespace test_support {

// A recompiled test program whose entries the tests call one at a time: a call that stops
// the module throws with the runtime's error; words and floats pass through guest memory.
class GuestEntries {
 public:
  explicit GuestEntries(const RecompiledProgram& program) : guest_(program) {}

  kelprun::u32 call(kelprun::u32 function, std::initializer_list<kelprun::u32> args) {
    kelprun::u32 result = 0;
    if (!guest_.call(function, args, result)) {
      throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
    }
    return result;
  }
  kelprun::u32 word(kelprun::u32 address) { return guest_.runtime().memory.load32(address); }
  void set_word(kelprun::u32 address, kelprun::u32 value) { guest_.runtime().memory.store32(address, value); }
  template <std::size_t N>
  std::array<float, N> floats(kelprun::u32 address) {
    return read_floats<N>(guest_.runtime().memory, address);
  }
  template <std::size_t N>
  kelprun::u32 put(kelprun::u32 address, const std::array<float, N>& values) {
    return write_floats(guest_.runtime().memory, address, values);
  }
  kelprun::Runtime& runtime() { return guest_.runtime(); }

 private:
  GuestCall guest_;
};

}  // namespace test_support
