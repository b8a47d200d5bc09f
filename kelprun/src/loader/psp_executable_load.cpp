/*
 * Copies the PT_LOAD segments of a PSP executable into guest memory, zeroes the part of each that
 * the file does not supply, and then relocates the words now in place. The extent check is a
 * separate call that works from the headers alone and writes no guest memory.
 */
#include <algorithm>

#include "kelprun/error.h"
#include "kelprun/guest_memory.h"
#include "kelprun/psp_executable.h"
#include "loader/psp_executable_bytes.h"

namespace kelprun {

namespace {

constexpr u64 kImageEndLimit = 0x0A000000;

// Exclusive end of the highest PT_LOAD segment, or 0 when there is none. The sum is 64-bit, so a
// segment near 2^32 gives a large end instead of wrapping to a small one.
u64 psp_image_end(const PspExecutable& executable, u32 load_base) {
  const auto& headers = executable.program_headers();
  u64 end = 0;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (headers[i].type != kPtLoad) continue;
    end = std::max(end, u64{executable.segment_address(i, load_base)} + headers[i].memory_size);
  }
  return end;
}

}  // namespace

RelocationStats load_psp_segments(const PspExecutable& executable, GuestMemory& memory,
                                  u32 load_base) {
  const auto& headers = executable.program_headers();
  const std::span<const u8> file(executable.bytes());
  bool loaded_any = false;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const ProgramHeader& header = headers[i];
    if (header.type != kPtLoad) continue;
    loaded_any = true;
    // The subtraction that sizes the zeroed tail below is unsigned and relies on this check.
    if (header.memory_size < header.file_size) {
      throw Error("ELF PT_LOAD memsz is smaller than filesz");
    }
    if (!psp_detail::fits(header.offset, header.file_size, file.size())) {
      psp_detail::throw_truncated(executable.path());
    }
    const u32 destination = executable.segment_address(i, load_base);
    // Empty pieces are skipped: an empty segment names no guest bytes to check.
    if (header.file_size != 0) {
      memory.copy_in(destination, file.subspan(header.offset, header.file_size));
    }
    // With a file size of 0x100 and a memory size of 0x180, the last 0x80 bytes are cleared,
    // starting at destination + 0x100.
    if (header.memory_size != header.file_size) {
      memory.zero(destination + header.file_size, header.memory_size - header.file_size);
    }
  }
  if (!loaded_any) throw Error("ELF contains no PT_LOAD segment");
  // Comes last because relocation reads its addends from the loaded words.
  return apply_psp_relocations(executable, memory, load_base);
}

u32 checked_psp_image_end(const PspExecutable& executable, u32 load_base) {
  const u64 end = psp_image_end(executable, load_base);
  // An end equal to the limit is accepted, as the end is exclusive.
  if (end == 0 || end > kImageEndLimit) throw Error("Invalid PSP ELF load image extent");
  return static_cast<u32>(end);
}

}  // namespace kelprun
