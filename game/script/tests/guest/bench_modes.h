#pragma once
// The script benchmark program's modes: the host writes one into script_bench_mode before a
// run; qemu-mipsel runs the first.
enum ScriptBenchMode : unsigned {
  kScriptBenchCommands,  // one-operand commands in a tight loop
  kScriptBenchFrames,    // SeqRunFrame over 64 programs of 8 waiting threads
};
// Commands a run of kScriptBenchCommands executes, and thread-frames of kScriptBenchFrames.
#define SCRIPT_BENCH_COMMANDS (4000u * 250u)
#define SCRIPT_BENCH_THREAD_FRAMES (64u * 8u * 200u)
