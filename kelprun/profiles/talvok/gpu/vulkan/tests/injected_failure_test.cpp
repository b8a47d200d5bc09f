// The development switch that fails the n-th call of a name on the real device: its reading,
// and the start-up steps it fails (the renderer not started, the state as at program start).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "device/injected_failure.h"
#include "device/vulkan_state.h"
#include "lavapipe.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace talvok {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// A count of 0 or below is refused, so the n-th call is counted from 1. A code may be left out,
// which gives -2, but one that is written must be negative: both ":1:0" and ":1:5" are refused.
// The name may hold spaces and brackets, as "vkQueueSubmit (2D)" does.
TEST(InjectedFailureSwitch, ReadsNameCountAndCode) {
  struct Case {
    const char* text;
    bool valid;
    const char* call;
    u64 nth;
    int code;
  };
  const Case cases[] = {
      {"vkQueueSubmit (2D):1", true, "vkQueueSubmit (2D)", 1, -2},
      {"vkQueuePresentKHR:3:-4", true, "vkQueuePresentKHR", 3, -4},
      {"vkCreateDevice:12:-1000001004", true, "vkCreateDevice", 12, -1000001004},
      {"vkCreateDevice", false, "", 0, 0},
      {":1", false, "", 0, 0},
      {"vkCreateDevice:0", false, "", 0, 0},
      {"vkCreateDevice:-1", false, "", 0, 0},
      {"vkCreateDevice:2x", false, "", 0, 0},
      {"vkCreateDevice:", false, "", 0, 0},
      {"vkCreateDevice:1:0", false, "", 0, 0},
      {"vkCreateDevice:1:5", false, "", 0, 0},
      {"vkCreateDevice:1:", false, "", 0, 0},
      {"vkCreateDevice:1:-2:3", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<InjectedFailure> failure = parse_injected_failure(c.text);
    // An assertion and not an expectation, because the valid rows dereference the result below.
    // The refused rows stop after this check, so their empty name and zeros are only fillers.
    ASSERT_EQ(failure.has_value(), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(failure->call, c.call);
    EXPECT_EQ(failure->nth, c.nth);
    EXPECT_EQ(static_cast<int>(failure->code), c.code);
  }
}

class InjectedFailure : public LavapipeTest {
 protected:
  // The variables go before the reset, so the renderer state left for the next test is not made
  // with a failure still asked for.
  void TearDown() override {
    unsetenv("TALVOK_VULKAN_FAIL");
    unsetenv("TALVOK_DEV");
    reset_vulkan_for_tests();
    LavapipeTest::TearDown();
  }
  // Sets both variables first and resets afterwards, so counting begins afresh with the new value.
  // A test must call this before the vulkan_call it wants to fail.
  static void fail(const char* developer, const char* call) {
    setenv("TALVOK_DEV", developer, 1);
    setenv("TALVOK_VULKAN_FAIL", call, 1);
    reset_vulkan_for_tests();
  }
};

// Only the n-th call of that name fails, and only that once; other names count apart.
TEST_F(InjectedFailure, TheNthCallOfTheNameAnswersTheCodeWithoutBeingMade) {
  fail("1", "vkFake:2:-7");
  int made = 0;
  const auto call = [&] {
    ++made;
    return VK_SUCCESS;
  };
  EXPECT_EQ(vulkan_call("vkFake", call), VK_SUCCESS);
  EXPECT_EQ(vulkan_call("vkOther", call), VK_SUCCESS);
  EXPECT_EQ(vulkan_call("vkFake", call), static_cast<VkResult>(-7));
  EXPECT_EQ(vulkan_call("vkFake", call), VK_SUCCESS);
  // Four calls went through vulkan_call, but the lambda ran three times: the second vkFake got -7
  // in place of running it. The vkOther call in between did not move the vkFake count.
  EXPECT_EQ(made, 3);
}

TEST_F(InjectedFailure, WithoutTheDeveloperSwitchNothingFails) {
  fail("0", "vkFake:1");
  EXPECT_EQ(vulkan_call("vkFake", [] { return VK_SUCCESS; }), VK_SUCCESS);
}

TEST_F(InjectedFailure, AMalformedValueSaysSoAndFailsNothing) {
  // The capture opens before the switch is set, so the message is caught whether it is printed at
  // the reset or at the first call. The whole output is compared, so a message printed twice would
  // fail the test.
  CaptureStdout();
  fail("1", "vkFake");
  const VkResult result = vulkan_call("vkFake", [] { return VK_SUCCESS; });
  EXPECT_EQ(GetCapturedStdout(),
            "[vulkan] TALVOK_VULKAN_FAIL \"vkFake\" is not <call name>:<n>[:<code>]; no failure injected\n");
  EXPECT_EQ(result, VK_SUCCESS);
}

// A failed start-up step: its line, no renderer, and everything made so far gone; the next
// start (the switch spent) works.
TEST_F(InjectedFailure, AFailedStartUpStepLeavesTheStateAsAtProgramStart) {
  struct Case {
    const char* fail;
    const char* line;
  };
  // The rows without a code expect the default -2 in the printed line; the vkCreateDevice row
  // shows that a code given in the switch reaches the line unchanged.
  const Case cases[] = {
      {"vkCreateInstance:1", "[vulkan] vkCreateInstance failed (-2)\n"},
      {"vkCreateDevice:1:-3", "[vulkan] vkCreateDevice failed (-3)\n"},
      {"vkCreateCommandPool:1", "[vulkan] vkCreateCommandPool failed (-2)\n"},
      {"vkCreateGraphicsPipelines (2D):1", "[vulkan] vkCreateGraphicsPipelines (2D) failed (-2)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    fail("1", c.fail);
    CaptureStdout();
    EXPECT_FALSE(vulkan_start(nullptr));
    const std::string printed = GetCapturedStdout();
    EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    EXPECT_EQ(printed.find("[vulkan] started on "), std::string::npos) << printed;
    EXPECT_FALSE(vulkan_started());
    const VulkanState& v = vulkan_state();
    EXPECT_EQ(v.instance, VK_NULL_HANDLE);
    EXPECT_EQ(v.device, VK_NULL_HANDLE);
    EXPECT_EQ(v.command_pool, VK_NULL_HANDLE);
    EXPECT_FALSE(v.batch.ready);
    EXPECT_FALSE(v.native_ready);
    CaptureStdout();
    // The environment still names the failing call. This start works because the first call of
    // that name has already been counted, so a failed start must not set the count back.
    EXPECT_TRUE(vulkan_start(nullptr));
    EXPECT_NE(GetCapturedStdout().find("[vulkan] started on "), std::string::npos);
    vulkan_stop();
  }
}

}  // namespace
}  // namespace talvok
