/*
 * Assembles script text, runs it in the recompiled guest program and hands back the script's
 * globals or the line the guest printed on stopping. One guest is built on first use and shared by
 * the callers of guest(); its memory is snapshotted once the fighters exist and put back before
 * each run, so a script can't see what an earlier one wrote. The helpers wrap a body into a whole
 * program, run it and check its globals, its length or its stop line.
 */
#include "fighter_guest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game_script_fighter_cmds_program.h"
#include "kelprun/hle.h"
#include "support/clock_at_zero.h"

namespace fighter_guest {

namespace asm_ = talvok::seq_asm;
namespace symbols = recompiled_game_script_fighter_cmds::symbols;

namespace {

constexpr u32 kPrintf = 0x13A5ABEF, kIoOpen = 0x109F50BC;
constexpr u32 kNoSuchFile = 0x80010002;
// Offsets into the guest's input area, where the assembled script lies at 0. The script must end
// below 0x1F0000, and the member list has 0x10000 bytes, 8192 members of 8 bytes, before it would
// reach the globals.
constexpr u32 kOutOffset = 0x200000, kMembersOffset = 0x1F0000;

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

const std::vector<asm_::CommandForm>& forms() {
  static const std::vector<asm_::CommandForm> all = asm_::parse_forms(read_text(COMMAND_FORMS));
  return all;
}

// The end_thread row is appended directly, so a body must end with a newline or its last row would
// run into it.
std::string program(const std::string& body, u32 globals) {
  return ".program threads=1 globals=" + std::to_string(globals) + " stack=16\n" + body + "  end_thread\n";
}

FighterGuest::FighterGuest() : guest_(game_script_fighter_cmds_program()) {
  test_support::register_clock_at_zero(guest_.runtime());
  // A fatal stop prints its line: the text is the format itself (a0).
  kelprun::register_hle(guest_.runtime(), "SysMemUserForUser", kPrintf,
                        [this](kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx) {
                          // The handler keeps a pointer to this object, which must therefore stay
                          // where it was constructed.
                          printed_.push_back(runtime.memory.read_string(ctx.gpr(kelprun::AllegrexContext::kA0), 256));
                          ctx.gpr(kelprun::AllegrexContext::kV0) = 0;
                        });
  // No files: a pack looked up by name is not found.
  kelprun::register_hle(guest_.runtime(), "IoFileMgrForUser", kIoOpen,
                        [](kelprun::Runtime&, kelprun::AllegrexContext& ctx) {
                          ctx.gpr(kelprun::AllegrexContext::kV0) = kNoSuchFile;
                        });
  u32 made = 0;
  if (!guest_.call(symbols::sym_fighter_cmds_start, {}, made) || made != 1) {
    throw std::runtime_error("the fighters were not made: " + guest_.runtime().error_text());
  }
  // The snapshot is taken only after the start call, so restoring it brings back freshly made
  // fighters rather than an empty memory.
  start_.emplace(guest_.runtime().memory);
}

ScriptRun FighterGuest::run(const std::string& source, u32 frames, std::span<const Member> members) {
  const asm_::Assembly assembly = asm_::assemble(source, forms());
  // Restoring comes before the script and members are written, as it would otherwise undo those
  // writes.
  start_->restore();
  const u32 code = guest_.put(0, assembly.bytes);
  const u32 out = GuestCall::kInput + kOutOffset;
  std::vector<kelprun::u8> member_bytes(8 * members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    // A member is two words in the guest: team at +0, character at +4.
    std::memcpy(&member_bytes[8 * i], &members[i].team, 4);
    std::memcpy(&member_bytes[8 * i + 4], &members[i].character, 4);
  }
  const u32 member_words = guest_.put(kMembersOffset, member_bytes);
  printed_.clear();
  ScriptRun result;
  u32 words = 0;
  result.ended = guest_.call(symbols::sym_fighter_cmds_run, {code, static_cast<u32>(assembly.bytes.size()), frames, out, member_words, static_cast<u32>(members.size())}, words);
  if (!result.ended) {
    // The last printed line is the reason for the stop; without one, the runtime's own error text
    // stands in.
    result.stop_line = printed_.empty() ? guest_.runtime().error_text() : printed_.back();
    return result;
  }
  // The guest call returns how many globals it wrote, and they are read back as consecutive words
  // from the output area.
  for (u32 i = 0; i < words; ++i) result.globals.push_back(guest_.runtime().memory.load32(out + 4 * i));
  return result;
}

FighterGuest& guest() {
  static FighterGuest g;
  return g;
}

// Copies the bits without converting the number: 0x3F800000 gives 1.0f.
float as_float(u32 word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

u32 float_bits(float value) {
  u32 word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}

// A stop is recorded as a test failure but doesn't end the caller's test, which goes on with the
// zeros.
std::vector<u32> globals_of(const std::string& body, u32 frames, u32 count) {
  const ScriptRun r = guest().run(program(body, count), frames);
  EXPECT_TRUE(r.ended) << r.stop_line;
  // A run that stopped has no globals: zeros keep the caller's checks from reading past them.
  return r.ended ? r.globals : std::vector<u32>(count, 0);
}

void check_row_lengths(const std::set<u32>& groups, std::span<const char* const> rows, const std::set<u32>& subs_left_out,
                       const std::string& prelude) {
  std::set<std::string> listed;
  for (const auto& form : forms()) {
    if (groups.count(form.group) != 0 && subs_left_out.count(form.sub) == 0) listed.insert(form.name);
  }
  std::set<std::string> covered;
  for (const char* row : rows) {
    SCOPED_TRACE(row);
    const std::string line = row;
    // The form's name ends at the first space or newline; a row without operands is taken whole.
    covered.insert(line.substr(0, line.find_first_of(" \n")));
    // A row whose length is wrong would resume the script somewhere other than the marker's row,
    // leaving the first global unset.
    const ScriptRun r = guest().run(program(prelude + "  " + line + "\n  mov [h44+0], #" + std::to_string(kMarker) + "\n"));
    ASSERT_TRUE(r.ended) << r.stop_line;
    EXPECT_EQ(r.globals[0], kMarker) << "the marker behind it did not run";
  }
  // Equality works both ways: a form without a row fails, and so does a row whose form is outside
  // the groups or left out.
  EXPECT_EQ(covered, listed) << "one line at least for every form of the groups";
}

void check_faults(std::initializer_list<Fault> faults, u32 group) {
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.line);
    const ScriptRun r = guest().run(program(std::string("  ") + fault.line + "\n"));
    EXPECT_FALSE(r.ended);
    EXPECT_NE(r.stop_line.find(fault.reason), std::string::npos) << "[" << r.stop_line << "]";
    // Group 0 skips the check that the stop line names the group.
    if (group != 0) {
      EXPECT_NE(r.stop_line.find("group " + std::to_string(group)), std::string::npos) << "[" << r.stop_line << "]";
    }
  }
}

std::string entries() { return "  mov r11, #" + num(symbols::sym_GamePlayerEntries) + "\n"; }

}  // namespace fighter_guest
