/*
 * Pins the clock mapping to exact values in Hz and the PLL switch times to exact microseconds.
 */
#include "talvok/system/clock_rates.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;
using kelprun::u64;

TEST(ClockRates, PllRequestsSelectOneOfFourRatesAndTheBusFollows) {
  // Each pair of rows holds the lowest and highest request of one band, so a limit moved by one
  // fails. The bus is worked out from the mapped PLL rate, as the power call does.
  struct Case {
    u32 request;
    i32 pll, bus;
  } cases[] = {{19, 190285721, 95142860},   {190, 190285721, 95142860},
               {191, 222000000, 111000000}, {222, 222000000, 111000000},
               {223, 266399994, 133199997}, {266, 266399994, 133199997},
               {267, 333000000, 166500000}, {333, 333000000, 166500000}};
  for (const Case& c : cases) {
    EXPECT_EQ(pll_rate_for(c.request), c.pll) << c.request;
    EXPECT_EQ(bus_rate_for(c.pll), c.bus) << c.request;
  }
}

TEST(ClockRates, CpuRateIsTheMultipleOfTheDividerStepBelowTheRequest) {
  // The expected rates include the single-precision rounding: 100 MHz on a 222 MHz PLL is 230
  // steps, about 99921722 Hz, stored as 99921720. A request for 222 stays exact on the 266 PLL
  // too.
  struct Case {
    u32 cpu;
    i32 pll, expected;
  } cases[] = {
      {111, 222000000, 110782776}, {100, 222000000, 99921720},
      {300, 333000000, 299765152}, {190, 190285721, 189913344},
      {266, 266399994, 265878656}, {333, 333000000, 333000000},  // exact at the top rates
      {222, 222000000, 222000000}, {222, 266399994, 222000000},
      {150, 222000000, 149882576}, {1, 190285721, 744758},  // step 372379.1: two steps below 1 MHz
  };
  for (const Case& c : cases)
    EXPECT_EQ(cpu_rate_for(c.cpu, c.pll), c.expected) << c.cpu << "@" << c.pll;
}

// The two short switches are tried in both directions; the other pairs take the long time.
TEST(ClockRates, SwitchTimesBetweenRates) {
  struct Case {
    i32 from, to;
    u64 us;
  } cases[] = {{190, 222, 15700},  {222, 190, 15700},  {266, 333, 16600},  {333, 266, 16600},
               {222, 333, 150000}, {190, 266, 150000}, {333, 190, 150000}, {222, 266, 150000}};
  for (const Case& c : cases)
    EXPECT_EQ(pll_switch_time(c.from, c.to), c.us) << c.from << "->" << c.to;
}

}  // namespace
}  // namespace talvok
