/*
 * Holds the up or down state of each host key, keeping the generic Shift, Control and Alt in step
 * with their left and right sides.
 */
#include "talvok/input/key_table.h"

#include "talvok/input/key_codes.h"

namespace talvok {

namespace {

bool valid(int key) { return key >= 1 && key <= 255; }

}  // namespace

void KeyTable::update_generic(int generic, int left, int right) {
  // With both Shifts down, releasing the left one leaves the generic key down because the right
  // one still is.
  down_[generic] = down_[left] || down_[right];
}

void KeyTable::set(int key, bool down) {
  // Codes outside 1 to 255 are ignored here and read as up.
  if (!valid(key)) return;
  down_[static_cast<std::size_t>(key)] = down;
  // Shift, Control and Alt are down while either side is.
  if (key == vk::kLShift || key == vk::kRShift) update_generic(vk::kShift, vk::kLShift, vk::kRShift);
  if (key == vk::kLControl || key == vk::kRControl) update_generic(vk::kControl, vk::kLControl, vk::kRControl);
  if (key == vk::kLMenu || key == vk::kRMenu) update_generic(vk::kMenu, vk::kLMenu, vk::kRMenu);
}

void KeyTable::release_all() { down_.fill(false); }

bool KeyTable::down(int key) const { return valid(key) && down_[static_cast<std::size_t>(key)]; }

KeyTable& key_table() {
  static KeyTable table;
  return table;
}

}  // namespace talvok
