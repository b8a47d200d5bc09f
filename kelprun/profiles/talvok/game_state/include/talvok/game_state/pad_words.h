#pragma once
#include <array>
#include <optional>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

// The game's controller buffers and pad records as host features see them: the peek buffer
// the game fills each frame, the four pads' sample buffers (five 16-byte samples each) and the
// four 104-byte pad records (present while the 16-bit field at +2 is not negative).
namespace talvok {

inline constexpr kelprun::u32 kPadRecordBytes = 104;
inline constexpr kelprun::u32 kPadBufferSamples = 5;
using PadRecordBytes = std::array<kelprun::u8, kPadRecordBytes>;

// The address lies in the peek buffer.
bool in_peek_buffer(kelprun::u32 address);
// A memory copy from the peek buffer into pad 1's buffer.
bool is_pad_buffer_copy(kelprun::u32 destination, kelprun::u32 source);
// Writes five samples of one input into the buffer of pad `pad` (1-3, the game's pads 2-4),
// each with the time stamp of the same sample of the peek buffer; false when out of memory.
bool write_pad_buffer(kelprun::GuestMemory& memory, kelprun::u32 pad, kelprun::u32 buttons, kelprun::u8 x,
                      kelprun::u8 y);

// Pad record `pad` (0-3); nothing when it is not in memory.
std::optional<PadRecordBytes> pad_record(const kelprun::GuestMemory& memory, kelprun::u32 pad);
void put_pad_record(kelprun::GuestMemory& memory, kelprun::u32 pad, const PadRecordBytes& bytes);
// The record's presence field (+2): -1 not there.
kelprun::i16 pad_record_presence(const PadRecordBytes& bytes);
// Makes the record present (its field 0) unless it is already.
void make_pad_record_present(kelprun::GuestMemory& memory, kelprun::u32 pad);
// The first pad's buttons newly pressed this frame; 0 where they cannot be read.
kelprun::u32 first_pad_pressed(const kelprun::GuestMemory& memory);

}  // namespace talvok
