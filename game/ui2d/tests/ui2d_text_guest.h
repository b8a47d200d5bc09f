// The glyph cache set by hand for the text renderers' tests, and the queued glyph quads read
// back.
#pragma once
#include <string>
#include <vector>

#include "ui2d_guest.h"

namespace ui2d_test {

namespace text_symbols = recompiled_game_ui2d_calls::symbols;

inline constexpr u32 kColour = 0xFF00FFFF;

// Members stand in the order in which the constructor writes them to the guest.
struct Glyph {
  u32 code;
  int32_t x, y, width, height, left, top;
};

// Equality is exact on the floats, so expected values must be ones the renderer reaches without
// rounding.
struct Quad {
  u32 layer;
  float left, top, right, bottom, u, v;
  u32 mode;
  bool operator==(const Quad&) const = default;
};

// Entry 1 is the line break of the scaled text; CR and the ellipsis come last.
inline const std::vector<Glyph> kGlyphs = {
    {'A', 0, 0, 6, 8, 0, 7}, {'|', 6, 0, 2, 9, 0, 8}, {'B', 8, 0, 5, 8, 0, 7}, {'i', 13, 0, 2, 6, 0, 6},
    {0x0D, 15, 0, 0, 10, 0, 0}, {0x2026, 20, 0, 6, 2, 0, 2},
};

class TextGuest : public Ui2dGuest {
 public:
  TextGuest() {
    u32 at = kArgs;
    for (const Glyph& g : kGlyphs) {
      // Each glyph takes seven words, 28 bytes, so B, the third, starts at kArgs + 56. Signed
      // members go over as their bit patterns.
      for (const u32 w : {g.code, static_cast<u32>(g.x), static_cast<u32>(g.y), static_cast<u32>(g.width),
                          static_cast<u32>(g.height), static_cast<u32>(g.left), static_cast<u32>(g.top)}) {
        guest().runtime().memory.store32(at, w), at += 4;
      }
    }
    // The table must be complete before this call, which hands the guest its address and count.
    call(text_symbols::sym_ui2d_glyphs, {kArgs, static_cast<u32>(kGlyphs.size())});
  }

  // Copies the terminating zero too. The address is the same each time, so a second text
  // overwrites the first; a test that needs several at once places the others itself.
  u32 put(const std::string& text) {
    guest().runtime().memory.copy_in(kText, {reinterpret_cast<const kelprun::u8*>(text.c_str()), text.size() + 1});
    return kText;
  }

  // The guest writes its quads to kOut and returns their number; each is eight words, 32 bytes, in
  // the order of Quad's members.
  std::vector<Quad> quads() {
    const u32 n = call(text_symbols::sym_ui2d_text_quads, {kOut});
    std::vector<Quad> out;
    for (u32 i = 0; i < n; ++i) {
      const u32 at = kOut + 32 * i;
      out.push_back({load(at), as_float(load(at + 4)), as_float(load(at + 8)), as_float(load(at + 12)),
                     as_float(load(at + 16)), as_float(load(at + 20)), as_float(load(at + 24)), load(at + 28)});
    }
    return out;
  }

 private:
  static constexpr u32 kText = GuestCall::kInput + 0x20000;
};

}  // namespace ui2d_test
