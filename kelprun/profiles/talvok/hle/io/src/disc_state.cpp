/*
 * Holds the one disc state that the file calls share: the image, the disc files, the descriptors,
 * the counters and the trace switch. The image object is made on first use from the runtime's
 * path, and descriptor() both finds an open descriptor and brings its asynchronous read up to
 * date.
 */
#include "talvok/io/disc_state.h"

#include "kelprun/runtime.h"
#include "talvok/kernel/virtual_time.h"

namespace talvok {

DiscImageState& disc_state() {
  static DiscImageState state;
  return state;
}

std::unique_ptr<DiscFiles> mounted_disc_files() {
  return std::make_unique<ImageDiscFiles>([](kelprun::Runtime& runtime) -> DiscImage& { return mounted_image(runtime); });
}

void close_disc_image() { disc_state() = DiscImageState{}; }

DiscImage& mounted_image(kelprun::Runtime& runtime) {
  DiscImageState& state = disc_state();
  if (!state.image) state.image.emplace(runtime.disc_image_path());
  return *state.image;
}

bool open_disc_image(kelprun::Runtime& runtime) { return mounted_image(runtime).open(); }

FileDescriptor* descriptor(u32 number) {
  if (number >= kDescriptorCount) return nullptr;
  FileDescriptor& d = disc_state().descriptors[number];
  if (!d.open) return nullptr;
  // No timer ends a read; the first lookup at or after the ready time does. Ready at 1500, it is
  // still pending at 1499, and at 1500 it is done, or idle if a thread waited.
  if (d.async_pending && static_cast<i64>(virtual_time()) >= d.async_ready_time) {
    d.async_pending = false;
    d.async_done = !d.async_waiter;
    d.async_waiter = false;
  }
  return &d;
}

std::optional<std::vector<kelprun::u8>> read_disc_file(kelprun::Runtime& runtime,
                                                       std::string_view guest_path,
                                                       std::string& error) {
  return read_disc_file(mounted_image(runtime), guest_path, error);
}

std::optional<kelprun::u64> disc_file_size(kelprun::Runtime& runtime, std::string_view guest_path) {
  return disc_file_size(mounted_image(runtime), guest_path);
}

}  // namespace talvok
