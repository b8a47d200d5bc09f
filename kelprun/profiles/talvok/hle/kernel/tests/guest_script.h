#pragma once
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "kelprun/runtime.h"

namespace talvok::test {

using kelprun::u32;

// Guest code for kernel tests: a tiny script interpreter registered as native guest
// code. A thread's script lies in guest memory; each step is one top-level dispatch,
// and a call goes through an import stub that behaves as the generated ones do
// (thread stamp, host call, return to ra unless the thread or pc changed).

enum class Import : u32 {
  CreateThread,
  StartThread,
  ExitThread,
  ExitDeleteThread,
  ExitStatus,
  DeleteThread,
  WaitThreadEnd,
  DelayThread,
  ChangePriority,
  GetThreadId,
  SuspendInterrupts,
  ResumeInterrupts,
  Raise,  // the tests' own host calls: module "TalvokTest", NID 1
  Probe,  // NID 2
  GuestCall,  // NID 3
  CreateSema,
  DeleteSema,
  SignalSema,
  WaitSema,
  SetEventFlag,
  WaitEventFlag,
  PollEventFlag,
  DeleteEventFlag,
  ClearEventFlag,
  LockLwMutex,
  UnlockLwMutex,
  DeleteLwMutex,
  AllocateFpl,
  AllocateVpl,
  FreeVpl,
  DeleteVpl,
  LoadModule,
  StartModule,
  UnloadModule,
  Count,
};

inline constexpr u32 kInterpreter = 0x08804000;
inline constexpr u32 kMainEntry = 0x08804010;
inline constexpr u32 kSum = 0x08805000;         // recursive sum 0..a0, nested dispatches
inline constexpr u32 kSumReturn = 0x08805010;
inline constexpr u32 kSumCheck = 0x08805020;
inline constexpr u32 kStubBase = 0x089F7D34;
inline constexpr u32 kMainScriptPointer = 0x08900000;
inline constexpr u32 kDataStart = 0x08900010;
inline constexpr u32 kLogAddress = 0x08A00000;  // count word, then (uid, time, v0) triples
inline constexpr u32 kSumResults = 0x08A30000;  // per thread uid - 256: correct, wrong

u32 stub_address(Import import);
// Registers the interpreter, the sum functions and one stub per Import.
void register_guest_code(kelprun::Runtime& runtime);

struct LogEntry {
  u32 uid, time, v0;
  bool operator==(const LogEntry&) const = default;
};
void PrintTo(const LogEntry& entry, std::ostream* out);
std::vector<LogEntry> read_log(const kelprun::Runtime& runtime);

// Writes scripts, names and variables into guest memory from kDataStart up.
class ScriptWriter {
 public:
  explicit ScriptWriter(kelprun::Runtime& runtime) : runtime_(runtime) {}

  u32 string(const std::string& text);
  u32 word(u32 value);
  // Starts a script; the following ops append to it.
  u32 begin();
  ScriptWriter& call(Import import, std::initializer_list<u32> args = {});
  ScriptWriter& log();
  ScriptWriter& spin(u32 dispatches);
  ScriptWriter& sum(u32 n, u32 repeat);  // repeat times: sum 0..n by recursion, checked
  ScriptWriter& fill_registers();        // a pattern in every register the script may lose
  ScriptWriter& finish(u32 v0);          // returns from the entry function
  // The argument block a thread is started with: the address of its script.
  u32 argument_for(u32 script);
  void set_main_script(u32 script);

 private:
  kelprun::Runtime& runtime_;
  u32 next_ = kDataStart;
};

}  // namespace talvok::test
