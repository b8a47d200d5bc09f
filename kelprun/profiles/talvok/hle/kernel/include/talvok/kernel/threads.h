#pragma once
#include <string>

#include "talvok/kernel/kernel_state.h"
#include "talvok/kernel/error_codes.h"

namespace talvok {

inline constexpr u32 kErrorNoMemory = 0x80020190;
inline constexpr u32 kErrorIllegalPriority = 0x80020193;
inline constexpr u32 kErrorNoThread = 0x80020198;
inline constexpr u32 kErrorNotDormant = 0x800201A4;
inline constexpr u32 kErrorIllegalArgument = 0x800200D2;
inline constexpr u32 kExitStatusNeverStarted = 0x800201A2;

inline constexpr i32 kLowestPriority = 119;
inline constexpr i32 kHighestPriority = 8;
inline constexpr u32 kThreadControlSize = 256;

// New dormant thread with a zeroed stack from the top of the partition: its uid, or
// kErrorNoMemory (and no uid taken) when the stack does not fit.
u32 create_thread(kelprun::Runtime& runtime, const std::string& name, u32 entry, i32 priority,
                  u32 stack_size, u32 attributes);
// Makes a dormant thread ready with a fresh control area, argument block and context;
// no reschedule. kErrorIllegalArgument, with nothing changed, when an argument block of
// that length would not fit the stack; else 0.
u32 start_thread(kelprun::Runtime& runtime, GuestThread& thread, u32 argument_length,
                 u32 argument_address);
// Ends the running thread (dormant, optionally erased) and schedules another.
void end_current_thread(kelprun::Runtime& runtime, AllegrexContext& ctx, u32 exit_status,
                        bool delete_thread);

GuestThread* current_thread();
i32 current_thread_id();
i32 current_thread_priority();
std::string describe_thread(const GuestThread& thread);
// NUL-terminated name of at most 32 bytes with its terminator; empty for address 0.
std::string guest_name(kelprun::Runtime& runtime, u32 address);
u32 sdk_version();

// Makes a thread the running one: its saved registers become the live ones.
void load_thread(kelprun::Runtime& runtime, AllegrexContext& ctx, GuestThread& thread);

}  // namespace talvok
