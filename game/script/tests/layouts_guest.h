// The layout command groups' test harness: the recompiled machine on a fresh heap, test
// scripts assembled with the families' forms, run frame by frame with a script task's
// bindings current, and the bindings, layout, parts and text table read back.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game_script_layouts_program.h"
#include "kelprun/types.h"
#include "support/guest_call.h"

namespace layouts_test {

using kelprun::u32;

// The value a test script stores behind the form under test: it ran on past it.
inline constexpr u32 kMarker = 0x600D;

constexpr u32 kPartBytes = 944;
constexpr u32 kLayoutHeader = 16;

inline u32 bits(float f) {
  u32 w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}
inline float real(u32 w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

struct ScriptRun {
  bool ended = false;      // false: the game stopped
  std::string stop_line;   // the fatal line when it stopped
  std::vector<u32> globals;
  std::map<std::string, u32> labels;  // offsets in the program
};

class LayoutsGuest {
 public:
  LayoutsGuest();

  // A live script task's bindings; the first is the one `run` makes current.
  u32 task();
  u32 bindings() const { return bindings_; }
  // The program of `body` (after a header of `globals` globals) run for `frames` frames, each
  // followed by the layout's step unless `still`.
  ScriptRun run(const std::string& body, u32 frames = 1, u32 globals = 32, u32 r2 = 0, bool still = false);
  // `bytes` copied to the scratch area at `offset`; their address.
  u32 put(u32 offset, const std::string& bytes);
  u32 heap_used();

  u32 load(u32 address);
  void store(u32 address, u32 word);
  u32 layout();
  u32 part(u32 k) { return layout() + kLayoutHeader + kPartBytes * k; }
  std::vector<u32> part_words(u32 k);
  u32 entry(u32 i);  // text-table entry i
  u32 program();      // where the programs run
  u32 txt_part(u32 k);  // part k of the text manager's own layout (0: none)
  void font();          // a font of no glyphs in the text manager's font slot 0
  u32 call(u32 function, std::initializer_list<u32> args);
  // The pack (an .fpk image) banked and opened; 1 when it opened.
  u32 open_pack(const std::string& pack);
  // The glyph cache, given an atlas; the test's font calls give every glyph 10 x 12 pixels.
  u32 glyphs();
  // Text box `box`: characters decoded, reveal total and current time, slot 1's inserted
  // block's start and count, its marquee's flags and two periods.
  std::vector<u32> box_state(u32 box);
  // The bindings of a live 2D program instance of the program at `base`, thread 1 at offset
  // `entry`; with base 0 the instances end.
  u32 instance(u32 base, u32 entry);

 private:
  GuestCall guest_;
  std::vector<std::string> printed_;
  u32 bindings_ = 0;
};

}  // namespace layouts_test
