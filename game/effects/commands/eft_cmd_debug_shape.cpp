// Command 33: debug spheres, capsules and lines. This program keeps no debug queue, so each
// shape's words are taken and nothing is drawn; a shape other than 0-3 stops the script.
#include "effects/commands/eft_cmd_cells.h"

namespace {

// After A and the shape word: the operands and inline words of shapes 0-3.
constexpr eft_cmd::RowShape kShapes[] = {{1, 1}, {1, 1}, {2, 1}, {1, 2}};

}  // namespace

extern "C" uint32_t* EftCmdDebugShape(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub > 1) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 33");
  uint32_t* cell = nullptr;
  uint32_t* next = EftCmdOperand(context, thread, &cell, pc, caller);
  if (sub == 1) return next;
  const uint32_t shape = *next;
  if (shape > 3) return EftCmdMalformed(context, pc, caller, "unknown debug shape of effect command 33");
  uint32_t* cells[2] = {};
  return EftCmdOperands(context, thread, cells, kShapes[shape].operands, next + 1, caller) + kShapes[shape].words;
}
