#pragma once
#include "kelprun/runtime.h"
#include "talvok/utility/utility_state.h"

// Offsets of the game's savedata request block that the dialog and the store read and write.
namespace talvok::savedata_request {

inline constexpr u32 kMinimumReadable = 48;
inline constexpr u32 kSize = 0;
inline constexpr u32 kLanguage = 4;
inline constexpr u32 kButtonSwap = 8;
inline constexpr u32 kGraphicsPriority = 12;
inline constexpr u32 kAccessPriority = 16;
inline constexpr u32 kFontPriority = 20;
inline constexpr u32 kSoundPriority = 24;
inline constexpr u32 kResult = 28;
inline constexpr u32 kMode = 48;
inline constexpr u32 kBind = 52;
inline constexpr u32 kOverwriteMode = 56;
inline constexpr u32 kGameName = 60;
inline constexpr u32 kGameNameWidth = 13;
inline constexpr u32 kSaveName = 76;
inline constexpr u32 kSaveNameWidth = 20;
inline constexpr u32 kSaveNameList = 96;
inline constexpr u32 kFileName = 100;
inline constexpr u32 kFileNameWidth = 13;
inline constexpr u32 kDataBuffer = 116;
inline constexpr u32 kDataBufferSize = 120;
inline constexpr u32 kDataSize = 124;
inline constexpr u32 kTitle = 128;
inline constexpr u32 kTitleWidth = 128;
inline constexpr u32 kSavedataTitle = 256;
inline constexpr u32 kSavedataTitleWidth = 128;
inline constexpr u32 kDetail = 384;
inline constexpr u32 kDetailWidth = 1024;
inline constexpr u32 kParentalLevel = 1408;
inline constexpr u32 kFileRecords = 1412;  // ICON0.PNG, ICON1.PMF, PIC1.PNG, SND0.AT3
inline constexpr u32 kFileRecordSize = 16;
inline constexpr u32 kNewData = 1476;
inline constexpr u32 kFocus = 1480;
inline constexpr u32 kAbortStatus = 1484;
inline constexpr u32 kMsFreeRecord = 1488;
inline constexpr u32 kMsDataRecord = 1492;
inline constexpr u32 kUtilityDataRecord = 1496;
inline constexpr u32 kKey = 1500;
inline constexpr u32 kKeySize = 16;
inline constexpr u32 kSecureVersion = 1516;
inline constexpr u32 kMultiStatus = 1520;
inline constexpr u32 kIdList = 1524;
inline constexpr u32 kFileList = 1528;
inline constexpr u32 kSizeInfo = 1532;

inline constexpr u32 kSizeShort = 1480;
inline constexpr u32 kSizeMiddle = 1500;
inline constexpr u32 kSizeFull = 1536;

inline constexpr u32 kBindLoaded = 1021;

struct FileRecord {
  const char* name;
  u32 offset;
  bool written_when_empty;  // ICON0.PNG and PIC1.PNG are written even with size 0
};
inline constexpr FileRecord kFileRecordNames[4] = {
    {"ICON0.PNG", kFileRecords, true},
    {"ICON1.PMF", kFileRecords + kFileRecordSize, false},
    {"PIC1.PNG", kFileRecords + 2 * kFileRecordSize, true},
    {"SND0.AT3", kFileRecords + 3 * kFileRecordSize, false},
};

inline bool accepted_size(u32 size) { return size == kSizeShort || size == kSizeMiddle || size == kSizeFull; }

// Requests of 1536 bytes: a secure version of at most 3, and for versions other than 1 a key
// that is not all zero. Shorter requests always pass.
bool key_rule_holds(const kelprun::GuestMemory& memory, u32 request, u32 size);
// The three names; a name with no NUL in its field throws the guest-memory error.
SavedataNames read_names(const kelprun::GuestMemory& memory, u32 request);
// The save name field, 20 bytes NUL-padded; "<>" is written as an empty name.
void write_save_name(kelprun::GuestMemory& memory, u32 request, const std::string& save);
// The text of a field of `width` bytes, up to its first NUL (none needed).
std::string read_text_field(const kelprun::GuestMemory& memory, u32 at, u32 width);
// A NUL-padded text field of `width` bytes.
void write_text_field(kelprun::GuestMemory& memory, u32 at, u32 width, const std::string& text);

}  // namespace talvok::savedata_request
