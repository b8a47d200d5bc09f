// A guest instruction under a global label: a probe site, after which the host may change what
// the instruction left (its 60 Hz pacing rescales per-frame steps there, the rules naming the
// site by its label). A label names one instruction, so the code holding one must be compiled
// once: a second copy stops the assembly.
#pragma once

// Stores `value` at `address` with the one store instruction `op` ("sb", "sh", "sw").
#define PROBE_STORE(label, op, value, address) \
  asm volatile(".globl " #label "\n" #label ":\n\t" op " %0, 0(%1)" : : "r"(value), "r"(address) : "memory")
