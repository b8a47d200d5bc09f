/*
 * Fills a savedata request from a kind number and the state in GameSaveDialog. A table gives each
 * kind a mode and a set of bits, and SaveBuildRequest works through the bits, copying names and
 * the key or calling a helper that attaches buffers, texts or a record. The old-title kind takes
 * its own path, with a position kept between calls. The finished request points into static
 * records and the dialog's buffers, so these must stay in place while it is in use.
 */
#include "network/save_requests.h"

#include "network/save_constants.h"
#include "network/save_dialog.h"
#include "network/save_image.h"
#include "network/save_progress.h"
#include "network/save_record.h"
#include "sdk/format.h"
#include "sdk/string.h"

SavedataRequest GameSaveRequest;

namespace {

constexpr char kGameName[] = "QXRV52804";
constexpr char kSaveName[] = "0000";
constexpr char kFileName[] = "DATA.BIN";
constexpr char kTitle[] = "TALVOK: Quorrin 7";
constexpr char kSavedataTitle[] = "Save Data";
constexpr char kNewDataTitle[] = "New Data";
constexpr char kNewEntry[] = "NEW";
constexpr uint8_t kParentalLevel = 1;

// What a kind's request carries beside its mode.
enum Carries : uint32_t {
  kNames = 0x1,      // the game name and save name "0000"
  kGameOnly = 0x2,   // the game name alone
  kList = 0x4,       // the list of 20 save names
  kListNew = 0x8,    // ... with the new-data entry
  kFile = 0x10,
  kKey = 0x20,
  kImage = 0x40,     // the scrambled save in the data buffer
  kReceive = 0x80,   // the data buffer, zeroed, to receive a save
  kTexts = 0x100,    // the titles, detail, parental level and pictures
  kNewData = 0x200,
  kSizes = 0x400,    // the size query's buffer and record
};

// The mode goes into the request unchanged; carries is a mix of the Carries bits.
struct KindRow {
  int32_t kind;
  int32_t mode;
  uint32_t carries;
};

// The old-title kind has no row, as it is handled before the lookup. The last two rows carry
// nothing, so their requests get just mode 0 and the overwrite field.
constexpr KindRow kKinds[] = {
    {kSaveDialogSave, 3, kNames | kFile | kKey | kImage | kTexts},
    {kSaveDialogLoad, 2, kNames | kFile | kKey | kReceive},
    {kSaveDialogDelete, 7, kKey},
    {kSaveDialogAutoSave, 1, kNames | kFile | kKey | kImage | kTexts},
    {kSaveDialogAutoLoad, 0, kNames | kFile | kKey | kReceive},
    {kSaveDialogListSave, 5, kGameOnly | kList | kListNew | kFile | kKey | kImage | kTexts | kNewData},
    {kSaveDialogListLoad, 4, kGameOnly | kList | kFile | kKey | kReceive},
    {kSaveDialogListDelete, 6, kGameOnly | kList | kKey},
    {kSaveDialogFreeRoom, 8, kNames | kFile | kKey | kTexts | kSizes},
    {kSaveDialogSaveDir, 8, kNames | kFile | kKey | kTexts | kSizes},
    {kSaveDialogUtilityData, 8, kNames | kFile | kKey | kTexts | kSizes},
    {kSaveDialogPlainLoadA, 0, 0},
    {kSaveDialogPlainLoadB, 0, 0},
};

// Where an earlier title's save is found and how it is read. With key false, the request's key
// stays as the caller zeroed it.
struct OldTitle {
  const char* game_name;
  uint32_t secure_version;
  bool key;
};

constexpr OldTitle kOldTitles[kSaveOldTitles] = {
    {"QXRV41730", 1, false}, {"QXRV58216", 1, false}, {"QXRV63047", 2, true},
    {"QXRV36921", 0, true},  {"QXRV27594", 0, true},  {"QXRV85163", 0, true},
};

// The list of save names and the end entry after it; kind 6's adds "NEW" before the end.
char GameSaveNameList[kSaveListNames + 2][kSaveNameBytes];

// The request's new_data points here. Only the title is given; the icon fields stay null and 0.
struct NewDataRecord {
  void* icon_buffer;
  uint32_t icon_buffer_bytes;
  uint32_t icon_bytes;
  uint32_t reserved;
  const char* title;
};
NewDataRecord GameSaveNewData;

// This record and the two below belong to the three size queries. Each is zeroed before a request
// points to it, so an earlier answer cannot pass for a new one.
uint32_t GameFreeRoomRecord[5];
struct SaveDirRecord {
  char game_name[16];
  char save_name[48];
};
SaveDirRecord GameSaveDirRecord;
uint32_t GameUtilityDataRecord[7];

void build_list(bool with_new) {
  memset(GameSaveNameList, 0, sizeof GameSaveNameList);
  // Gives "0000" to "0019". The wipe above leaves the later rows empty, and the first empty one
  // ends the list: row 20, or row 21 when row 20 holds "NEW".
  for (int n = 0; n < kSaveListNames; ++n) snprintf(GameSaveNameList[n], kSaveNameBytes, "%04d", n);
  if (with_new) strcpy(GameSaveNameList[kSaveListNames], kNewEntry);
}

void put_picture(SavePicture& entry, uint8_t* picture, uint32_t bytes) {
  entry.buffer = picture;
  entry.buffer_bytes = bytes;
  entry.bytes = bytes;
}

void put_texts(SavedataRequest& r) {
  strcpy(r.title, kTitle);
  strcpy(r.savedata_title, kSavedataTitle);
  strcpy(r.detail, kSaveDetailText);
  r.parental_level = kParentalLevel;
  const SaveDialogState& d = GameSaveDialog;
  put_picture(r.icon0, d.icon0, d.icon0_bytes);
  put_picture(r.pic1, d.pic1, d.pic1_bytes);
}

// The buffer as a load receives it: zeroed first, so that a short file cannot read as the
// tail of an earlier image.
void put_receive(SavedataRequest& r) {
  uint8_t* buffer = GameSaveDialog.data_buffer;
  if (buffer == nullptr) return;
  memset(buffer, 0, kSaveDataBufferBytes);
  r.data_buffer = buffer;
  r.buffer_bytes = kSaveDataBufferBytes;
}

void put_image(SavedataRequest& r) {
  uint8_t* buffer = GameSaveDialog.data_buffer;
  // SavePrepare must come first: it puts the live options, tick and random number into the record,
  // and SaveScramble then encodes that state. Both run even without a data buffer, so
  // GameSaveImage is renewed either way.
  SavePrepare();
  const SaveImage* image = SaveScramble();
  if (buffer == nullptr) return;
  // The request saves the whole buffer, so bytes past the image must be zeros and not leftovers of
  // an earlier load.
  memset(buffer, 0, kSaveDataBufferBytes);
  memcpy(buffer, image, sizeof *image);
  r.data_buffer = buffer;
  r.buffer_bytes = kSaveDataBufferBytes;
  r.data_bytes = kSaveDataBufferBytes;
}

void put_sizes(SavedataRequest& r, int32_t kind) {
  // Attaches the buffer as a load does, which also zeroes it; data_bytes is then set on top.
  put_receive(r);
  r.data_bytes = 4;
  if (kind == kSaveDialogFreeRoom) {
    memset(GameFreeRoomRecord, 0, sizeof GameFreeRoomRecord);
    r.free_room = GameFreeRoomRecord;
  } else if (kind == kSaveDialogSaveDir) {
    memset(&GameSaveDirRecord, 0, sizeof GameSaveDirRecord);
    strcpy(GameSaveDirRecord.game_name, kGameName);
    strcpy(GameSaveDirRecord.save_name, kSaveName);
    r.save_dir = &GameSaveDirRecord;
  } else {
    memset(GameUtilityDataRecord, 0, sizeof GameUtilityDataRecord);
    r.utility_data = GameUtilityDataRecord;
  }
}

// Kind 22: the next earlier title, back to the first after any outcome but no save, a
// broken save or success, and after the sixth.
void build_old_title(SavedataRequest& r) {
  SaveDialogState& d = GameSaveDialog;
  const int32_t last = d.last_result;
  // Results 48, 43, 42 and 0 let the walk go on: with old_title at 2 and a result of 43, the third
  // title is asked for. Any other result starts again at the first.
  if (last != 48 && last != 43 && last != 42 && last != 0) d.old_title = 0;
  // The step at the end leaves 6 after the sixth title, which is turned back to 0 here before it
  // can index the table.
  if (d.old_title < 0 || d.old_title >= kSaveOldTitles) d.old_title = 0;
  const OldTitle& title = kOldTitles[d.old_title];
  r.mode = 0;
  strcpy(r.game_name, title.game_name);
  r.secure_version = title.secure_version;
  if (title.key) memcpy(r.key, kSaveKey, kSaveKeyBytes);
  strcpy(r.save_name, kSaveName);
  snprintf(r.file_name, sizeof r.file_name, "%s", kFileName);
  put_receive(r);
  // Moves on before this request's outcome is known; the next call reads last_result and decides
  // whether the new position stands.
  ++d.old_title;
}

const KindRow* find_kind(int32_t kind) {
  for (const KindRow& row : kKinds) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

}  // namespace

// Only what a kind carries is written, so the other fields rely on the caller's zeroing. An
// unknown kind gets just the overwrite field.
extern "C" void SaveBuildRequest(SavedataRequest* request, int32_t kind) {
  SavedataRequest& r = *request;
  r.overwrite = GameSaveDialog.overwrite;
  if (kind == kSaveDialogOldTitle) {
    build_old_title(r);
    return;
  }
  const KindRow* row = find_kind(kind);
  if (row == nullptr) return;
  const uint32_t carries = row->carries;
  r.mode = row->mode;
  if ((carries & (kNames | kGameOnly)) != 0) strcpy(r.game_name, kGameName);
  if ((carries & kNames) != 0) strcpy(r.save_name, kSaveName);
  // The list kinds carry kGameOnly, so save_name stays empty and the names come from the list.
  if ((carries & kList) != 0) {
    build_list((carries & kListNew) != 0);
    r.name_list = GameSaveNameList;
  }
  if ((carries & kFile) != 0) snprintf(r.file_name, sizeof r.file_name, "%s", kFileName);
  if ((carries & kKey) != 0) memcpy(r.key, kSaveKey, kSaveKeyBytes);
  if ((carries & kImage) != 0) put_image(r);
  // No row joins kImage with kReceive or kSizes. Those two zero the same data buffer and would
  // wipe the image just put there.
  if ((carries & kReceive) != 0) put_receive(r);
  if ((carries & kSizes) != 0) put_sizes(r, kind);
  if ((carries & kTexts) != 0) put_texts(r);
  if ((carries & kNewData) != 0) {
    GameSaveNewData = {nullptr, 0, 0, 0, kNewDataTitle};
    r.new_data = &GameSaveNewData;
  }
}
