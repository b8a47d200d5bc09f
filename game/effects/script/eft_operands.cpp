/*
 * Turns an instruction's operand descriptors into addresses that the opcode handlers read and
 * write through. The fetch functions take a descriptor byte out of a program word and hand it to
 * resolve, which gives back the next unread word, so an instruction's length is known only once
 * its operands are resolved. Indexed and integer-at operands call EftFetch1 again on a word of
 * their own, so operands can nest.
 */
#include "effects/script/eft_operands.h"

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/platform/pad_input.h"
#include "core/spine/game_records.h"
#include "talvok_guest_addresses.h"

namespace {

// Descriptors 33, 37 and 40 lie in the special range but name no record, so they fault, as do 43
// and those above 49.
enum : uint32_t {
  kLastRegister = 32,
  kFirstSpecial = 33,
  kLastSpecial = 42,
  kImmediate = 44,
  kIndexed = 45,
  kSharedVector = 46,
  kSharedMatrix = 47,
  kInteger = 48,
  kIntegerAt = 49,
};

// Where an operand that failed points, so that its instruction reads and writes harmlessly
// before the machine stops the instance: room for a matrix.
SdkMat4 scratch;

uint32_t* fault(EftScript* instance, const char* reason) {
  EftScriptFault(instance, reason);
  // Cleared on each failure, so a value written through an earlier failed operand is not read back
  // through this one.
  memset(&scratch, 0, sizeof scratch);
  return reinterpret_cast<uint32_t*>(&scratch);
}

uint32_t* integer_at(EftScript* instance, int32_t index) {
  if (instance->integers == nullptr || index < 0 || index >= instance->integer_count) {
    return fault(instance, "integer outside the array");
  }
  return reinterpret_cast<uint32_t*>(&instance->integers[index]);
}

// Descriptor 45: a displacement word, then an index word whose top byte is a register, a fixed
// record, or a nested operand whose 32-bit value is added.
uint32_t* indexed(EftScript* instance, EftScriptThread* thread, uint32_t* extra, uint32_t** a) {
  const uint32_t displacement = extra[0];
  // The sum is in bytes and wraps at 32 bits, so a negative register steps back. With displacement
  // 8, index word 0x05000000 and r5 = 0x1000, the address is 0x1008.
  const uint32_t index = extra[1] >> 24;
  if (index <= kLastRegister) {
    *a = EftAddress(displacement + static_cast<uint32_t>(thread->r[index]));
    return extra + 2;
  }
  if (index <= kLastSpecial) {
    const uint32_t base = EftSpecialBase(index);
    *a = base != 0 ? EftAddress(displacement + base) : fault(instance, "invalid index descriptor");
    return extra + 2;
  }
  uint32_t* nested = nullptr;
  // The index word is also the nested operand's descriptor word, hence extra + 1. With top byte 44
  // the nested immediate is extra[2] and the operand ends at extra + 3.
  uint32_t* end = EftFetch1(instance, thread, extra + 1, &nested);
  *a = EftAddress(displacement + *nested);
  return end;
}

// Returning `extra` unchanged means the operand took no further words; EftFetch2 relies on this to
// find operand B.
uint32_t* resolve(EftScript* instance, EftScriptThread* thread, uint32_t descriptor, uint32_t* extra, uint32_t** a) {
  if (descriptor <= kLastRegister) {
    *a = reinterpret_cast<uint32_t*>(&thread->r[descriptor]);
    return extra;
  }
  if (descriptor <= kLastSpecial) {
    const uint32_t base = EftSpecialBase(descriptor);
    *a = base != 0 ? EftAddress(base) : fault(instance, "invalid operand descriptor");
    return extra;
  }
  switch (descriptor) {
    // The address lies inside the program, so a write through an immediate changes the program's
    // own word.
    case kImmediate: *a = extra; return extra + 1;
    case kIndexed: return indexed(instance, thread, extra, a);
    case kSharedVector:
      *a = *extra < kEftSharedVectors ? reinterpret_cast<uint32_t*>(&GameEftScriptShared.vectors[*extra])
                                      : fault(instance, "shared vector outside the table");
      return extra + 1;
    case kSharedMatrix:
      *a = *extra < kEftSharedMatrices ? reinterpret_cast<uint32_t*>(&GameEftScriptShared.matrices[*extra])
                                       : fault(instance, "shared matrix outside the table");
      return extra + 1;
    case kInteger: *a = integer_at(instance, static_cast<int32_t>(*extra)); return extra + 1;
    case kIntegerAt: {
      uint32_t* index = nullptr;
      uint32_t* end = EftFetch1(instance, thread, extra, &index);
      *a = integer_at(instance, EftInt(index));
      return end;
    }
    default: *a = fault(instance, "invalid operand descriptor"); return extra;
  }
}

}  // namespace

extern "C" {

uint32_t EftSpecialBase(uint32_t descriptor) {
  switch (descriptor) {
    case 34: return EftWordOf(&GameSysWork);
    case 35: return EftWordOf(&GamePads.records[0]);
    case 36: return EftWordOf(&GamePads.summary);
    case 38: return EftWordOf(&GameOptions);
    case 39: return EftWordOf(&GameState);
    case 41: return EftWordOf(&GameBattle);
    case 42: return TALVOK_GUEST_PLAYER_ENTRIES;
    default: return 0;
  }
}

uint32_t* EftFetch1(EftScript* instance, EftScriptThread* thread, uint32_t* word, uint32_t** a) {
  return resolve(instance, thread, *word >> 24, word + 1, a);
}

uint32_t* EftFetch2(EftScript* instance, EftScriptThread* thread, uint32_t* pc, uint32_t** a, uint32_t** b) {
  uint32_t* after_a = resolve(instance, thread, (*pc >> 16) & 0xFF, pc + 1, a);
  // B sits in the first word's top byte only if A used no extra word; otherwise it has its own
  // word, in the low byte. A = 5, B = 44 reads r5 and pc[1] and ends at pc + 2; A = 44 reads
  // pc[1], takes B from pc[2] and, if that is a register, ends at pc + 3.
  if (after_a == pc + 1) return resolve(instance, thread, *pc >> 24, pc + 1, b);
  return resolve(instance, thread, *after_a & 0xFF, after_a + 1, b);
}

uint32_t* EftLabel(EftScript* instance, uint32_t* word) {
  // Signed, so labels reach backwards: 8 lands two words after the label word, -12 three words
  // before it.
  const int32_t offset = static_cast<int32_t>(*word);
  if ((offset & 3) != 0) {
    EftScriptFault(instance, "label not a multiple of 4");
    return word + 1;
  }
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(word) + offset);
}

}  // extern "C"
