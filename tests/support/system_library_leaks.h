#pragma once
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace test_support {

// The system's window and GL libraries, which SDL loads and unloads itself, leave allocations
// whose stacks the leak checker cannot read once they are unloaded; while this object lives,
// nothing allocated is leak-checked.
#if defined(__SANITIZE_ADDRESS__)
struct SystemLibraryLeaksIgnored {
  SystemLibraryLeaksIgnored() { __lsan_disable(); }
  ~SystemLibraryLeaksIgnored() { __lsan_enable(); }
};
#else
struct SystemLibraryLeaksIgnored {};
#endif

}  // namespace test_support
