/*
 * Keeps one set of device backends for the process and ties its lifetime to the pad library's.
 */
#include "talvok/platform/host_pads.h"

#include <memory>

#include "talvok/pads/pad_library.h"
#include "talvok/platform/hidapi_devices.h"
#include "talvok/platform/sdl_controllers.h"

namespace talvok {

namespace {

struct HostPads {
  std::unique_ptr<HidBackend> hid;
  std::unique_ptr<SdlControllers> controllers;
};

HostPads& host_pads() {
  static HostPads pads;
  return pads;
}

}  // namespace

void start_host_pads() {
  HostPads& pads = host_pads();
  // A held backend marks the library as started; stopping clears it, so a later start builds both
  // anew.
  if (pads.hid) return;
  pads.hid = make_hidapi_backend();
  pads.controllers = std::make_unique<SdlControllers>(pad_device_open);
  start_pads(PadBackends{pads.hid.get(), pads.controllers.get(), {}});
}

void stop_host_pads() {
  // The library was given plain pointers to both objects, so it must stop before they are
  // destroyed.
  stop_pads();
  HostPads& pads = host_pads();
  pads.controllers.reset();
  pads.hid.reset();
}

SdlControllers* host_game_controllers() { return host_pads().controllers.get(); }

}  // namespace talvok
