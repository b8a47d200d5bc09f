#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "kelprun/runtime.h"

namespace talvok::test {

using kelprun::u32;
using kelprun::u64;

// A booted kernel (its first thread is the caller of every call) with the system calls
// installed and a fixed clock base.
class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Calls the handler registered for (module, nid) with a0, a1, ... on the live context.
  void call(const char* module, u32 nid, std::initializer_list<u32> args = {});
  u32 v0() const { return rt.context.gpr(kelprun::AllegrexContext::kV0); }

  kelprun::Runtime rt{0x2000000};
};

}  // namespace talvok::test
