// The effect-script machine as a guest program. Input: a mode word; 0: opcode cases follow,
// each {program word count W (0 ends; bit 31: run as a main program to its yield), W words,
// r3-r10, four cells, four integers, shared matrices 0 and 1}, and the program reports per case
// the instruction's result; 1: the machine's scenarios; 2: the emitter commands; 3: the object commands;
// 4: the questions and the fighter commands; 5: the shot and battle opcodes.
#include "script_program.h"

#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/script/eft_ops.h"
#include "effects/system/effect_system.h"
#include "core/base/sys_work.h"
#include "guest_input.h"
#include "render3d/view/view_camera.h"
#include "guest_test.h"
#include "sdk/string.h"

namespace script_test {

FIXED_ADDRESS uint32_t program[256];

namespace {

FIXED_ADDRESS alignas(64) uint8_t arena[1u << 20];
FIXED_ADDRESS alignas(64) uint8_t sys_area[128u << 10];
FIXED_ADDRESS uint32_t cells[4];

constexpr int kCaseRegisters = 8;  // r3-r10
constexpr int kCells = 4;
// r11 holds the cells' address, so that descriptor 45 with index register 11 reaches them.
constexpr int kCellsRegister = 11;

bool read_words(uint32_t* out, uint32_t n) { return n == 0 || guest_input_read(out, n * 4) != 0; }

// One instruction of the case at the program's start (or the program to its yield) on a
// running instance with a four-word integer array: where it went, the registers with a role
// and r3-r6, the cells, the integers, the flags, the state and shared matrix 0.
void run_case(EftScript* s, bool main) {
  EftScriptThread* t = s->threads[0];
  memset(t, 0, sizeof *t);
  t->r[kEftInstance] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(s));
  uint32_t regs[kCaseRegisters];
  read_words(regs, kCaseRegisters);
  for (int i = 0; i < kCaseRegisters; ++i) t->r[3 + i] = static_cast<int32_t>(regs[i]);
  t->r[kCellsRegister] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(cells));
  read_words(cells, kCells);
  read_words(reinterpret_cast<uint32_t*>(s->integers), 4);
  read_words(reinterpret_cast<uint32_t*>(GameEftScriptShared.matrices), 32);
  s->flags = kEftStartFlags;
  s->state = kEftScriptRunning;
  t->r[kEftPc] = static_cast<int32_t>(reinterpret_cast<uintptr_t>(program));
  EftRandReset();
  const uint32_t* next = nullptr;
  if (main) EftRunProgram(s, t, program, 1);
  else next = EftRunOp(s, t, program);
  result_put(next == nullptr ? 0xFFFFFFFFu : reported(static_cast<int32_t>(reinterpret_cast<uintptr_t>(next))));
  const int shown[] = {kEftPc, kEftDrawProgram, 3, 4, 5, 6, kEftCountdown, kEftSignalProgram, kEftRepeatStart,
                       kEftRepeatCount, kEftResult, kEftResult2, kEftWait, kEftFrameProgram, kEftListenCode};
  for (const int r : shown) result_put(reported(t->r[r]));
  for (const uint32_t c : cells) result_put(c);
  for (int i = 0; i < 4; ++i) result_put(static_cast<uint32_t>(s->integers[i]));
  result_put(s->flags);
  result_put(static_cast<uint32_t>(s->state));
  const auto* m0 = reinterpret_cast<const uint32_t*>(&GameEftScriptShared.matrices[0]);
  for (int i = 0; i < 16; ++i) result_put(m0[i]);
}

}  // namespace

uint32_t reported(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  const auto base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(program));
  return v >= base && v < base + sizeof program ? kProgramAddress | (v - base) : v;
}

uint32_t f32(float v) { return __builtin_bit_cast(uint32_t, v); }

// The view the camera-facing frames face: its eye at (0, 0, -10), the unit matrix the identity.
FIXED_ADDRESS ViewCamera view;

void report_op_cases() {
  view.eye = {0.0f, 0.0f, -10.0f};
  GameView.current = &view;
  sdk_mat4_identity(reinterpret_cast<SdkMat4*>(GameSysWork.unit_matrix));
  EftScript* s = EftScriptStart(0, 0, 4, kList);
  s->program_base = reinterpret_cast<uint8_t*>(program);
  for (;;) {
    uint32_t words = 0;
    if (!read_words(&words, 1)) break;
    const bool main = (words & 0x80000000u) != 0;
    words &= 0x7FFFFFFFu;
    if (words == 0 || words > 64) break;
    read_words(program, words);
    run_case(s, main);
  }
  result_put(kMark);
}

}  // namespace script_test

extern "C" void test_main(void) {
  HeapInit(&MainHeap, script_test::arena, sizeof script_test::arena - 16);
  HeapInit(&SysHeap, script_test::sys_area, sizeof script_test::sys_area);
  TaskInit();
  MathInitTables();
  EftSystemInit();
  uint32_t mode = 0;
  if (guest_input_read(&mode, sizeof mode) == 0) {
    result_put(0xFFFFFFFFu);
    return;
  }
  if (mode == 0) script_test::report_op_cases();
  else if (mode == 2) script_test::report_emitter_commands();
  else if (mode == 3) script_test::report_object_commands();
  else if (mode == 4) script_test::report_fighter_commands();
  else if (mode == 5) script_test::report_battle_opcodes();
  else script_test::report_machine();
  result_put(script_test::kMark + 1);
}
