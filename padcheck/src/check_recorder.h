#pragma once
#include <cstdio>

// Counts the checks made and prints each one that fails with its line and its condition as
// written in the source.
namespace padcheck {

struct CheckRecorder {
  int checks = 0;
  int failed = 0;
  std::FILE* out = stdout;

  bool check(bool passed, int line, const char* condition);
};

}  // namespace padcheck
