#pragma once
#include <memory>
#include <string>

#include "talvok/pads/pad_backends.h"

namespace talvok {

// HID devices through hidapi's hidraw backend. The report descriptor comes from sysfs.
std::unique_ptr<HidBackend> make_hidapi_backend();

// The HID device (its sysfs folder name, "0003:054C:09CC.0007") a device node belongs to:
// a hidraw node ("/dev/hidraw3") or an input event node ("/dev/input/event12"); empty when
// sysfs does not tell.
std::string hid_device_of_node(const std::string& node);

}  // namespace talvok
