#pragma once
#include <functional>
#include <memory>
#include <string>

#include "talvok/pads/pad_backends.h"

namespace talvok {

// The XInput-shaped pads of the system's game controllers (SDL): user indices 0 to 3 in
// the order they connected, leaving out the devices the HID pad library reads itself.
// Made, asked and destroyed on the main thread; present() may be asked from any thread.
class SdlControllers : public XInputSource {
 public:
  // taken_by_pads: whether the pad library has that HID device (sysfs name) open.
  // hid_device_of: the HID device of the joystick at an SDL device index (empty when it has
  // none); by default the one sysfs gives for its device node.
  explicit SdlControllers(std::function<bool(const std::string&)> taken_by_pads = {},
                          std::function<std::string(int device_index)> hid_device_of = {});
  ~SdlControllers() override;
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  bool available() const;
  // Reads the controllers: states, arrivals and departures; get_state does it too, at most
  // once a millisecond.
  void refresh();
  kelprun::u32 get_state(kelprun::u32 index, XInputState& out) override;
  bool present(kelprun::u32 index) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace talvok
