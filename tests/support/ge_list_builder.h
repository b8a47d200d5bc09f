#pragma once
#include <span>
#include <vector>

#include "kelprun/runtime.h"
#include "kelprun/types.h"

namespace test_support {

// Writes a GE display list into a Runtime's guest memory from `start` on. Every call returns
// the guest address of the word it wrote (for an address pair, a jump or a call: the
// command's own word, after its base word), for stall addresses and forward targets. The
// words it writes are the game's display-list writer's for the same calls.
class GeListBuilder {
 public:
  GeListBuilder(kelprun::Runtime& runtime, kelprun::u32 start);

  kelprun::u32 command(kelprun::u32 command, kelprun::u32 argument = 0);
  // The command with the upper 24 bits of `value` as its argument.
  kelprun::u32 float_command(kelprun::u32 command, float value);
  // A base command with the address's bits 24 to 27, then the command with bits 0 to 23.
  kelprun::u32 address(kelprun::u32 command, kelprun::u32 address);
  // The index command with 0, then one data word (command + 1) per value.
  kelprun::u32 matrix(kelprun::u32 index_command, std::span<const float> values);
  kelprun::u32 jump(kelprun::u32 target);
  kelprun::u32 call(kelprun::u32 target);
  kelprun::u32 ret();
  kelprun::u32 origin();
  // The offset command: `value` is kept to its bits 8 to 31.
  kelprun::u32 offset(kelprun::u32 value);
  kelprun::u32 signal(kelprun::u32 behaviour, kelprun::u32 data);
  kelprun::u32 finish(kelprun::u32 data = 0);
  kelprun::u32 end();
  // Signal or finish and END: the address of the END.
  kelprun::u32 finish_and_end(kelprun::u32 data = 0);
  kelprun::u32 vertex_type(kelprun::u32 type);
  // A primitive of `count` vertices (type GE_PRIM_*).
  kelprun::u32 primitive(kelprun::u32 type, kelprun::u32 count);
  // A block of bytes inside the list, jumped over; returns the block's address.
  kelprun::u32 data(std::span<const kelprun::u8> bytes);
  // Points the jump, call or address command written at `at` (and its base word) at `target`.
  void retarget(kelprun::u32 at, kelprun::u32 target);

  kelprun::Runtime& runtime() { return runtime_; }
  kelprun::u32 start() const { return start_; }
  kelprun::u32 here() const { return next_; }
  std::vector<kelprun::u32> words() const;

 private:
  kelprun::u32 put(kelprun::u32 word);

  kelprun::Runtime& runtime_;
  kelprun::u32 start_;
  kelprun::u32 next_;
};

}  // namespace test_support
