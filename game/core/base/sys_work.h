// The system work block and the boot words: fixed records that scripts reach through their
// base registers (the work block is register 48).
#pragma once

#include <stdint.h>

#include "core/base/task.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum MainStateValue : int32_t {
  kMainStateConsoleA = 0,  // the debug console draws in states 0 and 4
  kMainStateLoopA = 1,
  kMainStateLoopB = 2,
  kMainStateLoopC = 3,
  kMainStateConsoleB = 4,
  kMainStateInstall = 9,
  kMainStateEnd = 11
};

enum SysDrawEnableBits : uint32_t {
  kDrawEnableStrands = 0x8,
  kDrawEnableParticles = 0x20,
  kDrawEnableStart = 0x28  // what the work block starts with
};

enum SysFlagBits : uint32_t {
  kSysFlagPacedFrames = 0x2000,
  kSysFlagOneLogicStep = 0x4000,
  kSysFlagModuleLoad = 0x400000,
  kSysFlagInLoop = 0x20000000
};

enum PowerFlagBits : uint32_t {
  kPowerResumed = 0x01,
  kPowerEventMarks = 0x102,  // cleared by every power event
  kPowerExternal = 0x04,
  kPowerBatteryLow = 0x08,
  kPowerBatteryPresent = 0x10,
  kPowerSuspending = 0x20,
  kPowerResuming = 0x40,
  kPowerStandby = 0x80,
  kPowerFlagsBusy = 0xE0  // suspending, resuming, standby: no frame runs
};

struct SysWork {
  float unit_matrix[16];        // +0x00
  // The three frame counters a movie clears; every frame end counts +0x44.
  uint32_t frame_counter_40;    // +0x40
  uint32_t frame_counter;       // +0x44
  uint32_t frame_counter_48;    // +0x48
  int32_t logic_steps;          // +0x4C
  uint32_t word_50;             // +0x50
  int32_t main_state;           // +0x54
  uint32_t loop_run_word;       // +0x58: cleared before each run of the main loop
  int32_t main_loop_word;       // +0x5C: negative ends the main loop
  uint32_t loop_start_word;     // +0x60: cleared when the main loop starts
  // The message context: words a sender of the kill message or of an effect signal writes
  // just before the send, read by every receiver.
  uint32_t kill_target;         // +0x64: the kill id (an owner id for owner kills)
  uint32_t kill_code;           // +0x68: 1001 ends every task that obeys it
  uint32_t startup_word;        // +0x6C: cleared at the end of start-up
  uint8_t reserved_70[0x100];   // +0x70
  union {
    TaskMsgBlock task_message;  // +0x170: I0 and I1
    int32_t msg_int[64];        // +0x170: I0-I63
    struct {
      int32_t msg_int_0_9[10];
      uint32_t stage_event_word;  // +0x198 (I10): the kind of the stage event last broadcast
      int32_t msg_int_11_17[7];
      // +0x1B8 (I18) and +0x1C4..+0x1D0 (I21-I24): the hit effects' palette, set by a back
      // attack (its colour, then four palette words).
      uint32_t hit_palette_colour;
      int32_t msg_int_19_20[2];
      int32_t hit_palette[4];
      int32_t msg_int_25_27[3];
      // +0x1E0 (I28, I29): while a script starts, the object it serves (character id + 1000,
      // 2000 + stage id), and the word after it; 0 otherwise.
      int32_t script_id;
      int32_t script_id_next;
    };
  };
  float msg_float[64];          // +0x270: F0-F63
  void* msg_owner;              // +0x370
  void* msg_data[3];            // +0x374: D, D2, D3
  uint32_t msg_swing_word;      // +0x380: cleared by the hit swing of character 45
  SdkMat4* msg_hit_node_matrix; // +0x384
  SdkMat4 msg_matrix;           // +0x388: M
  float msg_vectors[11][4];     // +0x3C8: V0-V10, three floats in slots of four
  // Bit 0x20: the particle passes are drawn; 0x8: node strands may be made; 0x40: the
  // effect-script machine's.
  uint32_t draw_enable;         // +0x478
  uint8_t reserved_47c[0x1F4];  // +0x47C
  SdkVec4 goal_markers[2];      // +0x670: the goal battles' two points near the arena's edge
  uint8_t reserved_690[0x12C];  // +0x690
  uint32_t save_menu_word;      // +0x7BC: what the save menu's script reads back
  uint8_t reserved_7c0[4];      // +0x7C0
  uint32_t save_menu_clear[2];  // +0x7C4: cleared with the save work area
  uint8_t reserved_7cc[0x264];  // +0x7CC
  uint32_t words_a30[4];        // +0xA30: cleared at start-up with the flags after them
  uint32_t sys_flags;           // +0xA40
  uint8_t reserved_a44[8];      // +0xA44
  struct ProjectionBlock* projection;  // +0xA4C: the current view's projection block
  SdkMat4* view_matrix;         // +0xA50: the current view's view matrix
  uint8_t reserved_a54[12];     // +0xA54
  SdkMat4 reference_perspective;  // +0xA60: rebuilt by every frame begin
  float row_scales[4];          // +0xAA0
  uint32_t power_flags;         // +0xAB0
  uint8_t battery_percent;      // +0xAB4
  uint8_t bytes_ab5[3];         // +0xAB5
  SceUID sys_pool;              // +0xAB8: the "OSMEMORY" pool
  uint32_t word_abc;            // +0xABC
  void* sys_block;              // +0xAC0: the system heap's block
  uint8_t reserved_ac4[8];      // +0xAC4
  // The render-state cache: setters record a state's pending words and its dirty bit and
  // issue it at once; the flush issues the dirty states again and copies every pending word
  // to the committed ones. Word 1 is the shade model (dirty bit 0x2).
  uint32_t rend_dirty;               // +0xACC
  uint32_t rend_enable_mask;         // +0xAD0: the saved GU state-enable mask
  uint32_t rend_committed[19];       // +0xAD4
  uint32_t rend_pending[19];         // +0xB20
  uint32_t word_b6c;                 // +0xB6C
};
static_assert(sizeof(SysWork) == 2928);
static_assert(__builtin_offsetof(SysWork, frame_counter) == 0x44);
static_assert(__builtin_offsetof(SysWork, logic_steps) == 0x4C);
static_assert(__builtin_offsetof(SysWork, main_state) == 0x54);
static_assert(__builtin_offsetof(SysWork, main_loop_word) == 0x5C);
static_assert(__builtin_offsetof(SysWork, startup_word) == 0x6C);
static_assert(__builtin_offsetof(SysWork, stage_event_word) == 0x198);
static_assert(__builtin_offsetof(SysWork, script_id) == 0x1E0);
static_assert(__builtin_offsetof(SysWork, hit_palette_colour) == 0x1B8);
static_assert(__builtin_offsetof(SysWork, hit_palette) == 0x1C4);
static_assert(__builtin_offsetof(SysWork, rend_dirty) == 0xACC);
static_assert(__builtin_offsetof(SysWork, rend_committed) + 4 == 0xAD8);
static_assert(__builtin_offsetof(SysWork, rend_pending) == 0xB20);
static_assert(__builtin_offsetof(SysWork, kill_target) == 0x64);
static_assert(__builtin_offsetof(SysWork, kill_code) == 0x68);
static_assert(__builtin_offsetof(SysWork, task_message) == 0x170);
static_assert(__builtin_offsetof(SysWork, msg_int) == 0x170);
static_assert(__builtin_offsetof(SysWork, msg_float) == 0x270);
static_assert(__builtin_offsetof(SysWork, msg_owner) == 0x370);
static_assert(__builtin_offsetof(SysWork, msg_data) == 0x374);
static_assert(__builtin_offsetof(SysWork, msg_swing_word) == 0x380);
static_assert(__builtin_offsetof(SysWork, msg_hit_node_matrix) == 0x384);
static_assert(__builtin_offsetof(SysWork, msg_matrix) == 0x388);
static_assert(__builtin_offsetof(SysWork, msg_vectors) == 0x3C8);
static_assert(__builtin_offsetof(SysWork, draw_enable) == 0x478);
static_assert(__builtin_offsetof(SysWork, goal_markers) == 0x670);
static_assert(__builtin_offsetof(SysWork, words_a30) == 0xA30);
static_assert(__builtin_offsetof(SysWork, sys_flags) == 0xA40);
static_assert(__builtin_offsetof(SysWork, projection) == 0xA4C);
static_assert(__builtin_offsetof(SysWork, view_matrix) == 0xA50);
static_assert(__builtin_offsetof(SysWork, reference_perspective) == 0xA60);
static_assert(__builtin_offsetof(SysWork, row_scales) == 0xAA0);
static_assert(__builtin_offsetof(SysWork, power_flags) == 0xAB0);
static_assert(__builtin_offsetof(SysWork, save_menu_word) == 0x7BC);
static_assert(__builtin_offsetof(SysWork, save_menu_clear) == 0x7C4);
static_assert(__builtin_offsetof(SysWork, battery_percent) == 0xAB4);
static_assert(__builtin_offsetof(SysWork, sys_pool) == 0xAB8);
static_assert(__builtin_offsetof(SysWork, sys_block) == 0xAC0);

// The boot words, and the work pointers of the two scripts every main-loop run keeps.
struct BootWords {
  uint32_t first_read_done;  // 1 once the first_read thread has finished
  uint32_t first_read_skip;
  uint32_t pack_handles[2];  // closed after boot
  uint32_t word_10;
  uint32_t* common_work;  // "cmn/0000"
  uint32_t* fade_work;    // "cmn/fade"
};
static_assert(sizeof(BootWords) == 28);

extern SysWork GameSysWork;
extern BootWords GameBootWords;

SDK_EXTERN_C_END
