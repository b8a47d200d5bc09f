#pragma once
#include <vulkan/vulkan.h>

#include <optional>
#include <string>
#include <string_view>

#include "kelprun/types.h"

// The development switch TALVOK_VULKAN_FAIL=<call name>:<n>[:<code>] (read once, and only with
// TALVOK_DEV starting with 1): the n-th call of that name made through vulkan_call is not made
// and answers the code (default -2, out of device memory), so the renderer's failure paths run
// on the real device. A call that fails that way leaves everything as it was, as a real
// out-of-memory answer does.
namespace talvok {

struct InjectedFailure {
  std::string call;
  kelprun::u64 nth = 0;  // from 1
  VkResult code = VK_ERROR_OUT_OF_DEVICE_MEMORY;
};

// Nothing for a malformed value: an empty name, a count that is not a number above 0, or a code
// that is not a negative number.
std::optional<InjectedFailure> parse_injected_failure(std::string_view text);

// Counts this call of the name; true (with the code) when it is the one to fail.
bool injected_failure_due(const char* call, VkResult& code);

// Makes the call unless the switch fails it.
template <class Call>
VkResult vulkan_call(const char* name, Call&& call) {
  VkResult code = VK_SUCCESS;
  if (injected_failure_due(name, code)) return code;
  return call();
}

// Reads the switch again from the environment and starts the count anew.
void reset_injected_failure_for_tests();

}  // namespace talvok
