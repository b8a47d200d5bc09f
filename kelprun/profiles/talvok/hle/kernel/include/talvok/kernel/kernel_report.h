#pragma once
#include <string>

#include "talvok/kernel/kernel_state.h"

namespace talvok {

// Thread dump with every thread's registers (the live ones for the running thread).
std::string dump_kernel(const AllegrexContext& live);
std::string kernel_statistics_text();
std::string module_statistics_text();
// Write the two texts above to standard output.
void print_kernel_statistics();
void print_module_statistics();

}  // namespace talvok
