/*
 * Keeps several command sets in rotation so that a new job can be recorded while earlier ones
 * still run. A job nobody waited for leaves job_pending set; next_command_slot then parks its set
 * in a spare slot marked busy and takes that slot's set as the current one. Here busy is cleared
 * by waiting on the fence, not by polling it, and wait_submissions drains everything outstanding.
 * The cost log reads its switch once under a mutex and prints steps slower than a threshold.
 */
#include "native/command_slots.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include "device/vulkan_support.h"
#include "kelprun/env.h"

namespace talvok {

namespace {

std::optional<bool> cost_log;
std::mutex cost_log_mutex;

void exchange(CommandSet& a, CommandSet& b) { std::swap(a, b); }

}  // namespace

void next_command_slot() {
  VulkanState& v = vulkan_state();
  VulkanKept& k = vulkan_kept();
  if (!k.job_pending) return;
  CommandSlot* chosen = nullptr;
  for (CommandSlot& slot : v.command_slots) {
    if (!slot.busy) {
      chosen = &slot;
      break;
    }
  }
  if (chosen == nullptr) {
    chosen = &v.command_slots[0];
    for (CommandSlot& slot : v.command_slots) {
      // The lowest serial is the oldest submission, so likely the shortest wait: serials 7, 5 and
      // 6 pick the second slot.
      if (slot.set.serial < chosen->set.serial) chosen = &slot;
    }
    const auto start = std::chrono::steady_clock::now();
    timed_fence_wait(chosen->set.fence);
    k.late_wait_time += nanoseconds_since(start);
    ++k.jobs_waited_later;
    chosen->busy = false;
  }
  exchange(v.current, chosen->set);
  k.job_pending = false;
  // After the exchange the slot holds the set still running, so it is busy even if its former set
  // was just waited for.
  chosen->busy = true;
}

void wait_submissions() {
  VulkanState& v = vulkan_state();
  VulkanKept& k = vulkan_kept();
  bool any_busy = false;
  for (const CommandSlot& slot : v.command_slots) any_busy = any_busy || slot.busy;
  if (!k.job_pending && !any_busy) return;
  const auto start = std::chrono::steady_clock::now();
  if (k.job_pending) {
    timed_fence_wait(v.current.fence);
    k.job_pending = false;
  }
  for (CommandSlot& slot : v.command_slots) {
    if (!slot.busy) continue;
    timed_fence_wait(slot.set.fence);
    slot.busy = false;
  }
  k.late_wait_time += nanoseconds_since(start);
  ++k.jobs_waited_later;
}

bool frame_cost_log_on() {
  const std::lock_guard lock(cost_log_mutex);
  if (!cost_log) cost_log = !kelprun::env_text("TALVOK_FRAME_COST_LOG").empty();
  return *cost_log;
}

void log_frame_cost(const char* text, std::chrono::steady_clock::time_point start, double threshold_ms) {
  if (!frame_cost_log_on()) return;
  const double ms = static_cast<double>(nanoseconds_since(start)) / 1e6;
  if (ms <= threshold_ms) return;
  std::printf("[cost] frame %llu %s: %.1f ms\n", static_cast<unsigned long long>(vulkan_frame_number()), text, ms);
}

void reset_frame_cost_log_for_tests() {
  const std::lock_guard lock(cost_log_mutex);
  cost_log.reset();
}

}  // namespace talvok
