/*
 * Lists and opens HID devices through hidapi, and asks sysfs for what is tied to a device node:
 * the report descriptor and the HID device's name. Enumeration gives each device an entry with its
 * node path, open turns such an entry into a connection, and the connection keeps the path to find
 * the sysfs folder again. Both the listing and hid_device_of_node name devices through
 * sysfs_folder, so their names can be compared.
 */
#include "talvok/platform/hidapi_devices.h"

#include <hidapi/hidapi.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace talvok {

namespace fs = std::filesystem;
using kelprun::u8;

namespace {

// The node's sysfs device folder: /sys/class/hidraw/hidrawN/device, or for an input event
// node the HID device above /sys/class/input/eventN/device.
fs::path sysfs_folder(const std::string& node) {
  const fs::path name = fs::path(node).filename();
  // With an error code, canonical returns an empty path instead of throwing, for example when the
  // node has just gone. Callers take an empty path as "not known".
  std::error_code error;
  if (node.rfind("/dev/hidraw", 0) == 0) {
    // `device` is a symbolic link; only its resolved target ends in the HID device's name.
    return fs::canonical(fs::path("/sys/class/hidraw") / name / "device", error);
  }
  if (node.rfind("/dev/input/event", 0) == 0) {
    // The first `device` leads to the input device, the second to its parent.
    return fs::canonical(fs::path("/sys/class/input") / name / "device" / "device", error);
  }
  return {};
}

// Owns the hidapi handle from construction and closes it when destroyed, so the handle must not be
// closed elsewhere.
class HidapiConnection : public HidConnection {
 public:
  HidapiConnection(hid_device* device, std::string path) : device_(device), path_(std::move(path)) {}
  ~HidapiConnection() override { hid_close(device_); }

  bool report_descriptor(std::vector<u8>& out) override {
    const fs::path folder = sysfs_folder(path_);
    if (folder.empty()) return false;
    std::ifstream in(folder / "report_descriptor", std::ios::binary);
    if (!in) return false;
    // Stream buffer iterators copy the bytes as they are, where formatted reading would skip those
    // that look like white space.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
  }

  int read(u8* buffer, std::size_t size, int timeout_ms) override {
    // hidapi returns 0 when the time runs out without a report and -1 on an error.
    return hid_read_timeout(device_, buffer, size, timeout_ms);
  }

  int write(const u8* data, std::size_t size) override { return hid_write(device_, data, size); }

  int get_feature(u8* data, std::size_t size) override {
    return hid_get_feature_report(device_, data, size);
  }

 private:
  hid_device* device_;
  std::string path_;
};

class HidapiBackend : public HidBackend {
 public:
  HidapiBackend() : ready_(hid_init() == 0) {}
  ~HidapiBackend() override {
    if (ready_) hid_exit();
  }

  // One entry per node: hidraw lists each top-level collection apart, and the pad's
  // collection is the one that counts.
  std::vector<HidDeviceInfo> enumerate() override {
    std::vector<HidDeviceInfo> out;
    if (!ready_) return out;
    // Holds positions in `out`, not pointers, since push_back may move the entries.
    std::map<std::string, std::size_t> by_path;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d != nullptr; d = d->next) {
      if (d->path == nullptr) continue;
      HidDeviceInfo info{d->path, "", d->vendor_id, d->product_id, d->usage_page, d->usage};
      // Usage page 1 is generic desktop, with usage 4 a joystick and 5 a game pad.
      const bool pad = info.usage_page == 1 && (info.usage == 4 || info.usage == 5);
      const auto found = by_path.find(info.path);
      if (found == by_path.end()) {
        info.sysfs_name = hid_device_of_node(info.path);
        // The position is recorded before the push, when out.size() is still the index the new
        // entry will get.
        by_path.emplace(info.path, out.size());
        out.push_back(std::move(info));
      } else if (pad) {
        // A pad's collection replaces the entry in place and takes over the name already looked
        // up. If a node lists usage 6 and then 5, one entry with usage 5 remains; in the opposite
        // order the second is ignored.
        info.sysfs_name = out[found->second].sysfs_name;
        out[found->second] = std::move(info);
      }
    }
    hid_free_enumeration(list);
    return out;
  }

  std::unique_ptr<HidConnection> open(const HidDeviceInfo& info) override {
    if (!ready_) return nullptr;
    hid_device* device = hid_open_path(info.path.c_str());
    if (device == nullptr) return nullptr;
    return std::make_unique<HidapiConnection>(device, info.path);
  }

 private:
  bool ready_;
};

}  // namespace

std::string hid_device_of_node(const std::string& node) {
  const fs::path folder = sysfs_folder(node);
  return folder.empty() ? std::string() : folder.filename().string();
}

std::unique_ptr<HidBackend> make_hidapi_backend() { return std::make_unique<HidapiBackend>(); }

}  // namespace talvok
