/*
 * Interprets one display list word by word from its stored pc until it stalls, completes, raises a
 * callback or fails. Jumps, calls, ENDs and address changes are handled here with the list's own
 * pc and call stack and the base and offset shared through GeState; other words go on to
 * ge_command. The pc lives in the list record, so a later walk continues where this one stopped.
 * An END takes its meaning from the word before it, which end_command examines.
 */
#include <cstring>
#include <string>

#include "ge/ge_command.h"
#include "kelprun/format.h"
#include "kelprun/guest_memory.h"
#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/ge.h"

namespace talvok {

using kelprun::AllegrexContext;
using kelprun::GuestMemory;
using kelprun::Runtime;

namespace {

constexpr u32 kAddressMask = 0x0FFFFFFF;

// Reads the list's words. In RAM a span covers the rest of RAM, so sequential words cost one
// compare; a word outside it takes the checked path, which also finds the next region. Lists in
// video memory are read word by word through the guarded accessor (a span there would hold a
// host pointer past the render-scale surfaces' guards).
class ListReader {
 public:
  ListReader(const GuestMemory& memory, bool host_span) : memory_(memory), host_span_(host_span) {}

  bool read(u32 pc, u32& word) {
    // Unsigned wrap lets one compare cover both ends: with a span at 0x08800000, pc 0x087FFFFC
    // gives 0xFFFFFFFC, which is too large. The size test must come first, because with an empty
    // span the subtraction of 4 would itself wrap and accept the word.
    const u32 into = pc - span_start_;
    if (span_bytes_ >= 4 && into <= span_bytes_ - 4) {
      std::memcpy(&word, span_ + into, 4);
      return true;
    }
    if (!memory_.in_range(pc, 4)) return false;
    if (host_span_ && (pc & GuestMemory::kAddressMask) >= GuestMemory::kRamStart) {
      map_region(pc);
      std::memcpy(&word, span_, 4);
      return true;
    }
    word = memory_.load32(pc);
    return true;
  }

 private:
  // The span starts at pc, not at the start of RAM, so a jump to a lower address maps again from
  // there.
  void map_region(u32 pc) {
    const u32 left = memory_.ram_size() - ((pc & GuestMemory::kAddressMask) - GuestMemory::kRamStart);
    span_ = memory_.host_pointer(pc, left);
    span_start_ = pc;
    span_bytes_ = span_ != nullptr ? left : 0;
  }

  const GuestMemory& memory_;
  bool host_span_;
  const kelprun::u8* span_ = nullptr;
  u32 span_start_ = 0;
  u32 span_bytes_ = 0;
};

// Argument bits 16 to 23 of the base word become address bits 24 to 31, and the offset is added
// afterwards: base argument 0x080000 with argument 0x801000 and offset 0 gives 0x08801000. The two
// lowest argument bits are dropped to keep the target on a word.
u32 list_target(const GeState& ge, u32 argument) {
  return ((((ge.base & 0x00FF0000) << 8) | (argument & 0x00FFFFFC)) + ge.offset) & kAddressMask;
}

// Same sum as list_target but with the low two bits kept, since the operand may be data that is
// not word-aligned.
u32 address_operand(const GeState& ge, u32 argument) {
  return ((((ge.base & 0x00FF0000) << 8) | argument) + ge.offset) & kAddressMask;
}

// The member pointer selects the signal or the finish function. An id out of range, such as -1, a
// slot freed since the enqueue and a null function all mean there is no callback.
bool slot_has(const GeState& ge, const GeList& list, u32 GeCallbackSlot::*function) {
  if (list.callback_slot < 0 || list.callback_slot >= static_cast<i32>(kGeCallbackSlots)) {
    return false;
  }
  const GeCallbackSlot& slot = ge.callbacks[static_cast<u32>(list.callback_slot)];
  return slot.in_use != 0 && slot.*function != 0;
}

enum class Step { next, stop };

// An END: what the command before it asks for. pc already points past the END.
Step end_command(Runtime& runtime, AllegrexContext& ctx, bool from_handler, u32 id,
                 u32 previous, GeWalkResult& result) {
  GeState& ge = ge_state();
  GeList& list = ge.lists[id];
  const u32 end_address = (list.pc - 4) & kAddressMask;
  const u32 command = previous >> 24;
  if (command == GE_CMD_SIGNAL) {
    list.signal_data = previous & 0xFFFF;
    const u32 behaviour = (previous >> 16) & 0xFF;
    if (behaviour == GE_SIGNAL_SYNC) {
      // Only remembered here. The next FINISH and END pair sees it, clears it and lets the walk go
      // on instead of completing the list.
      list.signal_behaviour = behaviour;
      return Step::next;
    }
    if (behaviour != GE_SIGNAL_CALLBACK_WAIT && behaviour != GE_SIGNAL_CALLBACK) {
      // Puts pc back on the END so that the error text names its address.
      list.pc = end_address;
      result = ge_list_error(runtime, id,
                             "signal behaviour " + kelprun::format_hex32(behaviour) +
                                 " is not implemented");
      return Step::stop;
    }
    list.signal_behaviour = behaviour;
    if (!slot_has(ge, list, &GeCallbackSlot::signal_function)) return Step::next;
    const GeCallbackSlot& slot = ge.callbacks[static_cast<u32>(list.callback_slot)];
    raise_handler(runtime, ctx, from_handler, id, slot.signal_function, slot.signal_argument,
                  end_address, false);
    result = GeWalkResult::callback_raised;
    return Step::stop;
  }
  if (command != GE_CMD_FINISH) return Step::next;
  if (list.signal_behaviour == GE_SIGNAL_SYNC) {
    list.signal_behaviour = 0;
    return Step::next;
  }
  list.signal_data = previous & 0xFFFF;
  // Set before the callback is raised, so the guest sees the list as completed inside its finish
  // callback. The record stays in the queue until that callback returns.
  list.status = kGeListCompleted;
  ge.lists_completed += 1;
  if (!slot_has(ge, list, &GeCallbackSlot::finish_function)) {
    result = GeWalkResult::completed;
    return Step::stop;
  }
  const GeCallbackSlot& slot = ge.callbacks[static_cast<u32>(list.callback_slot)];
  raise_handler(runtime, ctx, from_handler, id, slot.finish_function, slot.finish_argument,
                end_address, true);
  result = GeWalkResult::callback_raised;
  return Step::stop;
}

}  // namespace

GeWalkResult ge_list_error(Runtime& runtime, u32 id, std::string_view message) {
  const GeList& list = ge_state().lists[id];
  runtime.record_error("GE list " + std::to_string(id) + " at " + kelprun::format_hex32(list.pc) +
                       ": " + std::string(message));
  return GeWalkResult::error;
}

GeWalkResult walk_ge_list(Runtime& runtime, AllegrexContext& ctx, bool from_handler, u32 id,
                          const GeWalkOptions& options) {
  GeState& ge = ge_state();
  GeList& list = ge.lists[id];
  ListReader reader(runtime.memory, options.host_span);
  for (u64 walked = 0; walked < options.command_limit; ++walked) {
    // Tested before the read, so the word at the stall address is not executed until update_stall
    // moves the limit.
    if (list.pc == list.stall) return GeWalkResult::stalled;
    u32 word = 0;
    if (!reader.read(list.pc, word)) {
      return ge_list_error(runtime, id, "list pointer outside guest memory");
    }
    ge.commands_walked += 1;
    const u32 argument = word & 0x00FFFFFF;
    switch (word >> 24) {
      case GE_CMD_BOUNDING_BOX:
        // Boxes are not tested: every box counts as visible.
        list.bounding_box_passed = 1;
        list.pc += 4;
        break;
      case GE_CMD_CONDITIONAL_JUMP:
        // A box that passed means the commands after this jump are wanted, so it is not taken.
        if (list.bounding_box_passed != 0) {
          list.pc += 4;
          break;
        }
        [[fallthrough]];
      case GE_CMD_JUMP: {
        const u32 target = list_target(ge, argument);
        if (!runtime.memory.in_range(target, 4)) {
          return ge_list_error(runtime, id, "jump to illegal address " + kelprun::format_hex32(target));
        }
        list.pc = target;
        break;
      }
      case GE_CMD_CALL: {
        const u32 target = list_target(ge, argument);
        if (!runtime.memory.in_range(target, 4)) {
          return ge_list_error(runtime, id, "call to illegal address " + kelprun::format_hex32(target));
        }
        if (list.call_depth == kGeCallDepth) return ge_list_error(runtime, id, "call stack full");
        // The frame saves the offset with the return address, so an OFFSET or ORIGIN inside the
        // called list ends with it. The base is not saved and a change to it outlives the call.
        list.call_stack[list.call_depth++] = {list.pc + 4, ge.offset};
        list.pc = target;
        break;
      }
      case GE_CMD_RETURN:
        // A RETURN with nothing on the call stack is skipped like a no-op.
        if (list.call_depth == 0) {
          list.pc += 4;
          break;
        }
        {
          const GeCallFrame frame = list.call_stack[--list.call_depth];
          ge.offset = frame.saved_offset;
          list.pc = frame.return_address & kAddressMask;
        }
        break;
      case GE_CMD_END: {
        // An END at the very start of a memory region has no command before it.
        const u32 before = list.pc - 4;
        u32 previous = 0;
        const bool has_previous = runtime.memory.in_range(before, 4);
        // This is the neighbour in memory, not the word executed last; the two differ if a jump
        // led straight to the END.
        if (has_previous) previous = runtime.memory.load32(before);
        // Advanced before end_command, which relies on it to work out the END's address and which
        // may raise a callback; the resumed walk then starts after the END.
        list.pc += 4;
        GeWalkResult result = GeWalkResult::stalled;
        if (has_previous && end_command(runtime, ctx, from_handler, id, previous, result) == Step::stop) {
          return result;
        }
        break;
      }
      case GE_CMD_BASE:
        // The whole word is kept; the address helpers mask the command byte off.
        ge.base = word;
        list.pc += 4;
        break;
      case GE_CMD_OFFSET:
        ge.offset = argument << 8;
        list.pc += 4;
        break;
      case GE_CMD_ORIGIN:
        // The offset becomes the address of this ORIGIN word itself, so later targets can be given
        // relative to it.
        ge.offset = list.pc;
        list.pc += 4;
        break;
      default:
        ge_command(runtime, word, address_operand(ge, argument));
        list.pc += 4;
        break;
    }
  }
  // The limit turns a list that jumps in a circle without a stall into an error instead of a hang.
  return ge_list_error(runtime, id, "no END within " + std::to_string(options.command_limit) + " commands");
}

}  // namespace talvok
