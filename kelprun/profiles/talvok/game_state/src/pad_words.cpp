/*
 * Works on two guest pad areas: sample buffers, where the peek buffer is followed by one buffer
 * per pad, and pad records, which are copied out and in whole. Pads count from 0. A pad or address
 * out of range is left alone on a write and gives an empty, zero or false result otherwise.
 */
#include "talvok/game_state/pad_words.h"

#include <cstring>

#include "kelprun/guest_memory.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kBufferBytes = 80;
constexpr u32 kSampleBytes = 16;
constexpr u32 kPresence = 2;
constexpr u32 kPressed = 20;

constexpr u32 kPeekBuffer = TALVOK_GUEST_PAD_SAMPLES;
constexpr u32 kFirstPadBuffer = TALVOK_GUEST_PAD_SAMPLES + kBufferBytes;

u32 record_address(u32 pad) { return TALVOK_GUEST_PAD_AREA + kPadRecordBytes * pad; }

}  // namespace

bool in_peek_buffer(u32 address) { return address >= kPeekBuffer && address < kPeekBuffer + kBufferBytes; }

// Matches the exact start addresses only; a copy that begins inside either buffer does not count.
bool is_pad_buffer_copy(u32 destination, u32 source) {
  return destination == kFirstPadBuffer && source == kPeekBuffer;
}

bool write_pad_buffer(kelprun::GuestMemory& memory, u32 pad, u32 buttons, kelprun::u8 x, kelprun::u8 y) {
  const u32 buffer = kFirstPadBuffer + kBufferBytes * pad;
  // Pad 0 is refused, since its buffer is the one is_pad_buffer_copy recognises as the copy's
  // destination. Pad 1's buffer starts 160 bytes after the peek buffer.
  if (pad < 1 || pad > 3 || !memory.in_range(kPeekBuffer, kBufferBytes) || !memory.in_range(buffer, kBufferBytes)) {
    return false;
  }
  for (u32 i = 0; i < kPadBufferSamples; ++i) {
    const u32 sample = buffer + kSampleBytes * i;
    // The first word comes from the peek buffer's sample at the same index, so the peek buffer
    // must be filled before this runs.
    memory.store32(sample, memory.load32(kPeekBuffer + kSampleBytes * i));
    memory.store32(sample + 4, buttons);
    memory.store8(sample + 8, x);
    memory.store8(sample + 9, y);
    memory.store8(sample + 10, 128);
    memory.store8(sample + 11, 128);
    memory.store32(sample + 12, 0);
  }
  return true;
}

std::optional<PadRecordBytes> pad_record(const kelprun::GuestMemory& memory, u32 pad) {
  if (pad > 3 || !memory.in_range(record_address(pad), kPadRecordBytes)) return std::nullopt;
  PadRecordBytes bytes;
  memory.copy_out(record_address(pad), bytes);
  return bytes;
}

void put_pad_record(kelprun::GuestMemory& memory, u32 pad, const PadRecordBytes& bytes) {
  if (pad <= 3 && memory.in_range(record_address(pad), kPadRecordBytes)) memory.copy_in(record_address(pad), bytes);
}

kelprun::i16 pad_record_presence(const PadRecordBytes& bytes) {
  kelprun::i16 field = 0;
  // Copied bytewise because the record is a plain byte array, which promises no alignment for a
  // 16-bit read.
  std::memcpy(&field, bytes.data() + kPresence, sizeof field);
  return field;
}

void make_pad_record_present(kelprun::GuestMemory& memory, u32 pad) {
  const u32 field = record_address(pad) + kPresence;
  if (pad > 3 || !memory.in_range(field, 2)) return;
  // Zero stands for present; a field that is already 0 is not written again.
  if (memory.load16(field) != 0) memory.store16(field, 0);
}

u32 first_pad_pressed(const kelprun::GuestMemory& memory) {
  const u32 address = record_address(0) + kPressed;
  return memory.in_range(address, 4) ? memory.load32(address) : 0;
}

}  // namespace talvok
