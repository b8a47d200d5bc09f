/*
 * Holds the memory stick's root path and writes a save from guest memory into its folder beneath
 * it. savedata_save checks sizes and the key rule, creates the folder, merges the request into the
 * PARAM.SFO already there, and serialises the result before writing any file. Data, icons and
 * PARAM.SFO then go out in that order, with each file passed to write_file_atomically.
 * set_memstick_dir has to run first, because until then the root is an empty path and folders come
 * out relative to the working directory.
 */
#include "talvok/utility/savedata_store.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "kelprun/atomic_file.h"
#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "savedata_files.h"
#include "savedata_request.h"
#include "talvok/psf/param_sfo.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::format_hex32;
using kelprun::GuestMemory;
using kelprun::Runtime;
using kelprun::u8;
using namespace savedata_request;

// A function-local static is built on first use, so the path can be set or read whatever the order
// of static initialisation.
fs::path& root() {
  static fs::path instance;
  return instance;
}

// 99 entries of 32 bytes: 99 * 32 = 3168. The three constants must change together.
constexpr u32 kFileListSize = 3168;
constexpr u32 kFileListEntry = 32;
constexpr u32 kFileListEntries = 99;
constexpr u32 kFileListNameWidth = 13;
// One less than the 13-byte name field, so a NUL follows even the longest name written.
constexpr u32 kFileListNameWritten = 12;
constexpr u32 kFileListHash = 13;
constexpr u32 kFileListCleared = 29;  // name and hash
constexpr u32 kParamsSize = 128;

// Must build the same name as savedata_folder, because it is recorded as SAVEDATA_DIRECTORY. Game
// "GAME" with save "A1" gives "GAMEA1", and with save "<>" just "GAME".
std::string directory_name(const SavedataNames& names) { return names.game + (names.save == "<>" ? "" : names.save); }

SfoValue text_value(std::string text, u32 max) { return {SfoKind::kString, 0, std::move(text), {}, max}; }

void set_param_texts(const GuestMemory& memory, u32 request, const SavedataNames& names, SfoMap& sfo) {
  sfo["TITLE"] = text_value(read_text_field(memory, request + kTitle, kTitleWidth), 128);
  sfo["SAVEDATA_TITLE"] = text_value(read_text_field(memory, request + kSavedataTitle, kSavedataTitleWidth), 128);
  sfo["SAVEDATA_DETAIL"] = text_value(read_text_field(memory, request + kDetail, kDetailWidth), 1024);
  sfo["PARENTAL_LEVEL"] = {SfoKind::kInteger, memory.load8(request + kParentalLevel), {}, {}, 4};
  sfo["CATEGORY"] = text_value("MS", 4);
  sfo["SAVEDATA_DIRECTORY"] = text_value(directory_name(names), 64);
}

// Starts from the old list, cut or zero-padded to 3168 bytes, so entries of other files survive.
// The data file takes the first entry that is free or already has its name. If all 99 belong to
// other files, the loop ends and the list stays as it was.
void set_file_list(const SavedataNames& names, bool data_written, SfoMap& sfo) {
  std::vector<u8> list(kFileListSize, 0);
  const auto old = sfo.find("SAVEDATA_FILE_LIST");
  if (old != sfo.end()) {
    const auto& bytes = old->second.bytes;
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), kFileListSize), list.begin());
  }
  if (data_written) {
    for (u32 i = 0; i < kFileListEntries; ++i) {
      u8* entry = list.data() + i * kFileListEntry;
      const std::string name = file_list_name(entry);
      if (entry[0] != 0 && name != names.file) continue;
      // The 16 hash bytes go with the name, since they described the file's previous contents. The
      // entry's last 3 bytes are kept.
      std::fill_n(entry, kFileListCleared, 0);
      std::copy_n(names.file.begin(), std::min<std::size_t>(names.file.size(), kFileListNameWritten), entry);
      break;
    }
  }
  sfo["SAVEDATA_FILE_LIST"] = {SfoKind::kBytes, 0, {}, std::move(list), kFileListSize};
}

struct GuestRange {
  u32 address = 0;
  u32 length = 0;
};

// The range must have been checked by the caller, as write_icons and savedata_save both do. A
// length of 0 produces an empty file.
bool write_from_guest(const GuestMemory& memory, const fs::path& path, GuestRange range) {
  std::string bytes(range.length, '\0');
  memory.copy_out(range.address, {reinterpret_cast<u8*>(bytes.data()), bytes.size()});
  return kelprun::write_file_atomically(path, bytes);
}

// Icon and sound files: written whenever the buffer is usable (ICON1.PMF and SND0.AT3 only
// with a size); their failures are not reported.
void write_icons(const GuestMemory& memory, u32 request, const fs::path& folder, std::string& description) {
  for (const FileRecord& record : kFileRecordNames) {
    const u32 buffer = memory.load32(request + record.offset);
    const u32 size = memory.load32(request + record.offset + 8);
    // The one-byte test makes the address itself count even when the size is 0, which matters for
    // the records that are written when empty.
    if (buffer == 0 || !memory.in_range(buffer, size) || !memory.in_range(buffer, 1)) continue;
    if (size == 0 && !record.written_when_empty) continue;
    write_from_guest(memory, folder / record.name, {buffer, size});
    description += std::string(", ") + record.name + " " + std::to_string(size);
  }
}

// Compares each size with its capacity: a data size of 5000 against a buffer size of 4096 is
// refused. Icon records without a usable buffer are passed over, but the data pair is compared
// even when the data buffer is null.
bool buffers_hold_their_sizes(const GuestMemory& memory, u32 request) {
  if (memory.load32(request + kDataBufferSize) < memory.load32(request + kDataSize)) return false;
  for (const FileRecord& record : kFileRecordNames) {
    const u32 buffer = memory.load32(request + record.offset);
    if (buffer == 0 || !memory.in_range(buffer, 1)) continue;
    if (memory.load32(request + record.offset + 4) < memory.load32(request + record.offset + 8)) return false;
  }
  return true;
}

}  // namespace

void set_memstick_dir(const fs::path& path) { root() = path; }
const fs::path& memstick_dir() { return root(); }

fs::path savedata_folder(std::string_view game, std::string_view save) {
  std::string name(game);
  if (save != "<>") name += save;
  return root() / "PSP" / "SAVEDATA" / name;
}

u32 savedata_save(Runtime& runtime, u32 request, u32 request_size, const SavedataNames& names,
                  std::string& description) {
  GuestMemory& memory = runtime.memory;
  // Both checks come before the folder is created, so a refused request leaves nothing on the
  // host.
  if (!buffers_hold_their_sizes(memory, request)) return kSavedataBufferTooSmall;
  if (!key_rule_holds(memory, request, request_size)) return kSavedataSaveBadKey;
  const fs::path folder = savedata_folder(names.game, names.save);
  std::error_code error;
  fs::create_directories(folder, error);

  const u32 buffer = memory.load32(request + kDataBuffer);
  const bool buffer_usable = buffer != 0 && memory.in_range(buffer, 1);
  GuestRange data;
  if (buffer_usable) {
    const u32 size = memory.load32(request + kDataSize);
    // A data size of 0 stands for the whole buffer: with a buffer size of 4096, 4096 bytes are
    // saved.
    data = {buffer, size != 0 ? size : memory.load32(request + kDataBufferSize)};
    if (!memory.in_range(data.address, data.length)) return kSavedataBufferTooSmall;
  }

  SfoMap sfo = read_param_sfo(folder / "PARAM.SFO");
  // With an empty title the request's texts are ignored, and those read from the earlier PARAM.SFO
  // are kept.
  if (memory.load8(request + kTitle) != 0) set_param_texts(memory, request, names, sfo);
  set_file_list(names, buffer_usable, sfo);
  // The zero first byte is what makes protection_of treat the data file as plain on a later load,
  // whatever an earlier PARAM.SFO said.
  sfo["SAVEDATA_PARAMS"] = {SfoKind::kBytes, 0, {}, std::vector<u8>(kParamsSize, 0), kParamsSize};  // plain
  const auto param_sfo = write_param_sfo(sfo);
  if (!param_sfo) return kSavedataWriteFailed;
  description = "PARAM.SFO " + std::to_string(param_sfo->size());

  // Data and icons go first and PARAM.SFO last, each replaced whole: a failure leaves the
  // earlier save's PARAM.SFO describing the earlier save's files.
  if (buffer_usable) {
    write_save_name(memory, request, names.save);
    if (!names.file.empty()) {
      if (!write_from_guest(memory, folder / names.file, data)) return kSavedataWriteFailed;
      description += ", " + names.file + " " + std::to_string(data.length);
    }
  }
  write_icons(memory, request, folder, description);
  const std::string_view sfo_bytes(reinterpret_cast<const char*>(param_sfo->data()), param_sfo->size());
  if (!kelprun::write_file_atomically(folder / "PARAM.SFO", sfo_bytes)) return kSavedataWriteFailed;
  return 0;
}

}  // namespace talvok
