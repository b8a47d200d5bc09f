// Command 33 from an effect script: each debug shape takes its words and draws nothing; an
// unknown shape or sub-code stops the instance.
#include "effects/commands/eft_commands.h"
#include "script_program.h"

namespace script_test {
namespace {

constexpr uint32_t imm = kImm << 24;

}  // namespace

void report_debug_commands() {
  put_run({cmd(33, 0, kImm), 0, 0, imm, 5, 0xFF});           // a sphere at a point
  put_run({cmd(33, 0, kImm), 0, 1, imm, 5, 0xFF});           // a sphere by a matrix
  put_run({cmd(33, 0, kImm), 0, 2, imm, 0, imm, 5, 0xFF});   // a capsule
  put_run({cmd(33, 0, kImm), 0, 3, imm, 0, 0xFF, 1});        // a line
  put_run({cmd(33, 1, kImm), 0});                            // skipped
  put_run({cmd(33, 0, kImm), 0, 4, 0});                      // no shape 4
  put_run({cmd(33, 2, kImm), 0});                            // no sub-code 2
}

}  // namespace script_test
