/*
 * Runs test scripts on the recompiled machine and reads the outcome from guest memory. The
 * constructor installs handlers for the print and font imports, starts the guest and makes one
 * task, whose bindings each run then uses. A run assembles its text, copies the bytes into the
 * guest and calls the guest's runner; it brings back the globals, or the last printed line if the
 * game stopped. The layout, the text table and the shared array stay in the guest between runs, so
 * a later run or a read sees what an earlier one made.
 */
#include "layouts_guest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "kelprun/hle.h"
#include "support/clock_at_zero.h"
#include "talvok/seq_asm/seq_asm.h"

namespace layouts_test {

namespace symbols = recompiled_game_script_layouts::symbols;
namespace asm_ = talvok::seq_asm;

namespace {

constexpr u32 kPrintf = 0x13A5ABEF;
constexpr u32 kFontCharInfo = 0xDCC80C2F, kFontGlyphImage = 0xCA1E6945;
constexpr u32 kGlyphWidth = 10, kGlyphHeight = 12;
// The four areas start 0x100000 bytes apart, so a program, the scratch data and the globals must
// each stay below that size to keep clear of the next.
constexpr u32 kPackOffset = 0x300000;
constexpr u32 kProgramOffset = 0;
constexpr u32 kScratchOffset = 0x100000;
constexpr u32 kGlobalsOffset = 0x200000;
// Byte offsets in a task's bindings of the pointers to its layout and its text table.
constexpr u32 kBindingsLayout = 4, kBindingsTable = 0;

// The forms file is read and parsed at the first call and kept for the life of the process, so the
// many runs of a test share one parse.
const std::vector<asm_::CommandForm>& forms() {
  static const std::vector<asm_::CommandForm> all = [] {
    std::ifstream in(COMMAND_FORMS);
    std::ostringstream text;
    text << in.rdbuf();
    return asm_::parse_forms(text.str());
  }();
  return all;
}

}  // namespace

// The handlers are registered before the first guest call, so the start code already finds them.
// The print handler holds this object's address, so a harness must stay where it was built.
LayoutsGuest::LayoutsGuest() : guest_(game_script_layouts_program()) {
  test_support::register_clock_at_zero(guest_.runtime());
  // The printed lines (a fatal stop prints its line): the text is the format itself (a0).
  kelprun::register_hle(guest_.runtime(), "SysMemUserForUser", kPrintf,
                        [this](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                          // Reads at most 256 characters and expands no arguments.
                          printed_.push_back(runtime.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  // Every glyph 10 x 12 pixels (the info's first two words), rendered as nothing.
  kelprun::register_hle(guest_.runtime(), "sceLibFont", kFontCharInfo,
                        [](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                          const u32 info = ctx.gpr(kelprun::AllegrexContext::kA2);
                          runtime.memory.store32(info, kGlyphWidth);
                          runtime.memory.store32(info + 4, kGlyphHeight);
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  kelprun::register_hle(guest_.runtime(), "sceLibFont", kFontGlyphImage,
                        [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) { ctx.gpr(kelprun::AllegrexContext::kV0) = 0; });
  call(symbols::sym_layouts_start, {});
  bindings_ = task();
}

// For calls that must succeed: a stop becomes an exception with the runtime's error and the last
// printed line. Scripts that may stop go through run, which reports it instead.
u32 LayoutsGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text() +
                             (printed_.empty() ? std::string() : ": " + printed_.back()));
  }
  return result;
}

u32 LayoutsGuest::task() { return call(symbols::sym_layouts_task, {}); }

ScriptRun LayoutsGuest::run(const std::string& body, u32 frames, u32 globals, u32 r2, bool still) {
  // The closing end_thread lets a body simply run off its end; a body with data or labels behind
  // its code ends the thread itself.
  const std::string source = ".program threads=1 globals=" + std::to_string(globals) + " stack=16\n" + body + "\n  end_thread\n";
  const asm_::Assembly assembly = asm_::assemble(source, forms());
  const u32 program = guest_.put(kProgramOffset, assembly.bytes);
  const u32 out = GuestCall::kInput + kGlobalsOffset;
  // Lines of an earlier run must go, or a stop that prints nothing would be reported with an old
  // line.
  printed_.clear();
  ScriptRun result;
  result.labels = assembly.labels;
  u32 words = 0;
  // On success the guest's result is the number of global words it wrote at out, which bounds the
  // copy below.
  result.ended = guest_.call(symbols::sym_layouts_run,
                             {program, static_cast<u32>(assembly.bytes.size()), frames, bindings_, r2, out, still ? 1u : 0u}, words);
  if (!result.ended) {
    result.stop_line = printed_.empty() ? guest_.runtime().error_text() : printed_.back();
    return result;
  }
  for (u32 i = 0; i < words; ++i) result.globals.push_back(load(out + 4 * i));
  return result;
}

u32 LayoutsGuest::put(u32 offset, const std::string& bytes) {
  // The zero byte ends the text for guest code that reads it as a string; it also takes one byte
  // more than the caller gave.
  std::vector<kelprun::u8> data(bytes.begin(), bytes.end());
  data.push_back(0);
  return guest_.put(kScratchOffset + offset, data);
}

u32 LayoutsGuest::heap_used() { return call(symbols::sym_layouts_heap_used, {}); }

u32 LayoutsGuest::load(u32 address) { return guest_.runtime().memory.load32(address); }
void LayoutsGuest::store(u32 address, u32 word) { guest_.runtime().memory.store32(address, word); }

// Read anew at each call, since layout_new replaces the layout and an address kept from before
// would be stale.
u32 LayoutsGuest::layout() { return load(bindings_ + kBindingsLayout); }

std::vector<u32> LayoutsGuest::part_words(u32 k) {
  std::vector<u32> words(kPartBytes / 4);
  const u32 at = part(k);
  for (u32 i = 0; i < words.size(); ++i) words[i] = load(at + 4 * i);
  return words;
}

// Two steps: the bindings point to the table's record, whose first word points to the entries. The
// index is not checked here, so it must be below the size of the table.
u32 LayoutsGuest::entry(u32 i) {
  const u32 table = load(bindings_ + kBindingsTable);
  return load(load(table) + 4 * i);
}

u32 LayoutsGuest::program() { return call(symbols::sym_layouts_program, {}); }

u32 LayoutsGuest::txt_part(u32 k) { return call(symbols::sym_layouts_txt_part, {k}); }

void LayoutsGuest::font() { call(symbols::sym_layouts_font, {}); }

u32 LayoutsGuest::open_pack(const std::string& pack) {
  const u32 at = guest_.put(kPackOffset, std::vector<kelprun::u8>(pack.begin(), pack.end()));
  return call(symbols::sym_layouts_open_pack, {at, static_cast<u32>(pack.size())});
}

u32 LayoutsGuest::glyphs() { return call(symbols::sym_layouts_glyphs, {}); }

std::vector<u32> LayoutsGuest::box_state(u32 box) {
  constexpr u32 kWords = 8;
  // The eight words lie at scratch offset 0x3000, which a test must leave free while it asks for
  // box states. They are zeroed before the guest fills them.
  const u32 out = put(0x3000, std::string(4 * kWords, '\0'));
  call(symbols::sym_layouts_box_state, {box, out});
  std::vector<u32> words;
  for (u32 i = 0; i < kWords; ++i) words.push_back(load(out + 4 * i));
  return words;
}

u32 LayoutsGuest::instance(u32 base, u32 entry) { return call(symbols::sym_layouts_instance, {base, entry}); }

}  // namespace layouts_test
