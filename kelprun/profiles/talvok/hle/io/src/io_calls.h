#pragma once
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

struct FileDescriptor;

// The descriptor a0 names for a read: null when the run stopped (descriptors 0 to 2) or v0
// holds the refusal (no such descriptor, or an asynchronous read not yet collected).
FileDescriptor* idle_descriptor(Runtime& runtime, AllegrexContext& ctx, const char* call);

// The delay of a read of `count` (a2): max(100, count / 100) microseconds.
kelprun::u64 read_delay(kelprun::i32 count);

// "[io] " lines: the open, close and stat lines always, the others with TALVOK_IO_TRACE.
void io_log(const std::string& line);
void io_trace(const std::string& line);

}  // namespace talvok
