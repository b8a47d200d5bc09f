/*
 * Decides from a HID device's ids, usage and path which decoder it gets, with PadKind::none for a
 * device to leave alone. The refusals come first, so a known product id cannot bring back a device
 * they exclude.
 */
#include "talvok/pads/pad_classify.h"

#include <cctype>

namespace talvok {

namespace {

// Windows puts IG_ in the path of HID devices that XInput also serves; taking them here would show
// the same pad twice.
bool contains_ig(std::string_view path) {
  for (std::size_t i = 0; i + 3 <= path.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(path[i])) == 'I' &&
        std::toupper(static_cast<unsigned char>(path[i + 1])) == 'G' && path[i + 2] == '_') {
      return true;
    }
  }
  return false;
}

}  // namespace

PadKind classify(kelprun::u32 vendor, kelprun::u32 product, kelprun::u32 usage_page,
                 kelprun::u32 usage, std::string_view path) {
  if (usage_page != 1 || (usage != 4 && usage != 5)) return PadKind::none;
  if (contains_ig(path)) return PadKind::none;
  if (vendor == 0x045E || vendor == 0x1234 || vendor == 0x28DE) return PadKind::none;
  if (vendor == 0x054C) {
    if (product == 0x05C4 || product == 0x09CC || product == 0x0BA0) return PadKind::dualshock4;
    if (product == 0x0CE6 || product == 0x0DF2) return PadKind::dualsense;
    // An unlisted product of a known vendor is still read through its descriptor.
    return PadKind::generic;
  }
  if (vendor == 0x057E) {
    if (product == 0x2006) return PadKind::joycon_left;
    if (product == 0x2007) return PadKind::joycon_right;
    if (product == 0x2009 || product == 0x200E) return PadKind::switch_pro;
    return PadKind::generic;
  }
  return PadKind::generic;
}

}  // namespace talvok
