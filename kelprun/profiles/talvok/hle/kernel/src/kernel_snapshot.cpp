/*
 * Saves and restores whole kernel states in numbered slots, and flattens the live state into
 * bytes. A snapshot is a plain copy of KernelState in host memory, while the serialised form is a
 * flat run of little-endian words covering selected fields. Both work on kernel(), and the
 * serialiser also takes the live registers, which the running thread's record does not hold.
 */
#include "talvok/kernel/kernel_snapshot.h"

#include <array>
#include <memory>
#include <string>

#include "kelprun/error.h"

namespace talvok {

namespace {

// Made at the first snapshot and kept until the program ends (or a test resets them).
std::unique_ptr<std::array<KernelState, kKernelSnapshotSlots>> g_slots;

KernelState& slot_state(u32 slot) {
  // Tested before the slots are made, so a bad number costs no allocation and never indexes the
  // array.
  if (slot >= kKernelSnapshotSlots) {
    throw kelprun::Error("Kernel snapshot slot " + std::to_string(slot) + " does not exist");
  }
  if (!g_slots) g_slots = std::make_unique<std::array<KernelState, kKernelSnapshotSlots>>();
  return (*g_slots)[slot];
}

// Low byte first, whatever the host's byte order: 0x11223344 becomes 44 33 22 11.
void put32(std::vector<u8>& out, u32 value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<u8>(value >> shift));
}

void put64(std::vector<u8>& out, u64 value) {
  put32(out, static_cast<u32>(value));
  put32(out, static_cast<u32>(value >> 32));
}

void serialize_thread(std::vector<u8>& out, const GuestThread& thread, const KernelState& k,
                      const AllegrexContext& live) {
  put32(out, static_cast<u32>(thread.uid));
  put32(out, static_cast<u32>(thread.priority));
  // A suspension over a wait shows as bit 8 of the state word.
  put32(out, static_cast<u32>(thread.state) | (thread.suspended ? 0x100u : 0u));
  put64(out, thread.ready_sequence);
  put32(out, static_cast<u32>(thread.wait.type));
  put32(out, thread.wait.id);
  // All ones stands for no deadline, which keeps it apart from a deadline of 0.
  put64(out, thread.wait.has_deadline ? thread.wait.deadline : ~u64{0});
  put32(out, thread.wait.value);
  put64(out, thread.wait.sequence);
  put32(out, thread.exit_status);
  serialize_context(out, thread.uid == k.current_uid ? live : thread.context);
}

}  // namespace

// Loading a slot that was never saved gives a default-constructed kernel. Guest memory and the
// live context are not part of the copy, so the caller has to keep them in step; lightweight mutex
// counts, for one, live in guest memory.
void kernel_snapshot(u32 slot, bool save) {
  KernelState& stored = slot_state(slot);
  if (save) {
    stored = kernel();
  } else {
    kernel() = stored;
  }
}

void reset_kernel_snapshots() { g_slots.reset(); }

void serialize_context(std::vector<u8>& out, const AllegrexContext& ctx) {
  for (const u32 word : ctx.words) put32(out, word);
}

// The order of the writes is the format, so a new field shifts all that follow. Frames contribute
// their contexts only, not their continuations.
void serialize_kernel(std::vector<u8>& out, const AllegrexContext& live) {
  const KernelState& k = kernel();
  put64(out, k.virtual_time_us);
  put32(out, static_cast<u32>(k.current_uid));
  put64(out, k.next_ready_sequence);
  put64(out, k.next_wait_sequence);
  put32(out, static_cast<u32>(k.next_uid));
  put32(out, k.interrupts_enabled);
  put32(out, static_cast<u32>(k.pending_interrupts.size()));
  put32(out, static_cast<u32>(k.interrupt_frames.size()));
  for (const auto& [uid, thread] : k.threads) serialize_thread(out, thread, k, live);
  for (const auto& [uid, frames] : k.guest_call_frames) {
    put32(out, static_cast<u32>(uid));
    for (const GuestCallFrame& frame : frames) serialize_context(out, frame.context);
  }
  for (const InterruptFrame& frame : k.interrupt_frames) serialize_context(out, frame.context);
  for (const auto& [uid, sema] : k.semaphores) {
    put32(out, static_cast<u32>(uid));
    put32(out, static_cast<u32>(sema.count));
  }
  for (const auto& [uid, flag] : k.event_flags) {
    put32(out, static_cast<u32>(uid));
    put32(out, flag.bits);
  }
  for (const auto& [uid, block] : k.memory_blocks) {
    put32(out, static_cast<u32>(uid));
    put32(out, block.address);
    put32(out, block.size);
  }
  for (const auto& [uid, pool] : k.fixed_pools) {
    put32(out, static_cast<u32>(uid));
    put32(out, pool.next_index);
    // Each block flag takes a full word.
    for (const bool taken : pool.used) put32(out, taken ? 1 : 0);
  }
  for (const auto& [time, event] : k.timed_events) {
    put64(out, time);
    put64(out, event.id);
  }
  put32(out, k.partition.low);
  put32(out, k.partition.high);
}

}  // namespace talvok
