/*
 * Tallies a check, reports a failure to the chosen stream and returns the result.
 */
#include "check_recorder.h"

namespace padcheck {

bool CheckRecorder::check(bool passed, int line, const char* condition) {
  checks += 1;
  if (!passed) {
    failed += 1;
    std::fprintf(out, "FAILED line %d: %s\n", line, condition);
  }
  return passed;
}

}  // namespace padcheck
