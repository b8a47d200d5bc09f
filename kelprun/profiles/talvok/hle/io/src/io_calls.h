#pragma once
#include <span>
#include <string>

#include "kelprun/allegrex_context.h"
#include "kelprun/types.h"
#include "talvok/kernel/error_codes.h"

namespace kelprun {
class Runtime;
}

// The IoFileMgrForUser handlers, registered by install_io.
namespace talvok {

using kelprun::AllegrexContext;
using kelprun::Runtime;

inline constexpr kelprun::u32 kErrorVolumeRoot = 0x80010016;
inline constexpr kelprun::u32 kErrorWriteAccess = 0x8001B004;
inline constexpr kelprun::u32 kErrorNoDescriptorLeft = 0x80020320;
inline constexpr kelprun::u32 kErrorBadDescriptor = 0x80020323;
inline constexpr kelprun::u32 kErrorBadWhence = 0x80020324;
inline constexpr kelprun::u32 kErrorAsyncBusy = 0x80020329;
inline constexpr kelprun::u32 kErrorNoAsync = 0x8002032A;
inline constexpr kelprun::u32 kErrorStandardStream = 0x800200D1;
inline constexpr kelprun::u32 kErrorNegativeSize = 0x800200D3;

void sceIoOpen(Runtime& runtime, AllegrexContext& ctx);
void sceIoClose(Runtime& runtime, AllegrexContext& ctx);
void sceIoRead(Runtime& runtime, AllegrexContext& ctx);
void sceIoLseek(Runtime& runtime, AllegrexContext& ctx);
void sceIoGetstat(Runtime& runtime, AllegrexContext& ctx);
void sceIoReadAsync(Runtime& runtime, AllegrexContext& ctx);
void io_wait_async(Runtime& runtime, AllegrexContext& ctx);
void io_poll_async(Runtime& runtime, AllegrexContext& ctx);

void sceIoOpenAsync(Runtime& runtime, AllegrexContext& ctx);
void sceIoDopen(Runtime& runtime, AllegrexContext& ctx);
void sceIoDclose(Runtime& runtime, AllegrexContext& ctx);
void sceIoDevctl(Runtime& runtime, AllegrexContext& ctx);

struct FileDescriptor;

// The first closed descriptor from 3, or null; a descriptor's number.
FileDescriptor* free_descriptor();
kelprun::u32 descriptor_number(const FileDescriptor& d);

// Opens a "ms0:" file read only (v0 the descriptor, or the refusal); with `async` the
// descriptor also carries the open's result for sceIoWaitAsync.
void open_memstick_file(Runtime& runtime, AllegrexContext& ctx, const std::string& path, kelprun::u32 flags,
                        bool async);
// Reads the bytes at `position` of a memory-stick file; false when they cannot all be read.
bool read_memstick_file(const std::string& host_path, kelprun::u64 position, std::span<kelprun::u8> out);

// The descriptor a0 names for a read: null when the run stopped (descriptors 0 to 2) or v0
// holds the refusal (no such descriptor, or an asynchronous read not yet collected).
FileDescriptor* idle_descriptor(Runtime& runtime, AllegrexContext& ctx, const char* call);

// The delay of a read of `count` (a2): max(100, count / 100) microseconds.
kelprun::u64 read_delay(kelprun::i32 count);

// "[io] " lines: the open, close and stat lines always, the others with TALVOK_IO_TRACE.
void io_log(const std::string& line);
void io_trace(const std::string& line);

}  // namespace talvok
