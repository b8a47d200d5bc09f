#pragma once
#include <stdlib.h>

#include <vector>

namespace test_support {

// Sets or clears environment variables for one scope; every name given is unset at its end.
class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const char* name : names_) unsetenv(name);
  }
  // A null value clears the variable.
  ScopedEnvironment& set(const char* name, const char* value) {
    names_.push_back(name);
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
    return *this;
  }

 private:
  std::vector<const char*> names_;
};

}  // namespace test_support
