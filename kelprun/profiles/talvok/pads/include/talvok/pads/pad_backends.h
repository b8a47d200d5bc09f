#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "talvok/pads/pad_types.h"

// What the pad library needs of the machine: raw HID devices and the XInput-style pads of
// the system's game controller layer. The platform layers implement these; tests give
// their own.
namespace talvok {

struct HidDeviceInfo {
  std::string path;        // the device node the backend opens
  std::string sysfs_name;  // the HID device it belongs to; node numbers are reused
  kelprun::u32 vendor = 0;
  kelprun::u32 product = 0;
  kelprun::u32 usage_page = 0;
  kelprun::u32 usage = 0;
};

class HidConnection {
 public:
  virtual ~HidConnection() = default;
  virtual bool report_descriptor(std::vector<kelprun::u8>& out) = 0;
  // One input report as the device sends it (its id byte first only when reports are
  // numbered): bytes read, 0 when none came within timeout_ms, -1 when the device failed.
  virtual int read(kelprun::u8* buffer, std::size_t size, int timeout_ms) = 0;
  // data[0] is the report id; the result is the bytes written or -1.
  virtual int write(const kelprun::u8* data, std::size_t size) = 0;
  virtual int get_feature(kelprun::u8* data, std::size_t size) = 0;
};

class HidBackend {
 public:
  virtual ~HidBackend() = default;
  virtual std::vector<HidDeviceInfo> enumerate() = 0;
  // Null when the device cannot be opened.
  virtual std::unique_ptr<HidConnection> open(const HidDeviceInfo& device) = 0;
};

// The XInput-shaped pads of user indices 0 to 3.
class XInputSource {
 public:
  virtual ~XInputSource() = default;
  // The drop-in of XInputGetState; on the thread that owns the source only.
  virtual kelprun::u32 get_state(kelprun::u32 index, XInputState& out) = 0;
  // Whether a pad answers on the index, as last seen by the owning thread; any thread.
  virtual bool present(kelprun::u32 index) const = 0;
};

struct PadBackends {
  HidBackend* hid = nullptr;        // none: no HID pads
  XInputSource* xinput = nullptr;   // none: no XInput pads
  std::function<kelprun::u64()> now_ms;  // empty: the steady clock
};

}  // namespace talvok
