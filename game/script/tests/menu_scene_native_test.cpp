// TalvokNative run as a child on the golden frames' menu made by commands, from a disc that
// holds the picture and font pack but not the second pack the script asks for: it shows the
// menu after 0, 10 and 30 frames, one a frame after the graphics' start, and each dump equals
// the golden picture that the in-process run draws (menu_scene_test.cpp). With a fault script
// on the disc as well, the child stops on it: exit 3 and the fault's line naming the
// instruction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "native_scene_run.h"
#include "support/temp_dir.h"
#include "talvok/seq_asm/seq_asm.h"
#include "ui2d_scene_run.h"

namespace {

namespace fs = std::filesystem;
namespace asm_ = talvok::seq_asm;

constexpr int kExitGuestError = 3;  // TalvokNative's exit code for a run stopped on a guest error

struct ShownFrame {
  int frame;
  const char* golden;
};
constexpr ShownFrame kShown[] = {{2, "script_menu_00.png"}, {3, "script_menu_10.png"}, {4, "script_menu_30.png"}};

TEST(ScriptMenuNative, EveryShownFrameEqualsItsGolden) {
  test_support::TempDir dir;
  const test_support::ChildResult result =
      instance_test::run_native_scene(SCRIPT_MENU_NATIVE_PATH, SCRIPT_MENU_EBOOT_PATH, ui2d_scene::shapes_pack(), dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: 4 frames, "), std::string::npos) << result.out;
  for (const ShownFrame& shown : kShown) {
    SCOPED_TRACE(shown.golden);
    instance_test::expect_dump_equals_golden(dir.path(), shown.frame, fs::path(TALVOK_UI2D_GOLDENS) / shown.golden);
  }
}

struct FaultCase {
  const char* name;
  const char* body;  // the last instruction faults
  int group, sub;
  const char* reason;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class ScriptMenuFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ScriptMenuFaults, StopTheChildWithTheFaultsLine) {
  const FaultCase& c = GetParam();
  std::ifstream in(COMMAND_FORMS);
  std::ostringstream forms;
  forms << in.rdbuf();
  const asm_::Assembly fault = asm_::assemble(std::string(".program threads=1 globals=4 stack=16\n") + c.body +
                                                  "\n  end_thread\n",
                                              asm_::parse_forms(forms.str()));
  ASSERT_GE(fault.instructions.size(), 2u);
  const std::uint32_t at = fault.instructions[fault.instructions.size() - 2].offset;
  test_support::TempDir dir;
  const test_support::ChildResult result = instance_test::run_native_scene(
      SCRIPT_MENU_NATIVE_PATH, SCRIPT_MENU_EBOOT_PATH, ui2d_scene::shapes_pack(), dir.path(), {},
      {{"PSP_GAME/USRDIR/data/fault.seq", std::string(fault.bytes.begin(), fault.bytes.end())}});
  EXPECT_EQ(result.exit_code, kExitGuestError) << result.out << result.err;
  const std::string line = "group " + std::to_string(c.group) + " sub " + std::to_string(c.sub) + " at +" +
                           std::to_string(at) + ": " + c.reason;
  EXPECT_NE((result.out + result.err).find(line), std::string::npos) << line << "\n" << result.out << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptMenuFaults,
    ::testing::Values(
        FaultCase{"an entry past the table", "  word_table_new 4\n  var_set 4, 1", 42, 0, "entry outside the text table"},
        FaultCase{"no text table", "  var_set 0, 1", 42, 0, "no text table"},
        FaultCase{"no layout", "  part_select 0", 40, 11, "no layout"},
        FaultCase{"a shared index past the array", "  word_table_new 241\n  shared_op1 0, 4\n  shared_op2 2, 4, 1", 42,
                  25, "index outside the shared array"},
        FaultCase{"borrowing what no live script owns", "  bindings_borrow #0x08800000", 40, 20,
                  "not the bindings of a live script"},
        FaultCase{"a relocation past user memory", "  mov r3, #0x10000000\n  text_table_relocate2 r3, 0", 57, 99,
                  "range outside user memory"},
        FaultCase{"a part copy past the layout", "  layout_new 2\n  part_copy 0, 2", 43, 12, "part outside the layout"},
        FaultCase{"a range copy past the layout", "  layout_new 2\n  parts_copy_range 1, 0, 2", 43, 26,
                  "parts outside the layout"},
        FaultCase{"a track on a part past the layout", "  layout_new 2\n  pos_set 2, 0, 1", 44, 0,
                  "part outside the layout"}));

}  // namespace
