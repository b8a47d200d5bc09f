/*
 * Checks that is_normal_stop tells an ordinary end of a run from a guest error by the text of the
 * stop reason, including reasons with a varying tail such as an address; an empty reason is not
 * normal.
 */
#include "talvok/host/exit_codes.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

TEST(ExitCodes, NormalStopsAndGuestErrors) {
  struct Case {
    const char* reason;
    bool normal;
  } cases[] = {
      {"All PSP threads have ended", true},
      {"Dispatch limit reached at 0x08804000", true},
      {"The window was closed", true},
      {"determinism check: 600 frames", true},
      {"Guest memory access outside PSP RAM/EDRAM at 0x00000010", false},
      {"No recompiled function registered at 0x08900000", false},
      {"Missing HLE import sceCtrl::sceCtrlSetSamplingMode", false},
      {"Unsupported Allegrex instruction 0x0000000D at 0x08804010: special? not lowered yet", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_normal_stop(c.reason), c.normal) << c.reason;
}

}  // namespace
}  // namespace talvok
