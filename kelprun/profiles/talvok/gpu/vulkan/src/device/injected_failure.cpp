/*
 * Parses the failure switch and counts matching calls against it. The first query reads the
 * environment once, whichever thread gets there first; after that injected_failure_due compares
 * names and counts only the calls that match.
 */
#include "device/injected_failure.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <mutex>

#include "kelprun/env.h"

namespace talvok {

namespace {

template <class Number>
bool read_number(std::string_view text, Number& out) {
  // from_chars stops at the first character that doesn't fit, so reaching the end is required too:
  // "3x" is refused, as are an empty text and a number out of range.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return !text.empty() && error == std::errc{} && stop == end;
}

struct InjectedFailureSwitch {
  std::optional<InjectedFailure> failure;
  // Atomic, so calls from several threads each get their own number.
  std::atomic<kelprun::u64> calls{0};
};

InjectedFailureSwitch& injected_switch() {
  static InjectedFailureSwitch state;
  return state;
}

std::once_flag switch_read;

void read_switch() {
  InjectedFailureSwitch& s = injected_switch();
  s.failure.reset();
  s.calls = 0;
  if (!kelprun::env_text("TALVOK_DEV").starts_with('1')) return;
  const std::string_view text = kelprun::env_text("TALVOK_VULKAN_FAIL");
  if (text.empty()) return;
  s.failure = parse_injected_failure(text);
  if (s.failure) return;
  std::printf("[vulkan] TALVOK_VULKAN_FAIL \"%.*s\" is not <call name>:<n>[:<code>]; no failure injected\n",
              static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

}  // namespace

// For "vkCreateDevice:2:-3" the name ends at the first colon, the rest is "2:-3", its colon splits
// off code -3, and "2" becomes nth. Without a second colon the default code stays.
std::optional<InjectedFailure> parse_injected_failure(std::string_view text) {
  const std::size_t first = text.find(':');
  if (first == 0 || first == std::string_view::npos) return std::nullopt;
  InjectedFailure failure;
  failure.call = std::string(text.substr(0, first));
  std::string_view rest = text.substr(first + 1);
  const std::size_t second = rest.find(':');
  if (second != std::string_view::npos) {
    int code = 0;
    if (!read_number(rest.substr(second + 1), code) || code >= 0) return std::nullopt;
    failure.code = static_cast<VkResult>(code);
    rest = rest.substr(0, second);
  }
  if (!read_number(rest, failure.nth) || failure.nth == 0) return std::nullopt;
  return failure;
}

bool injected_failure_due(const char* call, VkResult& code) {
  std::call_once(switch_read, read_switch);
  InjectedFailureSwitch& s = injected_switch();
  if (!s.failure || s.failure->call != call) return false;
  // Equality makes the switch fire once: with nth 2 the first call runs, the second fails, and the
  // third runs again.
  if (++s.calls != s.failure->nth) return false;
  code = s.failure->code;
  return true;
}

void reset_injected_failure_for_tests() {
  // Uses up the once flag, so that a later first query doesn't read the switch again and zero the
  // count.
  std::call_once(switch_read, [] {});
  read_switch();
}

}  // namespace talvok
