// Effect-script instances: small programs of up to ten threads that choreograph an effect
// over time, each instance a task stepped once a frame. Their records, the start, the frame
// step and the task messages, and the shared vectors, matrices and handle registry.
#pragma once

#include <stdint.h>

#include "files/entry_list.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum {
  kEftScriptThreads = 10,
  kEftScriptBindings = 10,
  kEftScriptRegisters = 33,
  kEftSharedVectors = 16,
  kEftSharedMatrices = 4,
  kEftHandleBanks = 3,
  kEftHandleEntries = 12,
  // Instructions one thread's program may run in one message before the instance stops.
  kEftInstructionCap = 65536,
};

// Thread registers with a role.
enum EftRegister {
  kEftPc = 0,
  kEftInstance = 1,
  kEftDrawProgram = 2,
  kEftCountdown = 23,
  kEftSignalProgram = 24,
  kEftRepeatStart = 25,
  kEftRepeatCount = 26,
  kEftResult = 27,
  kEftResult2 = 28,
  kEftWait = 29,
  kEftFrameProgram = 30,
  kEftListenCode = 31,
  kEftEndProgram = 32,
};

// Instance flags.
enum EftScriptFlag : uint32_t {
  kEftKeepModels = 0x1,
  kEftSurviveKillAll = 0x2,
  kEftLayerMask = 0x3C,
  kEftEndOwnerUnflagged = 0x100,
  kEftEndOwnerStatus3 = 0x200,
  kEftEndOwnerStatus0 = 0x400,
  kEftEndActionChange = 0x800,
  kEftEndRuleFlagged = 0x2000,
  kEftOwnHitStop = 0x8000,
  kEftNotRuleHeld = 0x10000,
  kEftRuleHeldByOwner = 0x20000,
  kEftOwnerStops = 0x40000,
  kEftHideUnshown = 0x80000,
  kEftOwnerRate = 0x100000,
  kEftNotOthersHitStop = 0x200000,
  kEftLive = 0x400000,
  // Set when a program fault stopped the instance: nothing of it runs again.
  kEftFaulted = 0x80000000u,
  kEftStartFlags = 0x400008,
};

enum EftScriptState : int32_t {
  kEftScriptNew = 0,
  kEftScriptRunning = 1,
  kEftScriptEnding = 240,
  kEftScriptEndingKeep = 241,
};

struct EftScriptThread {
  int32_t r[kEftScriptRegisters];
};
static_assert(sizeof(EftScriptThread) == 132);

struct EftBinding;

struct EftScript {
  uint32_t flags;
  int32_t state;
  FighterObject* owner;
  int32_t owner_id;
  EftScriptThread* threads[kEftScriptThreads];
  int32_t thread_count;
  EftBinding* bindings[kEftScriptBindings];
  int32_t binding_count;
  int32_t run_counter;
  int32_t* integers;
  int32_t integer_count;
  uint8_t* program_base;
  ListLink animators;
  ListLink second_list;
  int32_t action_at_start;
  int32_t code;
};
static_assert(sizeof(EftScript) == 152);
static_assert(__builtin_offsetof(EftScript, owner) == 8);
static_assert(__builtin_offsetof(EftScript, threads) == 16);
static_assert(__builtin_offsetof(EftScript, bindings) == 60);
static_assert(__builtin_offsetof(EftScript, program_base) == 116);
static_assert(__builtin_offsetof(EftScript, code) == 148);

// The tables every instance shares (descriptors 46 and 47) and the handle registry.
struct EftScriptShared {
  SdkVec3 vectors[kEftSharedVectors];
  SdkMat4 matrices[kEftSharedMatrices];
  uint32_t keys[kEftHandleEntries][kEftHandleBanks];
  uint32_t values[kEftHandleEntries][kEftHandleBanks];
  uint8_t in_use[kEftHandleEntries][kEftHandleBanks];
};

extern EftScriptShared GameEftScriptShared;

// n + 1 threads, m bindings and a k-word integer array (k > 0), all cleared; null, with
// everything taken given back, when a pool or the heap runs dry or n + 1 or m exceeds 10.
EftScript* EftScriptCreate(int list, int32_t n, int32_t m, int32_t k);
// EftScriptCreate, then the start flags, state 0 and both lists empty.
EftScript* EftScriptStart(int32_t n, int32_t m, int32_t k, int list);
// The owner and its owner id together, as every starter sets them.
void EftScriptSetOwner(EftScript* instance, FighterObject* owner);
int EftScriptTask(void* work, uint32_t message);
void EftScriptStep(EftScript* instance, int first);
int EftScriptHeld(const FighterObject* owner, uint32_t flags);
int EftScriptHidden(const FighterObject* owner, uint32_t flags);
void EftScriptFree(EftScript* instance);

// Runs a program from `pc` to its first yield; with `main`, each next instruction's address is
// stored in r0 and the run counter is not touched here.
void EftRunProgram(EftScript* instance, EftScriptThread* thread, uint32_t* pc, int main);
// Stops the instance for a fault of the instruction it is running: one line naming the
// instruction, no further instruction of it runs, and it is freed at its next frame message.
void EftScriptFault(EftScript* instance, const char* reason);

// The registry: 1 added (0 full, or the key already in the bank, which is a program fault);
// the value or 0; 1 removed or 0.
int EftHandleAdd(uint32_t key, uint32_t value, int32_t bank);
uint32_t EftHandleFind(uint32_t key, int32_t bank);
int EftHandleRemove(uint32_t key, int32_t bank);
void EftHandlesClear(void);

void EftSetRenderState(int32_t blend, int32_t depth_test, int32_t depth_write);

SDK_EXTERN_C_END
