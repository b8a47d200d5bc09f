/*
 * Runs a handler over a table of cases, each on a new fixture where given follows base and can
 * override what it set.
 */
#include "chain_guest.h"

#include <gtest/gtest.h>

namespace fighters_test {

void RunChainCases(u32 function, const std::function<void(ChainGuest&)>& base, const std::vector<ChainCase>& cases) {
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChainGuest x;
    base(x);
    c.given(x);
    const int32_t answer = x.run(function);
    if (c.answer != kNoAnswer) EXPECT_EQ(answer, c.answer);
    c.then(x);
  }
}

}  // namespace fighters_test
