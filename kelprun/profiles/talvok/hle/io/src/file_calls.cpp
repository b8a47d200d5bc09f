/*
 * Answers the game's open, close, read, seek and stat calls for the disc, and holds the read core
 * that asynchronous reads share. An open resolves the path, finds the entry and fills a descriptor
 * slot; later calls find that slot by number, and reads and seeks move its position, which counts
 * sectors for the block device and bytes for a file. A refusal reaches the game as an error code
 * in v0, while a case without an implementation records an error that stops the run. Contents and
 * file sizes come through disc_state().files, which install_io must set before the first open.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "io_calls.h"
#include "guest_text.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "talvok/disc/disc_files.h"
#include "talvok/disc/disc_path.h"
#include "talvok/disc/disc_time.h"
#include "talvok/disc/iso9660.h"
#include "talvok/io/disc_state.h"
#include "talvok/io/file_opened.h"
#include "talvok/io/io.h"
#include "talvok/io/memstick.h"
#include "talvok/kernel/interrupts.h"
#include "talvok/kernel/scheduler.h"

namespace talvok {

using kelprun::format_hex32;
using kelprun::i32;
using kelprun::u8;

namespace {

constexpr u32 kPathLimit = 256;
constexpr u32 kStatSize = 88;
constexpr u64 kSector = iso9660::kSectorSize;

// Microseconds, the unit read_delay hands to the same finish_after_delay.
constexpr u64 kOpenDelay = 4000;
constexpr u64 kWriteAccessDelay = 10000;
constexpr u64 kNotFoundDelay = 6000;
constexpr u64 kNoDescriptorDelay = 1000;
constexpr u64 kCloseDelay = 100;
constexpr u64 kStatDelay = 1000;

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

bool names_block_device(const std::string& path) {
  return starts_with_ignoring_case(path, "umd0:") || starts_with_ignoring_case(path, "umd1:") ||
         starts_with_ignoring_case(path, "umd:");
}

// One sceIoOpen: its "[io] open" line is completed by the outcome and written once.
struct OpenCall {
  Runtime& runtime;
  AllegrexContext& ctx;
  std::string path;
  std::string line;

  void finish(const std::string& outcome, u32 result, u64 delay) {
    io_log(line + outcome);
    finish_after_delay(runtime, ctx, result, delay);
  }
  void refuse(const std::string& outcome, u32 result, u64 delay) {
    ++disc_state().counters.failed_opens;
    finish(outcome, result, delay);
  }
  // Stops the run instead of answering the game: v0 keeps its value and no counter moves.
  void not_implemented(const std::string& reason) {
    io_log(line + " -> not implemented");
    runtime.record_error("sceIoOpen " + in_quotes(path) + ": " + reason);
  }
};

// Gives `read` the guest range itself where it is one host block; a buffer of the same size,
// then copied in, where it is not (a range across the video-memory mirrors).
template <typename Read>
bool read_into_guest(Runtime& runtime, u32 address, u64 length, Read read) {
  if (length == 0) return true;
  if (u8* target = runtime.memory.host_pointer(address, length)) {
    // The read below writes straight through the host pointer, so the range is reported here under
    // the name copy_in.
    kelprun::log_watched_write(address, length, "copy_in", 0, 0);
    return read(std::span<u8>(target, length));
  }
  std::vector<u8> bytes(length);
  // On this path a failed read leaves guest memory untouched, because the copy comes after it.
  if (!read(std::span<u8>(bytes))) return false;
  runtime.memory.copy_in(address, bytes);
  return true;
}

DescriptorRead read_sectors(Runtime& runtime, u32 number, FileDescriptor& d, u32 buffer,
                            i32 count) {
  // Widened before the product, so a large sector count cannot overflow 32 bits; 3 sectors of 2048
  // bytes make 6144.
  const u64 bytes = static_cast<u64>(count) * kSector;
  if (count > 0 && !runtime.memory.in_range(buffer, bytes)) {
    runtime.record_error("sceIoRead of " + std::to_string(count) + " sectors to " +
                         format_hex32(buffer) + " runs past guest memory");
    return {0, false};
  }
  DiscFiles& files = *disc_state().files;
  const auto read = [&](std::span<u8> out) { return files.read_sectors(runtime, d.position, out); };
  if (!read_into_guest(runtime, buffer, bytes, read)) {
    runtime.record_error("sceIoRead of " + std::to_string(count) + " sectors at sector " +
                         std::to_string(d.position) + " runs past the disc image");
    return {0, false};
  }
  io_trace("[io] read fd " + std::to_string(number) + " at sector " + std::to_string(d.position) +
           ", " + std::to_string(count) + " sectors to " + format_hex32(buffer));
  d.position += static_cast<u32>(count);
  disc_state().counters.bytes_read += bytes;
  return {static_cast<u32>(count), true};
}

DescriptorRead read_file_bytes(Runtime& runtime, u32 number, FileDescriptor& d, u32 buffer,
                               i32 count) {
  // Clamps at the end of the file: with size 1000 and position 900, a count of 200 reads 100
  // bytes. A position past the end, which a seek may set, gives 0 rather than a wrapped
  // difference.
  const u64 left = d.position > d.size ? 0 : d.size - d.position;
  const u64 length = std::min<u64>(left, static_cast<u64>(count));
  if (length > 0 && !runtime.memory.in_range(buffer, length)) {
    runtime.record_error("sceIoRead of " + std::to_string(length) + " bytes to " +
                         format_hex32(buffer) + " runs past guest memory");
    return {0, false};
  }
  DiscFiles& files = *disc_state().files;
  const DiscFile file{d.path, d.start_sector, d.size};
  const auto read = [&](std::span<u8> out) {
    // An empty host path marks a disc file; otherwise the bytes come from the memory-stick file at
    // that path.
    return d.host_path.empty() ? files.read(runtime, file, d.position, out)
                               : read_memstick_file(d.host_path, d.position, out);
  };
  if (!read_into_guest(runtime, buffer, length, read)) {
    runtime.record_error("sceIoRead: disc image read of " + in_quotes(d.path) + " failed");
    return {0, false};
  }
  io_trace("[io] read fd " + std::to_string(number) + " at " + std::to_string(d.position) +
           " size " + std::to_string(count) + " -> " + std::to_string(length) + " bytes to " +
           format_hex32(buffer));
  d.position += static_cast<u32>(length);
  disc_state().counters.bytes_read += length;
  return {static_cast<u32>(length), true};
}

void put16(Runtime& runtime, u32 address, u32 value) { runtime.memory.store16(address, value); }

void put_date(Runtime& runtime, u32 address, const GuestDateTime& date) {
  put16(runtime, address, date.year);
  put16(runtime, address + 2, date.month);
  put16(runtime, address + 4, date.day);
  put16(runtime, address + 6, date.hour);
  put16(runtime, address + 8, date.minute);
  put16(runtime, address + 10, date.second);
  runtime.memory.store32(address + 12, date.microsecond);
}

// True for a device name followed by nothing but slashes: "disc0:" and "disc0:/" match, "disc0:/a"
// and a path without a colon do not.
bool names_volume_root(const std::string& path) {
  const std::size_t colon = path.find(':');
  return colon != std::string::npos &&
         path.find_first_not_of('/', colon + 1) == std::string::npos;
}

}  // namespace

// Reserves nothing: until the caller sets `open`, a second call returns the same slot.
FileDescriptor* free_descriptor() {
  DescriptorTable& table = disc_state().descriptors;
  for (u32 n = kFirstFileDescriptor; n < kDescriptorCount; ++n) {
    if (!table[n].open) return &table[n];
  }
  return nullptr;
}

// Works by pointer difference, so `d` must be an element of the live table and not a copy.
u32 descriptor_number(const FileDescriptor& d) {
  return static_cast<u32>(&d - disc_state().descriptors.data());
}

FileDescriptor* idle_descriptor(Runtime& runtime, AllegrexContext& ctx, const char* call) {
  const u32 number = ctx.a0();
  if (number < kFirstFileDescriptor) {
    runtime.record_error(std::string(call) + " on fd " + std::to_string(number) +
                         " is not implemented");
    return nullptr;
  }
  FileDescriptor* d = descriptor(number);
  if (d == nullptr) {
    ctx.v0() = kErrorBadDescriptor;
    return nullptr;
  }
  // A finished result that nobody collected also blocks the descriptor, since another asynchronous
  // read would overwrite it. The lookup above has already moved a read past its ready time out of
  // pending.
  if (d->async_pending || d->async_done) {
    ctx.v0() = kErrorAsyncBusy;
    return nullptr;
  }
  return d;
}

// A count of 65536 waits 655, and 2048 waits the minimum of 100. The signed comparison gives a
// negative count 100 too, where an unsigned one would make it huge.
u64 read_delay(i32 count) { return std::max<i64>(100, count / 100); }

DescriptorRead read_descriptor(Runtime& runtime, u32 number, FileDescriptor& d, u32 buffer,
                               i32 count) {
  // These refusals keep carried_on true, because they are answers for the game and do not stop the
  // run.
  if (!d.readable) return {kErrorBadDescriptor, true};
  if (count < 0) return {kErrorNegativeSize, true};
  // Tests just the first byte. The full range is tested later with the clamped length, so a count
  // larger than the rest of a file is accepted if the bytes really read fit.
  if (!runtime.memory.in_range(buffer, 1)) return {count != 0 ? 0xFFFFFFFFu : 0u, true};
  return d.block_device ? read_sectors(runtime, number, d, buffer, count)
                        : read_file_bytes(runtime, number, d, buffer, count);
}

void sceIoOpen(Runtime& runtime, AllegrexContext& ctx) {
  const auto path = read_path_argument(runtime, ctx, kErrorNoSuchFile, kPathLimit);
  if (!path) return;
  const u32 flags = ctx.a1();
  // Memory-stick paths leave here, before the disc files or the image see them.
  if (names_memstick(*path)) {
    open_memstick_file(runtime, ctx, *path, flags, false);
    return;
  }
  DiscImageState& state = disc_state();
  state.files->open(runtime, *path);
  OpenCall call{runtime, ctx, *path,
                "[io] open " + in_quotes(*path) + " flags=" + format_hex32(flags) +
                    " mode=" + format_hex32(ctx.a2())};

  // The block device has no entry to look up: it starts at sector 0 and its size is the image's
  // length in whole sectors.
  const bool block_device = names_block_device(call.path);
  DiscPath disc_path;
  if (!block_device) {
    disc_path = resolve_disc_path(call.path);
    if (!disc_path.error.empty()) {
      call.not_implemented(disc_path.error);
      return;
    }
  }
  if (!open_disc_image(runtime)) {
    call.not_implemented(mounted_image(runtime).open_error());
    return;
  }
  // Counted once the path resolves and the image opens, so the refusals below are included in the
  // opens as well as in the failed ones.
  ++state.counters.opens;
  // Tested before the lookup: flags of 3 on a missing file give kErrorWriteAccess, not
  // kErrorNoSuchFile.
  if ((flags & 2) != 0) {
    call.refuse(" -> invalid flag", kErrorWriteAccess, kWriteAccessDelay);
    return;
  }
  DiscImage& image = mounted_image(runtime);
  u32 start_sector = 0;
  u64 size = image.size() / kSector;
  if (!block_device) {
    const IsoEntry* entry = image.find_iso_entry(disc_path.components);
    if (entry == nullptr) {
      call.refuse(" -> not found", kErrorNoSuchFile, kNotFoundDelay);
      return;
    }
    if (entry->is_directory) {
      call.not_implemented("opening a directory is not implemented");
      return;
    }
    start_sector = entry->extent;
    // The disc files give the size, which may differ from the entry's own when they supply other
    // contents.
    size = state.files->size(call.path, *entry);
  }
  // Comes after the lookup, so a missing file is reported as not found even when the table is
  // full.
  FileDescriptor* d = free_descriptor();
  if (d == nullptr) {
    call.refuse(" -> out of descriptors", kErrorNoDescriptorLeft, kNoDescriptorDelay);
    return;
  }
  *d = FileDescriptor{};
  d->path = call.path;
  d->start_sector = start_sector;
  d->size = size;
  // Without bit 1 the open still succeeds, but read_descriptor then refuses each read with
  // kErrorBadDescriptor.
  d->readable = (flags & 1) != 0;
  d->block_device = block_device;
  d->open = true;
  const u32 number = descriptor_number(*d);
  // The block device returns at once, with neither the open delay nor a call to the listener.
  if (block_device) {
    io_log(call.line + " -> fd " + std::to_string(number) + ", block device, " +
           std::to_string(size) + " sectors");
    ctx.v0() = number;
    return;
  }
  io_log(call.line + " -> fd " + std::to_string(number) + ", sector " + std::to_string(start_sector) + ", " +
         std::to_string(size) + " bytes");
  file_opened(runtime, DiscFile{d->path, start_sector, size});
  finish_after_delay(runtime, ctx, number, kOpenDelay);
}

void sceIoClose(Runtime& runtime, AllegrexContext& ctx) {
  const u32 number = ctx.a0();
  u32 result = 0;
  if (number < kFirstFileDescriptor) {
    result = kErrorStandardStream;
  } else if (FileDescriptor* d = descriptor(number)) {
    io_log("[io] close fd " + std::to_string(number) + " " + in_quotes(d->path));
    // Clearing alone may keep the string's storage, so the shrink asks for its release; the log
    // line above needs the path first.
    d->path.clear();
    d->path.shrink_to_fit();
    d->open = false;
    ++disc_state().counters.closes;
  } else {
    result = kErrorBadDescriptor;
  }
  finish_after_delay(runtime, ctx, result, kCloseDelay);
}

void sceIoRead(Runtime& runtime, AllegrexContext& ctx) {
  const u32 number = ctx.a0();
  FileDescriptor* d = idle_descriptor(runtime, ctx, "sceIoRead");
  if (d == nullptr) return;
  // Stands before the read, so a refused call moves no data and leaves the position alone.
  if (in_interrupt()) {
    ctx.v0() = kErrorInInterrupt;
    return;
  }
  const i32 count = static_cast<i32>(ctx.a2());
  const DescriptorRead read = read_descriptor(runtime, number, *d, ctx.a1(), count);
  if (!read.carried_on) return;
  ++disc_state().counters.reads;
  // An error returns without delay. A read of 0 bytes at the end of a file still waits, by the
  // count asked for.
  if (static_cast<i32>(read.result) < 0) {
    ctx.v0() = read.result;
    return;
  }
  finish_after_delay(runtime, ctx, read.result, read_delay(count));
}

void sceIoLseek(Runtime&, AllegrexContext& ctx) {
  const u32 number = ctx.a0();
  FileDescriptor* d = descriptor(number);
  if (d == nullptr) {
    ctx.v0() = kErrorBadDescriptor;
    ctx.v1() = 0xFFFFFFFF;
    return;
  }
  if (d->async_pending || d->async_done) {
    ctx.v0() = kErrorAsyncBusy;
    ctx.v1() = 0;
    return;
  }
  // The offset is 64 bits, low word in a2 and high word in a3. With a2 0xFFFFFFF0 and a3
  // 0xFFFFFFFF it is -16, so whence 2 on a 1000-byte file gives 984.
  const i64 offset = static_cast<i64>(static_cast<u64>(ctx.a3()) << 32 | ctx.a2());
  const u32 whence = ctx.arg(4);
  // The sums wrap as 64-bit two's complement; only the sign and the low word are used.
  u64 target = 0;
  switch (whence) {
    case 0: target = static_cast<u64>(offset); break;
    case 1: target = static_cast<u64>(d->position) + static_cast<u64>(offset); break;
    case 2: target = d->size + static_cast<u64>(offset); break;
    default:
      ctx.v0() = kErrorBadWhence;
      ctx.v1() = 0xFFFFFFFF;
      return;
  }
  ++disc_state().counters.seeks;
  // A target before the start returns -1 in both words and keeps the old position, though the seek
  // is already counted.
  if (static_cast<i64>(target) < 0) {
    ctx.v0() = 0xFFFFFFFF;
    ctx.v1() = 0xFFFFFFFF;
    return;
  }
  d->position = static_cast<u32>(target);
  io_trace("[io] seek fd " + std::to_string(number) + " offset " + std::to_string(offset) +
           " whence " + std::to_string(whence) + " -> " + std::to_string(d->position));
  ctx.v0() = d->position;
  ctx.v1() = 0;
}

void sceIoGetstat(Runtime& runtime, AllegrexContext& ctx) {
  const u32 path_address = ctx.a0();
  if (path_address == 0 || !runtime.memory.in_range(path_address, 1)) {
    runtime.record_error("sceIoGetstat with a bad name pointer is not implemented");
    return;
  }
  const auto path = read_guest_text(runtime, path_address, kPathLimit);
  if (!path) return;
  const std::string line = "[io] getstat " + in_quotes(*path);
  // Answered before the path is resolved, so a volume root needs no disc image.
  if (names_volume_root(*path)) {
    io_log(line + " -> volume root");
    finish_after_delay(runtime, ctx, kErrorVolumeRoot, kStatDelay);
    return;
  }
  const DiscPath disc_path = resolve_disc_path(*path);
  std::string reason = disc_path.error;
  if (reason.empty() && !open_disc_image(runtime)) reason = mounted_image(runtime).open_error();
  if (!reason.empty()) {
    io_log(line + " -> not implemented");
    runtime.record_error("sceIoGetstat " + in_quotes(*path) + ": " + reason);
    return;
  }
  ++disc_state().counters.stats;
  const IsoEntry* entry = mounted_image(runtime).find_iso_entry(disc_path.components);
  if (entry == nullptr) {
    io_log(line + " -> not found");
    finish_after_delay(runtime, ctx, kErrorNoSuchFile, kStatDelay);
    return;
  }
  const u32 record = ctx.a1();
  // The whole record is tested before the first store, so a bad address never leaves it half
  // written. A missing file is reported first, whatever the record address.
  if (!runtime.memory.in_range(record, kStatSize)) {
    io_log(line + " -> bad address");
    finish_after_delay(runtime, ctx, 0xFFFFFFFF, kStatDelay);
    return;
  }
  runtime.memory.store32(record, entry->is_directory ? 0x116D : 0x216D);
  runtime.memory.store32(record + 4, entry->is_directory ? 0x10 : 0x20);
  // Asks the disc files with the same arguments as sceIoOpen, so stat and open take a file's size
  // from one source.
  const u64 size = entry->is_directory ? entry->size : disc_state().files->size(*path, *entry);
  runtime.memory.store32(record + 8, static_cast<u32>(size));
  runtime.memory.store32(record + 12, static_cast<u32>(size >> 32));
  const GuestDateTime date = guest_date_time(entry->time);
  // The entry has one time, so all three dates get it. Each takes 16 bytes, which fills 16 to 63
  // and puts the sector at 64.
  for (u32 at : {16u, 32u, 48u}) put_date(runtime, record + at, date);
  runtime.memory.store32(record + 64, entry->extent);
  io_log(line + " -> " + (entry->is_directory ? "directory" : "file") + ", sector " +
         std::to_string(entry->extent) + ", " + std::to_string(size) + " bytes");
  finish_after_delay(runtime, ctx, 0, kStatDelay);
}

void io_log(const std::string& line) {
  const std::string text = line + "\n";
  std::fputs(text.c_str(), stdout);
}

void io_trace(const std::string& line) {
  if (disc_state().trace) io_log(line);
}

}  // namespace talvok
