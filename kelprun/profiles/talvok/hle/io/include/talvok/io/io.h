#pragma once
#include <string>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

struct FileDescriptor;

// A fresh disc state (TALVOK_IO_TRACE read again), the IoFileMgrForUser handlers, and the
// mounted image as the kernel's disc reader.
void install_io(kelprun::Runtime& runtime);

// The read core of sceIoRead and sceIoReadAsync: `count` is bytes, or sectors for the block
// device. carried_on false: the run was stopped and v0 stays as it is.
struct DescriptorRead {
  kelprun::u32 result = 0;
  bool carried_on = true;
};
DescriptorRead read_descriptor(kelprun::Runtime& runtime, kelprun::u32 number, FileDescriptor& d,
                               kelprun::u32 buffer, kelprun::i32 count);

// The exit report of the counters and the open descriptors.
std::string io_statistics_text();
void print_io_statistics();

// Saves the live descriptor table into slot 0 to 11, or restores it from there; a slot never
// saved restores a table of free descriptors. Image, tree and counters are left alone.
void io_snapshot(kelprun::u32 slot, bool save);
// Drops every slot (tests that run several programs in one process).
void reset_io_snapshots();

}  // namespace talvok
