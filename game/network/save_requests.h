// The savedata request block the utility reads (1,536 bytes), filled by kind.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSaveListNames = 20, kSaveNameBytes = 20, kSaveOldTitles = 6 };

// Takes 16 bytes with 4-byte pointers. SaveBuildRequest gives buffer_bytes and bytes the same
// value, the picture's size.
struct SavePicture {
  void* buffer;
  uint32_t buffer_bytes;
  uint32_t bytes;
  uint32_t reserved;
};

// The utility reads this block by offset, so fields must keep their order and size. The offsets
// hold only with 4-byte pointers: name_list at +96 puts file_name at +100.
struct SavedataRequest {
  uint32_t size;
  uint32_t language;
  uint32_t button_swap;
  int32_t priorities[4];  // graphics, access, font, sound
  uint32_t result;        // +28
  uint8_t reserved_32[16];
  int32_t mode;           // +48
  uint32_t reserved_52;
  uint32_t overwrite;     // +56
  char game_name[16];     // +60
  char save_name[kSaveNameBytes];  // +76
  // Rows of kSaveNameBytes characters, ended by an empty row; set only for the list kinds.
  void* name_list;        // +96
  char file_name[16];     // +100
  // Stays null, with buffer_bytes 0, when the dialog has no data buffer.
  void* data_buffer;      // +116
  uint32_t buffer_bytes;  // +120
  uint32_t data_bytes;    // +124
  char title[128];        // +128
  char savedata_title[128];  // +256
  char detail[1024];      // +384
  uint8_t parental_level; // +1408
  // Fills the gap from +1409 so that icon0 starts at a multiple of four, +1412.
  uint8_t reserved_1409[3];
  SavePicture icon0;      // +1412
  SavePicture icon1;      // +1428
  SavePicture pic1;       // +1444
  SavePicture snd0;       // +1460
  void* new_data;         // +1476
  uint32_t focus;         // +1480
  uint32_t abort_status;  // +1484
  void* free_room;        // +1488
  void* save_dir;         // +1492
  void* utility_data;     // +1496
  uint8_t key[16];        // +1500
  // SaveBuildRequest sets this for the old titles only; other kinds leave it at 0.
  uint32_t secure_version;  // +1516
  uint8_t reserved_1520[16];
};
// These checks stop the build when an added or resized field shifts the ones behind it.
static_assert(sizeof(SavedataRequest) == 1536);
static_assert(__builtin_offsetof(SavedataRequest, title) == 128);
static_assert(__builtin_offsetof(SavedataRequest, parental_level) == 1408);
static_assert(__builtin_offsetof(SavedataRequest, icon0) == 1412);
static_assert(__builtin_offsetof(SavedataRequest, new_data) == 1476);
static_assert(__builtin_offsetof(SavedataRequest, abort_status) == 1484);
static_assert(__builtin_offsetof(SavedataRequest, key) == 1500);
static_assert(__builtin_offsetof(SavedataRequest, secure_version) == 1516);

extern SavedataRequest GameSaveRequest;

// Fills the request for a savedata kind (1-11, 20-22) from the service's state; the caller
// has zeroed it and set its size and priorities.
void SaveBuildRequest(SavedataRequest* request, int32_t kind);

SDK_EXTERN_C_END
