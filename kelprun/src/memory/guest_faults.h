#pragma once
#include <optional>

#include "kelprun/guest_memory.h"
#include "kelprun/types.h"

namespace kelprun {

// Runs body(data) on the calling thread with a landing for the faults of the recompiled code:
// a fault of this thread inside the memory's reservation on a guarded video page runs the
// page's guards and the access is made again; any other fault there (an access outside RAM
// and video memory) leaves the body at once and gives the faulting guest address. The frames
// left are not unwound: the caller puts back what they would have restored. Faults elsewhere,
// or of other threads, go to the handler that was installed before. In the checked layout the
// body just runs.
std::optional<u32> run_with_fault_landing(GuestMemory& memory, void (*body)(void*), void* data);

// The process's handler of those faults and of the RAM write maps' (once; later calls do
// nothing).
void install_guest_fault_handler();

// The Error of an access outside RAM and video memory, as every accessor throws it.
[[noreturn]] void throw_outside_guest_memory(u32 address);

}  // namespace kelprun
