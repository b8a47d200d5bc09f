#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "talvok/font/pgf_font.h"

namespace talvok {

inline constexpr u32 kMaxLibraryFonts = 9;
inline constexpr u32 kMaxFontReferences = 4;
inline constexpr u32 kNoHandle = 0xFFFFFFFF;  // the allocator has not answered yet

inline constexpr u32 kErrorAllocFailed = 0x80460001;
inline constexpr u32 kErrorNotLibrary = 0x80460002;
inline constexpr u32 kErrorInvalid = 0x80460003;
inline constexpr u32 kErrorTooManyOpen = 0x80460009;
inline constexpr u32 kErrorInvalidFont = 0x8046000A;
inline constexpr u32 kErrorBadParameters = 0x800200D3;

struct FontSlot {
  u32 handle = 0;
  u32 references = 0;
  u32 memory = 0;  // guest address of the font's memory, 0 = none
};

// The game's sceFontNewLib parameters, in order.
enum LibraryParameter : u32 {
  kUserData, kFontCount, kCacheData, kAllocator, kFree, kOpen, kClose, kRead, kSeek, kError,
  kIoFinish, kParameterCount
};

struct FontLibrary {
  std::array<u32, kParameterCount> parameters{};
  std::vector<FontSlot> slots;
  u32 handle = kNoHandle;  // the record's guest address; 0 after sceFontDoneLib
  float h_resolution = 128.0f;
  float v_resolution = 128.0f;
  u32 alternate_code = 0x5F;
  u32 glyph_buffer = 0;

  bool has_memory() const { return handle != 0 && handle != kNoHandle; }
};

struct OpenFont {
  u32 library = 0;
  u32 internal_font = 0;
  u32 handle = 0;
  bool mode_one = false;
  bool open = false;
};

struct InternalFont {
  u32 row = 0;  // row of the system font table
  PgfFont font;
};

struct FontStats {
  u64 libraries = 0;
  u64 opens = 0;
  u64 closes = 0;
  u64 char_infos = 0;
  u64 glyphs = 0;
  u64 guest_calls = 0;
};

// Everything the font library calls keep; one value, reset by start_font_service.
struct FontState {
  bool loaded = false;
  std::vector<InternalFont> fonts;
  std::vector<FontLibrary> libraries;  // a library's index is its position
  std::map<u32, u32> library_by_handle;
  std::map<u32, OpenFont> open_fonts;  // by font handle
  FontStats stats;
};

FontState& font_state();

// The library of a handle, or null.
FontLibrary* find_library(u32 handle);
// The open font of a handle, or null when it is unknown or closed.
OpenFont* find_open_font(u32 handle);

}  // namespace talvok
