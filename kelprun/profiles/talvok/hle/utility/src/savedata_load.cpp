/*
 * Copies a stored save from its host folder into guest memory. savedata_load checks the folder and
 * the key rule, reads PARAM.SFO once and hands that map to load_data, load_texts and load_icons in
 * turn. load_data derives the protection from the map, reads the file under a size cap, deciphers
 * it if needed and then fills the guest's buffer. A nonzero code from the data step goes straight
 * back to the caller, so texts and icons are written only after a named data file has been
 * accepted.
 */
#include <algorithm>
#include <cstdio>
#include <system_error>

#include "kelprun/format.h"
#include "kelprun/runtime.h"
#include "savedata_files.h"
#include "savedata_request.h"
#include "talvok/psf/param_sfo.h"
#include "talvok/utility/savedata_cipher.h"
#include "talvok/utility/savedata_store.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::format_hex32;
using kelprun::GuestMemory;
using kelprun::u8;
using namespace savedata_request;

// What no buffer can exceed: the guest's whole RAM.
constexpr u64 kNoBufferLimit = 0x2000000;

struct Protection {
  bool on = false;
  u32 mode = 0;
  u8 first_byte = 0;
};

// The first byte of SAVEDATA_PARAMS decides. A missing, empty or differently typed value, or a
// first byte of 0, means a plain file; '!' (0x21) gives mode 3, 'A' (0x41) mode 5 and other values
// mode 1.
Protection protection_of(const SfoMap& sfo) {
  const auto params = sfo.find("SAVEDATA_PARAMS");
  if (params == sfo.end() || params->second.kind != SfoKind::kBytes || params->second.bytes.empty()) return {};
  const u8 first = params->second.bytes[0];
  if (first == 0) return {};
  return {true, first == '!' ? 3u : first == 'A' ? 5u : 1u, first};
}

// Entries are 32 bytes, with the name at 0 and 16 hash bytes at 13; a tail shorter than 32 bytes
// is ignored. The first entry with the file's name wins. With no match the data is deciphered
// without an expected hash, and the note says "hash not checked".
std::optional<SaveKey> expected_hash_of(const SfoMap& sfo, const std::string& file) {
  const auto list = sfo.find("SAVEDATA_FILE_LIST");
  if (list == sfo.end() || list->second.kind != SfoKind::kBytes) return std::nullopt;
  const auto& bytes = list->second.bytes;
  for (std::size_t at = 0; at + 32 <= bytes.size(); at += 32) {
    if (file_list_name(bytes.data() + at) != file) continue;
    SaveKey hash;
    std::copy_n(bytes.begin() + at + 13, 16, hash.begin());
    return hash;
  }
  return std::nullopt;
}

std::string hex_start(const std::vector<u8>& data) {
  std::string out;
  char digits[4];
  for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 16); ++i) {
    std::snprintf(digits, sizeof digits, "%02x", data[i]);
    out += digits;
  }
  return out;
}

// 64-bit FNV-1a, xor before multiply, wrapping modulo 2^64. It is a fingerprint for the
// description and takes no part in accepting the data.
u64 fnv1a(const std::vector<u8>& data) {
  u64 hash = 0xcbf29ce484222325ull;
  for (u8 byte : data) hash = (hash ^ byte) * 0x100000001b3ull;
  return hash;
}

// The most file bytes the request's buffer can take: a protected file has its 16-byte seed
// and the padding to whole blocks on top.
u64 file_limit(const GuestMemory& memory, u32 request, bool protected_save) {
  const u32 buffer = memory.load32(request + kDataBuffer);
  // Without a usable buffer the file is still read so that its size can be reported, hence the cap
  // is guest RAM and not the buffer size field.
  if (buffer == 0 || !memory.in_range(buffer, 1)) return kNoBufferLimit;
  const u64 size = memory.load32(request + kDataBufferSize);
  // A 100-byte buffer admits 112 + 16 = 128 file bytes when protected, and 100 when plain. The
  // size is widened to 64 bits first, so rounding up cannot wrap near 2^32.
  return protected_save ? ((size + 15) & ~u64{15}) + 16 : size;
}

// Deciphers the data in place; 0 or the load's code.
u32 decipher(const GuestMemory& memory, u32 request, u32 request_size, const SfoMap& sfo,
             const SavedataNames& names, const Protection& protection, std::vector<u8>& data, std::string& note) {
  // The key sits at offset 1500, which is past the end of the 1480 and 1500 byte layouts, so modes
  // above 1 cannot be served for them. Mode 1 goes on with no key.
  if (protection.mode > 1 && request_size < kSizeFull) return kSavedataBadKey;
  std::optional<SaveKey> key;
  if (request_size >= kSizeFull) {
    SaveKey bytes;
    memory.copy_out(request + kKey, bytes);
    key = bytes;
  }
  const std::optional<SaveKey> hash = expected_hash_of(sfo, names.file);
  std::vector<u8> plain;
  const int code = decrypt_save_data(data, protection.mode, key, hash, plain);
  if (code == kDecryptHashMismatch) {
    std::printf("[savedata] update: the hash of %s is not the one in PARAM.SFO (%d)\n", names.file.c_str(), code);
    return kSavedataBroken;
  }
  if (code != 0 || plain.empty()) {
    std::printf("[savedata] update: %s could not be decrypted (mode %u, %d)\n", names.file.c_str(), protection.mode,
                code);
    return kSavedataBroken;
  }
  // Replaced only on success; from here load_data measures, prints and copies the plain bytes.
  data = std::move(plain);
  note = ", decrypted (hash mode " + std::to_string(protection.mode) +
         (hash ? ", hash matches" : ", hash not checked") + ")";
  return 0;
}

// Step 7 of a load: the data file into the buffer; 0 or the load's code.
u32 load_data(GuestMemory& memory, u32 request, u32 request_size, const fs::path& folder, bool sfo_read,
              const SfoMap& sfo, const SavedataNames& names, std::string& description) {
  const Protection protection = protection_of(sfo);
  LimitedFile file = read_file_limited(folder / names.file, file_limit(memory, request, protection.on));
  // A file over the cap counts as broken, while other read failures and an empty file count as no
  // data.
  if (file.outcome == FileRead::kTooLarge) {
    std::printf("[savedata] update: %s is larger than the data buffer takes\n", names.file.c_str());
    return kSavedataBroken;
  }
  if (file.outcome != FileRead::kRead || file.bytes.empty()) return kSavedataNoData;
  // Written before deciphering, so the request carries the save name even when the load then ends
  // as broken.
  write_save_name(memory, request, names.save);
  std::vector<u8> data = std::move(file.bytes);
  std::string note;
  if (protection.on) {
    if (const u32 code = decipher(memory, request, request_size, sfo, names, protection, data, note)) return code;
  }
  std::printf("[savedata] load: folder %s; files:%s\n", folder.string().c_str(), folder_listing(folder).c_str());
  const auto directory = sfo.find("SAVEDATA_DIRECTORY");
  std::printf("[savedata] load: PARAM.SFO %s, SAVEDATA_DIRECTORY \"%s\", SAVEDATA_PARAMS starts 0x%02x; %s is %zu bytes%s, starting %s\n",
              sfo_read ? "read" : "not readable",
              directory != sfo.end() ? sfo_string(sfo, "SAVEDATA_DIRECTORY").c_str() : "",
              protection.first_byte, names.file.c_str(), data.size(), protection.on ? " after decryption" : "",
              hex_start(data).c_str());

  const u32 buffer = memory.load32(request + kDataBuffer);
  if (buffer != 0 && memory.in_range(buffer, 1)) {
    // For a protected file the cap included seed and padding, so the plain size must be compared
    // again. If 112 bytes come out for a 100-byte buffer, the load is refused here and nothing is
    // copied.
    if (memory.load32(request + kDataBufferSize) < data.size() || !memory.in_range(buffer, data.size())) {
      return kSavedataBroken;
    }
    memory.copy_in(buffer, data);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(data)));
    description = names.file + " " + std::to_string(data.size()) + " bytes to " + format_hex32(buffer) +
                  ", fnv1a " + hash + note;
  }
  // Stored with or without a buffer, so a request with a null buffer still learns the size.
  memory.store32(request + kDataSize, static_cast<u32>(data.size()));
  return 0;
}

void load_texts(GuestMemory& memory, u32 request, const SfoMap& sfo) {
  write_text_field(memory, request + kTitle, kTitleWidth, sfo_string(sfo, "TITLE"));
  write_text_field(memory, request + kSavedataTitle, kSavedataTitleWidth, sfo_string(sfo, "SAVEDATA_TITLE"));
  write_text_field(memory, request + kDetail, kDetailWidth, sfo_string(sfo, "SAVEDATA_DETAIL"));
  const auto level = sfo.find("PARENTAL_LEVEL");
  // The field is one byte: an integer is cut to its low 8 bits, and a missing or non-integer entry
  // is stored as 0.
  const bool integer = level != sfo.end() && level->second.kind == SfoKind::kInteger;
  memory.store8(request + kParentalLevel, integer ? level->second.integer & 0xFF : 0);
  memory.store32(request + kBind, kBindLoaded);
}

// A record holds the buffer address at 0, its capacity at 4 and the size read at 8. Icons are
// optional, so a missing or empty file leaves its record as it was. Unlike the data file, an icon
// too big for its buffer is cut: 5000 bytes into a capacity of 4096 stores 4096 and reports 4096.
void load_icons(GuestMemory& memory, u32 request, const fs::path& folder, std::string& description) {
  for (const FileRecord& record : kFileRecordNames) {
    const u32 buffer = memory.load32(request + record.offset);
    if (buffer == 0 || !memory.in_range(buffer, 1)) continue;
    const u32 buffer_size = memory.load32(request + record.offset + 4);
    LimitedFile file = read_file_limited(folder / record.name, kNoBufferLimit);
    if (file.outcome != FileRead::kRead || file.bytes.empty()) continue;
    const std::size_t count = std::min<std::size_t>(file.bytes.size(), buffer_size);
    if (!memory.in_range(buffer, count)) continue;
    memory.copy_in(buffer, std::span(file.bytes.data(), count));
    memory.store32(request + record.offset + 8, static_cast<u32>(count));
    description += std::string(", ") + record.name + " " + std::to_string(count);
  }
}

}  // namespace

u32 savedata_load(kelprun::Runtime& runtime, u32 request, u32 request_size, const SavedataNames& names,
                  std::string& description) {
  GuestMemory& memory = runtime.memory;
  const fs::path folder = savedata_folder(names.game, names.save);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return kSavedataNoData;
  // An empty file name is valid and loads the texts and icons alone.
  if (!names.file.empty() && !fs::exists(folder / names.file, error)) return kSavedataNoFile;
  // Cleared before the key check and the read, so a load that stops before the copy leaves 0 and
  // not the game's old value.
  memory.store32(request + kDataSize, 0);
  if (!key_rule_holds(memory, request, request_size)) return kSavedataBadKey;
  const fs::path sfo_path = folder / "PARAM.SFO";
  const SfoMap sfo = read_param_sfo(sfo_path);
  if (!names.file.empty()) {
    const u32 code = load_data(memory, request, request_size, folder, !sfo.empty(), sfo, names, description);
    if (code != 0) return code;
  }
  // Tested after the data step: with an unreadable PARAM.SFO the file is treated as plain, and the
  // buffer and size may already be filled when this code is returned.
  if (sfo.empty()) return kSavedataBroken;
  load_texts(memory, request, sfo);
  load_icons(memory, request, folder, description);
  return 0;
}

}  // namespace talvok
