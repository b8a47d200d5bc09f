#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "kelprun/types.h"
#include "talvok/disc/disc_files.h"
#include "talvok/disc/disc_image.h"

namespace kelprun {
class Runtime;
}

namespace talvok {

using kelprun::i64;
using kelprun::u32;
using kelprun::u64;

// One open file of the file calls, or the whole disc as a device of 2048-byte sectors.
struct FileDescriptor {
  std::string path;  // as the game passed it
  u32 start_sector = 0;
  u64 size = 0;      // bytes, or whole sectors for the block device
  u32 position = 0;  // bytes, or the sector for the block device
  bool readable = false;
  bool block_device = false;
  bool directory = false;  // a memory-stick folder opened by sceIoDopen
  std::string host_path;   // a memory-stick file: read from the host's file
  // The one asynchronous read: in flight (pending), complete and uncollected (done), and
  // whether a thread already waits on it.
  bool async_pending = false;
  bool async_done = false;
  bool async_waiter = false;
  i64 async_ready_time = 0;
  i64 async_result = 0;
  bool open = false;
  bool operator==(const FileDescriptor&) const = default;
};

inline constexpr u32 kDescriptorCount = 64;
inline constexpr u32 kFirstFileDescriptor = 3;  // 0 to 2 are the standard streams
using DescriptorTable = std::array<FileDescriptor, kDescriptorCount>;

struct IoCounters {
  u64 opens = 0;
  u64 failed_opens = 0;
  u64 closes = 0;
  u64 reads = 0;
  u64 bytes_read = 0;
  u64 seeks = 0;
  u64 stats = 0;
  u64 async_reads = 0;
  u64 async_waits = 0;
  u64 async_polls = 0;
};

// The mounted image as the file calls read it, with no layer over it.
std::unique_ptr<DiscFiles> mounted_disc_files();

// The process's one disc: the mounted image with its tree, what the file calls read it
// through, the descriptors of the file calls, the trace switch and the counters. Main host
// thread only; no lock.
struct DiscImageState {
  // Made from the runtime's disc image path at the first open_disc_image; a test may put
  // an image of its own here first.
  std::optional<DiscImage> image;
  // The mounted image, or the layers install_io puts over it.
  std::unique_ptr<DiscFiles> files = mounted_disc_files();
  DescriptorTable descriptors;
  bool trace = false;
  IoCounters counters;
};

DiscImageState& disc_state();
// A fresh state: image closed, tree dropped, every descriptor free, counters zero. The next
// open_disc_image opens whatever image the runtime names then.
void close_disc_image();

// Opens the image the first time in the life of the state; false with the image's open
// error until the state is replaced.
bool open_disc_image(kelprun::Runtime& runtime);
// The image of the state (made on first use); open_disc_image must have succeeded for its
// tree to hold anything.
DiscImage& mounted_image(kelprun::Runtime& runtime);

// The open descriptor of that number, or null. An asynchronous read whose ready time has
// come completes here.
FileDescriptor* descriptor(u32 number);

// The whole file as it is on the mounted image (see the DiscImage reader); the kernel's
// module loads read through it once install_io has run.
std::optional<std::vector<kelprun::u8>> read_disc_file(kelprun::Runtime& runtime,
                                                       std::string_view guest_path,
                                                       std::string& error);
// The size of a file of the mounted image, without reading it (see disc_file_size).
std::optional<kelprun::u64> disc_file_size(kelprun::Runtime& runtime, std::string_view guest_path);

}  // namespace talvok
