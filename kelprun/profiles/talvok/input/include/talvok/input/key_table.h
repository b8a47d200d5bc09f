#pragma once
#include <array>

// Which keys are down, fed by the window's key and focus events (events pushed by tests
// count like real ones). Keys are Windows virtual keys 1-255; any other number is never down.
namespace talvok {

class KeyTable {
 public:
  void set(int key, bool down);
  // Focus lost: every key goes up.
  void release_all();
  bool down(int key) const;

 private:
  void update_generic(int generic, int left, int right);
  std::array<bool, 256> down_{};
};

KeyTable& key_table();

}  // namespace talvok
