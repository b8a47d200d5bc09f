#include "font_state.h"

namespace talvok {

FontState& font_state() {
  // The process's one font state; it belongs to the host thread that runs guest code.
  static FontState state;
  return state;
}

FontLibrary* find_library(u32 handle) {
  FontState& s = font_state();
  const auto it = s.library_by_handle.find(handle);
  return it == s.library_by_handle.end() ? nullptr : &s.libraries[it->second];
}

OpenFont* find_open_font(u32 handle) {
  FontState& s = font_state();
  const auto it = s.open_fonts.find(handle);
  return it == s.open_fonts.end() || !it->second.open ? nullptr : &it->second;
}

}  // namespace talvok
