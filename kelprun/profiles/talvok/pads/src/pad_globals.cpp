#include "talvok/pads/pad_library.h"

namespace talvok {

namespace {

// The one library of the process. Its destructor stops the reader thread too, so a
// library still running when static objects are destroyed never reads freed state.
struct ProcessPads {
  std::unique_ptr<PadLibrary> library;
  ~ProcessPads() {
    if (library) library->stop();
  }
};

ProcessPads& process_pads() {
  static ProcessPads pads;
  return pads;
}

}  // namespace

void start_pads(PadBackends backends) {
  ProcessPads& pads = process_pads();
  if (pads.library && pads.library->running()) return;
  pads.library = std::make_unique<PadLibrary>(std::move(backends));
  pads.library->start(pad_environment());
}

// The stopped library is dropped with the backends it was given (which its owner may free
// next): a later query finds no library and no pad.
void stop_pads() {
  ProcessPads& pads = process_pads();
  if (pads.library) pads.library->stop();
  pads.library.reset();
}

kelprun::u32 get_pad_state(kelprun::u32 index, XInputState& out) {
  ProcessPads& pads = process_pads();
  return pads.library ? pads.library->get_state(index, out) : kPadNotConnected;
}

int pad_family(kelprun::u32 index) {
  ProcessPads& pads = process_pads();
  return pads.library ? pads.library->family(index) : 0;
}

bool pad_device_open(const std::string& sysfs_name) {
  ProcessPads& pads = process_pads();
  return pads.library && pads.library->has_open_device(sysfs_name);
}

}  // namespace talvok
