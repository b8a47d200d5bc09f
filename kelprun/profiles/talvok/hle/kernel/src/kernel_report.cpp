/*
 * Turns the kernel state into text for people: a full register dump of the threads, and shorter
 * statistics on objects, threads and modules. The text builders only read the state from kernel()
 * and return a string, and the two print functions send the statistics to stdout. The dump also
 * needs the live context, because the running thread's current registers are there and not in its
 * record.
 */
#include "talvok/kernel/kernel_report.h"

#include <cstdio>

#include "kelprun/format.h"
#include "talvok/kernel/threads.h"

namespace talvok {

using kelprun::format_hex32;

namespace {

// Registers come from r and not from thread.context, so the caller decides which copy is current.
void append_thread_dump(std::string& text, const GuestThread& thread, const AllegrexContext& r) {
  text += "thread " + std::to_string(thread.uid) + " " + thread.name + ": state " +
          std::to_string(static_cast<u32>(thread.state)) + ", priority " +
          std::to_string(thread.priority) + ", wait " +
          std::to_string(static_cast<u32>(thread.wait.type)) + " on " +
          std::to_string(thread.wait.id) + ", pc " + format_hex32(r.pc()) + ", hi " +
          format_hex32(r.words[AllegrexContext::kHi]) + ", lo " +
          format_hex32(r.words[AllegrexContext::kLo]) + "\n ";
  for (u32 i = 0; i < 32; ++i) text += " r" + std::to_string(i) + "=" + format_hex32(r.gpr(i));
  text += "\n ";
  // Floating-point registers are shown as raw bits: 1.0 appears as 3F800000.
  for (u32 i = 0; i < 32; ++i) {
    text += " f" + std::to_string(i) + "=" + format_hex32(r.words[AllegrexContext::kFpr0 + i]);
  }
  text += "\n";
}

}  // namespace

std::string dump_kernel(const AllegrexContext& live) {
  const KernelState& k = kernel();
  std::string text = "virtual time " + std::to_string(k.virtual_time_us) + " us, current thread " +
                     std::to_string(k.current_uid) + "\n";
  for (const auto& [uid, thread] : k.threads) {
    // While an interrupt handler or guest call runs, live holds its registers, so the current
    // thread shows those and not the ones saved in the frame.
    append_thread_dump(text, thread, uid == k.current_uid ? live : thread.context);
  }
  return text;
}

std::string kernel_statistics_text() {
  const KernelState& k = kernel();
  std::string text = "Kernel: virtual time " + std::to_string(k.virtual_time_us) + " us, " +
                     std::to_string(k.threads.size()) + " threads, " +
                     std::to_string(k.semaphores.size()) + " semaphores, " +
                     std::to_string(k.lw_mutexes.size()) + " lwmutexes, " +
                     std::to_string(k.event_flags.size()) + " event flags, " +
                     std::to_string(k.memory_blocks.size()) + " memory blocks, " +
                     std::to_string(k.fixed_pools.size()) + " FPLs, " +
                     std::to_string(k.variable_pools.size()) + " VPLs, largest free block " +
                     std::to_string(k.partition.largest_free_block()) + " bytes\n";
  // Left out when both are empty; the running count is 0 or 1, since deliver_interrupt does not
  // nest handlers.
  if (!k.interrupt_frames.empty() || !k.pending_interrupts.empty()) {
    text += "  interrupts: " + std::to_string(k.interrupt_frames.size()) + " running, " +
            std::to_string(k.pending_interrupts.size()) + " pending\n";
  }
  for (const auto& [uid, thread] : k.threads) {
    text += "  " + describe_thread(thread) + (uid == k.current_uid ? "  <- current" : "") + "\n";
  }
  return text;
}

// Sizes are in hexadecimal although the word bytes follows.
std::string module_statistics_text() {
  const KernelState& k = kernel();
  std::string text =
      "Modules: " + std::to_string(k.modules.size()) + " loaded by sceKernelLoadModule\n";
  for (const auto& [uid, module] : k.modules) {
    text += "  uid=" + std::to_string(uid) + " '" + module.name + "' " + format_hex32(module.size) +
            " bytes at " + format_hex32(module.address) + " from " + module.path + ", started " +
            std::to_string(module.start_count) + ", stopped " + std::to_string(module.stop_count) +
            "\n";
  }
  return text;
}

// Goes to stdout, apart from the guest's own printf text on stderr.
void print_kernel_statistics() { std::fputs(kernel_statistics_text().c_str(), stdout); }

void print_module_statistics() { std::fputs(module_statistics_text().c_str(), stdout); }

}  // namespace talvok
