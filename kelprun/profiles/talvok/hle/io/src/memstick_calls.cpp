// The memory stick's calls: files opened read only (also asynchronously), folders opened and
// closed, and the device control that reports the free room.
#include <algorithm>
#include <fstream>

#include "guest_text.h"
#include "io_calls.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/memstick.h"
#include "talvok/kernel/scheduler.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {
namespace fs = std::filesystem;

namespace {

// Handed to the guest string readers as the longest path or device name to take.
constexpr u32 kPathLimit = 256;
constexpr u32 kErrorNoEntry = 0x80020321;
constexpr u32 kOpenFlagWrite = 2;
constexpr u64 kOpenDelay = 4000;
constexpr u64 kFolderDelay = 1000;
constexpr u64 kCloseDelay = 100;
constexpr u32 kDevctlFreeRoom = 0x02425818;
// The free-room record: the game reckons (clusters - 2) x sector bytes x sectors per cluster.
constexpr u32 kSectorBytes = 512;
constexpr u32 kSectorsPerCluster = 64;
// 512 x 64 = 32768 bytes to a cluster, reckoned in 64 bits so that it divides a 64-bit byte count
// directly.
constexpr u64 kClusterBytes = u64{kSectorBytes} * kSectorsPerCluster;

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

// A value past 32 bits becomes 0xFFFFFFFF instead of wrapping, so a very large free room is not
// stored as a small one.
u32 clamp32(u64 value) { return static_cast<u32>(std::min<u64>(value, 0xFFFFFFFFu)); }

std::optional<fs::path> resolve(const std::string& path) { return resolve_memstick_path(memstick_root(), path); }

}  // namespace

// Opens the host file afresh on each call, so no host handle has to live in a descriptor. True
// means the whole span was filled: with 10 bytes left and 16 asked for, the answer is false
// although the first 10 may already be in `out`. The caller therefore cuts its request to the
// file's size beforehand.
bool read_memstick_file(const std::string& host_path, u64 position, std::span<kelprun::u8> out) {
  std::ifstream file(host_path, std::ios::binary);
  if (!file) return false;
  file.seekg(static_cast<std::streamoff>(position));
  file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<std::size_t>(file.gcount()) == out.size();
}

// Shared by the plain and the asynchronous open. Both do the host work at once; they differ in how
// a successful open hands back its number. A refusal answers through v0 after the delay in either
// case and leaves nothing pending.
void open_memstick_file(Runtime& runtime, AllegrexContext& ctx, const std::string& path, u32 flags, bool async) {
  const std::string line = std::string("[io] open") + (async ? " async " : " ") + in_quotes(path) +
                           " flags=" + kelprun::format_hex32(flags);
  DiscImageState& state = disc_state();
  ++state.counters.opens;
  // Every refusal has already been counted in `opens`, so failed_opens is a part of that number
  // and not an addition to it.
  const auto refuse = [&](const char* outcome, u32 result) {
    ++state.counters.failed_opens;
    io_log(line + outcome);
    finish_after_delay(runtime, ctx, result, kOpenDelay);
  };
  // Tested before the path is looked up, so opening a missing file for writing reports the write
  // refusal. Flags 3, read and write together, are refused as well.
  if ((flags & kOpenFlagWrite) != 0) return refuse(" -> the memory stick is read only", kErrorWriteAccess);
  const std::optional<fs::path> host = resolve(path);
  std::error_code error;
  // The error_code forms keep a host failure from throwing into the guest call. A folder, an
  // escaping link and an unset root all end here as not found.
  if (!host || !fs::is_regular_file(*host, error)) return refuse(" -> not found", kErrorNoSuchFile);
  const u64 size = fs::file_size(*host, error);
  if (error) return refuse(" -> not found", kErrorNoSuchFile);
  // Taken after the checks on the file, so a refused open does not disturb the descriptor table.
  FileDescriptor* d = free_descriptor();
  if (d == nullptr) return refuse(" -> out of descriptors", kErrorNoDescriptorLeft);
  *d = FileDescriptor{};
  d->path = path;
  d->host_path = host->string();
  d->size = size;
  // Flags 0 still open the file, but the descriptor is then not marked readable.
  d->readable = (flags & 1) != 0;
  d->open = true;
  const u32 number = descriptor_number(*d);
  io_log(line + " -> fd " + std::to_string(number) + ", memory stick, " + std::to_string(size) + " bytes");
  if (!async) {
    finish_after_delay(runtime, ctx, number, kOpenDelay);
    return;
  }
  // The file is open already and its number goes to v0 at once, since the guest needs it to name
  // the operation it will poll or wait on. The same number is kept as the operation's result,
  // ready 4000 after now: an open at 1000 is ready at 5000.
  d->async_pending = true;
  d->async_waiter = false;
  d->async_ready_time = static_cast<kelprun::i64>(virtual_time() + kOpenDelay);
  d->async_result = number;
  ctx.v0() = number;
}

void sceIoOpenAsync(Runtime& runtime, AllegrexContext& ctx) {
  const auto path = read_path_argument(runtime, ctx, kErrorNoSuchFile, kPathLimit);
  if (!path) return;
  if (!names_memstick(*path)) {
    runtime.record_error("sceIoOpenAsync " + in_quotes(*path) + ": only the memory stick opens asynchronously");
    return;
  }
  open_memstick_file(runtime, ctx, *path, ctx.a1(), true);
}

// A folder takes an entry from the same table as files, and the `directory` mark tells them apart.
// No listing is read here; the descriptor keeps the guest path alone.
void sceIoDopen(Runtime& runtime, AllegrexContext& ctx) {
  const auto path = read_path_argument(runtime, ctx, kErrorNoEntry, kPathLimit);
  if (!path) return;
  if (!names_memstick(*path)) {
    runtime.record_error("sceIoDopen " + in_quotes(*path) + ": folders of the disc are not listed");
    return;
  }
  const std::optional<fs::path> host = resolve(*path);
  std::error_code error;
  if (!host || !fs::is_directory(*host, error)) {
    io_log("[io] dopen " + in_quotes(*path) + " -> not found");
    finish_after_delay(runtime, ctx, kErrorNoEntry, kFolderDelay);
    return;
  }
  FileDescriptor* d = free_descriptor();
  if (d == nullptr) {
    finish_after_delay(runtime, ctx, kErrorNoDescriptorLeft, kFolderDelay);
    return;
  }
  *d = FileDescriptor{};
  d->path = *path;
  d->directory = true;
  d->open = true;
  const u32 number = descriptor_number(*d);
  io_log("[io] dopen " + in_quotes(*path) + " -> fd " + std::to_string(number));
  finish_after_delay(runtime, ctx, number, kFolderDelay);
}

void sceIoDclose(Runtime& runtime, AllegrexContext& ctx) {
  FileDescriptor* d = descriptor(ctx.a0());
  // A file's descriptor is refused like an unknown one, and at once, without the close delay.
  if (d == nullptr || !d->directory) {
    ctx.v0() = kErrorBadDescriptor;
    return;
  }
  // Logged before the reset below, which clears the path.
  io_log("[io] dclose fd " + std::to_string(ctx.a0()) + " " + in_quotes(d->path));
  *d = FileDescriptor{};
  finish_after_delay(runtime, ctx, 0, kCloseDelay);
}

// sceIoDevctl ("ms0:", 0x02425818, the record's address in 4 bytes): the free-room record
// {clusters, free clusters, free sectors, sector bytes, sectors per cluster}, clusters counted
// so that the game's reckoning gives the free bytes (held at 32 bits).
void sceIoDevctl(Runtime& runtime, AllegrexContext& ctx) {
  const auto device = read_guest_text(runtime, ctx.a0(), kPathLimit);
  if (!device) return;
  const u32 command = ctx.a1();
  if (!names_memstick(*device) || command != kDevctlFreeRoom) {
    runtime.record_error("sceIoDevctl " + in_quotes(*device) + " " + kelprun::format_hex32(command) +
                         " is not implemented");
    return;
  }
  const u32 input = ctx.a2();
  // a3 is the input's length: it has to cover the 4 bytes that hold the record's address.
  if (ctx.a3() < 4 || !runtime.memory.in_range(input, 4)) {
    ctx.v0() = kErrorBadDescriptor;
    return;
  }
  const u32 record = runtime.memory.load32(input);
  // Five words are 20 bytes. Checking them together before the first store means the record is
  // written whole or not at all.
  if (!runtime.memory.in_range(record, 20)) {
    ctx.v0() = kErrorBadDescriptor;
    return;
  }
  // A partial cluster is dropped. With 1000000 bytes free this gives 30, and the record reads 32,
  // 30, 1920, 512, 64; the game's reckoning is then (32 - 2) x 512 x 64 = 983040 bytes.
  const u64 clusters = memstick_free_bytes() / kClusterBytes;
  runtime.memory.store32(record, clamp32(clusters + 2));
  runtime.memory.store32(record + 4, clamp32(clusters));
  runtime.memory.store32(record + 8, clamp32(clusters * kSectorsPerCluster));
  runtime.memory.store32(record + 12, kSectorBytes);
  runtime.memory.store32(record + 16, kSectorsPerCluster);
  ctx.v0() = 0;
}

}  // namespace talvok
