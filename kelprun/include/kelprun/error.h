#pragma once
#include <stdexcept>
#include <string>

namespace kelprun {

// Every runtime failure that must unwind through recompiled code.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kelprun
