#pragma once
// The run loop with the error stream captured, for the tests of the diagnostics it prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"

namespace test_support {

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs the loop from start for at most max dispatches; the lines written to the error stream.
inline std::vector<std::string> run_captured(kelprun::Runtime& rt, kelprun::u32 start, kelprun::u64 max) {
  testing::internal::CaptureStderr();
  kelprun::run_loop(rt, start, max);
  return lines_of(testing::internal::GetCapturedStderr());
}

}  // namespace test_support
