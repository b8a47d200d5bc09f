// Operands: a descriptor byte names a register (0-47), a fixed record (48-57) or the
// program's own word (63), plain, displaced by an extra word or indexed by a register and a
// 16-bit displacement. Each resolves to an address.
#include <stdint.h>

#include "core/spine/game_records.h"
#include "core/platform/pad_input.h"
#include "core/spine/pause.h"
#include "core/base/pin.h"
#include "core/base/sys_work.h"
#include "battle/battle_state.h"
#include "script/seq_vm.h"
#include "talvok_guest_addresses.h"

namespace {

constexpr uint32_t kRegisterMask = 0x3F;
constexpr uint32_t kDisplaced = 0x40;
constexpr uint32_t kIndexed = 0x80;
constexpr uint32_t kFirstHeaderRegister = 24;
constexpr uint32_t kFirstBaseRegister = 48;
constexpr uint32_t kLastFixedBase = 57;
constexpr uint32_t kImmediate = 63;
constexpr uint32_t kLastIndexRegister = 47;

// Callers must have limited reg to 48-57, since the default answers for 57 and for every number
// not listed. 49 and 50 name the same pad record.
uint32_t fixed_base(uint32_t reg) {
  switch (reg) {
    case 48: return reinterpret_cast<uint32_t>(&GameSysWork);
    case 49:
    case 50: return reinterpret_cast<uint32_t>(&GamePads.records[0]);
    case 51: return reinterpret_cast<uint32_t>(&GamePads.records[1]);
    case 52: return reinterpret_cast<uint32_t>(&GamePads.summary);
    case 53: return reinterpret_cast<uint32_t>(&GameOptions);
    case 54: return reinterpret_cast<uint32_t>(&GameState);
    case 55: return reinterpret_cast<uint32_t>(&GamePause);
    case 56: return reinterpret_cast<uint32_t>(&GameBattle);
    default: return TALVOK_GUEST_PLAYER_ENTRIES;
  }
}

// Registers 0-23 are the thread's own; 24-47 lie in the header that the context's threads share,
// so 47 is header word 23, the current base. reg must be below 48.
uint32_t* register_word(SeqContext* context, SeqThread* thread, uint32_t reg) {
  if (reg < kFirstHeaderRegister) return &thread->r[reg];
  return &SeqHeaderOf(context)->w[reg - kFirstHeaderRegister];
}

// base(R): the register's value, the fixed record, or for 63 the address behind the extra
// word at `extra`.
uint32_t base_of(SeqContext* context, SeqThread* thread, uint32_t reg, const uint32_t* extra) {
  if (reg < kFirstBaseRegister) return *register_word(context, thread, reg);
  // A displaced 63 counts from behind its extra word: one at 0x1000 that holds 8 gives 0x1004 + 8
  // = 0x100C.
  if (reg == kImmediate) return reinterpret_cast<uint32_t>(extra + 1);
  if (reg > kLastFixedBase) SeqFatal(context, nullptr, "unassigned base register");
  return fixed_base(reg);
}

// Resolves descriptor `descriptor` whose extra word, if it has one, is at `extra`; returns
// the address behind the operand.
uint32_t* resolve(SeqContext* context, SeqThread* thread, uint32_t descriptor, uint32_t** slot,
                  uint32_t* extra) {
  const uint32_t reg = descriptor & kRegisterMask;
  // Tested before the index bit, so a descriptor with both 0x40 and 0x80 set is displaced and its
  // 0x80 has no effect.
  if ((descriptor & kDisplaced) != 0) {
    *slot = reinterpret_cast<uint32_t*>(base_of(context, thread, reg, extra) + *extra);
    return extra + 1;
  }
  if ((descriptor & kIndexed) != 0) {
    const uint32_t index = *extra & 0xFFFF;
    // The upper half is signed: an extra word of 0xFFFC0005 adds register 5 and then -4.
    const int32_t displacement = static_cast<int16_t>(*extra >> 16);
    if (index > kLastIndexRegister) SeqFatal(context, nullptr, "index register above 47");
    *slot = reinterpret_cast<uint32_t*>(base_of(context, thread, reg, extra) +
                                        *register_word(context, thread, index) + displacement);
    return extra + 1;
  }
  // A plain register operand is the register itself and takes no extra word; the displaced and
  // indexed forms use its value as an address instead.
  if (reg < kFirstBaseRegister) {
    *slot = register_word(context, thread, reg);
    return extra;
  }
  // The operand is the word inside the program, so a write through the slot changes the program.
  if (reg == kImmediate) {
    *slot = extra;
    return extra + 1;
  }
  if (reg > kLastFixedBase) SeqFatal(context, nullptr, "unassigned base register");
  *slot = reinterpret_cast<uint32_t*>(fixed_base(reg));
  return extra;
}

uint32_t descriptor_byte(const uint32_t* word, uint32_t byte) { return (*word >> (8 * byte)) & 0xFF; }

}  // namespace

extern "C" {

// Only 63 uses up a word. For numbers other than 48-57 and 63 the slot is left as it was, so the
// caller must have filled it.
uint32_t* SeqBaseReg(uint32_t reg, uint32_t** slot, uint32_t* word) {
  if (reg == kImmediate) {
    *slot = word + 1;
    return word + 1;
  }
  if (reg >= kFirstBaseRegister && reg <= kLastFixedBase) {
    *slot = reinterpret_cast<uint32_t*>(fixed_base(reg));
  }
  return word;
}

// Descriptor a is byte 2 of the command word. When it is a plain register, b's descriptor is byte
// 3 of the same word; any other a moves b's descriptor to the low byte of the word behind a's
// operand. With a = 0x45 (register 5, displaced), pc + 1 holds the displacement, pc + 2 holds b's
// descriptor and pc + 3 b's extra word, if it has one.
GAME_CODE_PIN(SEQ_FETCH2)
uint32_t* SeqFetch2(SeqContext* context, SeqThread* thread, uint32_t** slot_a, uint32_t** slot_b,
                    uint32_t* pc) {
  const uint32_t a = descriptor_byte(pc, 2);
  if (a < kFirstBaseRegister) {
    *slot_a = register_word(context, thread, a);
    return resolve(context, thread, descriptor_byte(pc, 3), slot_b, pc + 1);
  }
  uint32_t* b_word = resolve(context, thread, a, slot_a, pc + 1);
  return resolve(context, thread, descriptor_byte(b_word, 0), slot_b, b_word + 1);
}

GAME_CODE_PIN(SEQ_FETCH1)
uint32_t* SeqFetch1(SeqContext* context, SeqThread* thread, uint32_t** slot, uint32_t* word) {
  return resolve(context, thread, descriptor_byte(word, 3), slot, word + 1);
}

// Text fills whole words and ends with the first word that holds a zero byte in any position:
// three characters and their zero take one word, four characters need a second.
uint32_t* SeqSkipText(uint32_t* text) {
  for (;; ++text) {
    const uint32_t word = *text;
    if ((word & 0xFF) == 0 || (word & 0xFF00) == 0 || (word & 0xFF0000) == 0 ||
        (word & 0xFF000000u) == 0) {
      return text + 1;
    }
  }
}

// Offsets count from header word 23, which a thread's turn may switch to an alternate base, so one
// offset can name different data in two threads.
uint8_t* PkgDataPtr(SeqContext* context, uint32_t offset) {
  return reinterpret_cast<uint8_t*>(SeqHeaderOf(context)->w[kSeqCurrentBase] + offset);
}

// Rounds the offset up, not the address: 5 becomes 8, and 8 stays 8.
uint8_t* PkgDataPtrAligned(SeqContext* context, uint32_t offset) {
  return PkgDataPtr(context, (offset + 3) & ~3u);
}

// Undoes PkgDataPtr only while the same base is current.
uint32_t SeqPkgOffset(SeqContext* context, const void* address) {
  return reinterpret_cast<uint32_t>(address) - SeqHeaderOf(context)->w[kSeqCurrentBase];
}

}  // extern "C"
