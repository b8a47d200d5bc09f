/* The game's system-dialog requests on the booted kernel: module loads, savedata SAVE, LOAD,
   AUTOSAVE and AUTOLOAD, message dialogs and refused requests. Every call is logged as
   (call, v0, virtual time) for the host test to judge; marks split the log into scenes. */
#include "guest_test.h"
#include "sdk/string.h"
#include "sdk/utility.h"
#include "utility_dialogs.h"

/* Plays one fixed sequence of scenes from test_main and judges nothing itself: return values,
   polled statuses and words read back from the request blocks all leave through put. A builder,
   savedata_request or message_request, fills a shared static block before a dialog starts, and
   results in that block must be read before the next builder clears it. Saves and loads share one
   buffer, filled from a seed before a save and, where the contents are checked, zeroed before the
   load. Scene order matters: the load expects the bytes of the first save, and the autoload those
   of the autosave. */
unsigned int sceKernelGetSystemTimeLow(void);
int sceKernelDelayThread(unsigned int microseconds);
int sceKernelChangeThreadPriority(int thread, int priority);

#define DATA_SIZE 147456u

static unsigned char request[1536] __attribute__((aligned(4)));
static unsigned char message[708] __attribute__((aligned(4)));
/* Four bytes longer than a request, so a whole copy fits at shifted + 2; the alignment of 4 is
   what makes that address exactly 2 past a word boundary. */
static unsigned char shifted[1540] __attribute__((aligned(4)));
static unsigned char data[DATA_SIZE] __attribute__((aligned(64)));
static unsigned char icon0[64];
static unsigned char pic1[96];

/* The caller evaluates v0 before put runs, so the time logged is taken after the call has
   returned, not when it began. */
static void put(unsigned call, unsigned v0) {
  result_put(call);
  result_put(v0);
  result_put(sceKernelGetSystemTimeLow());
}

static void mark(unsigned scene) { put(CALL_MARK, scene); }
static void check(unsigned value) { put(CALL_CHECK, value); }

/* Copies bytes instead of storing through an unsigned pointer, so neither alignment nor aliasing
   rules restrict the offset; word reads back the same way. */
static void put_word(unsigned char* block, unsigned offset, unsigned value) {
  memcpy(block + offset, &value, 4);
}

static unsigned word(const unsigned char* block, unsigned offset) {
  unsigned value;
  memcpy(&value, block + offset, 4);
  return value;
}

/* i * 7 alone repeats every 256 bytes; i >> 9 adds one per 512-byte block, so neighbouring blocks
   differ. With seed 1, byte 0 is 1 and byte 512 is 3584 + 1 + 1 = 3586, stored as 2. Keep the
   formula the same as in data_matches. */
static void fill_data(unsigned seed) {
  for (unsigned i = 0; i < DATA_SIZE; ++i) data[i] = (unsigned char)(i * 7u + seed + (i >> 9));
}

static unsigned data_matches(unsigned seed) {
  for (unsigned i = 0; i < DATA_SIZE; ++i) {
    if (data[i] != (unsigned char)(i * 7u + seed + (i >> 9))) return 0;
  }
  return 1;
}

/* The request as the game fills it: 1536 bytes, its names, buffer, texts, pictures and key. */
static void savedata_request(unsigned mode, const char* save, const char* file, unsigned data_size) {
  /* Clears results and string tails of the previous request, so words the builder does not set,
     such as 28 and 52, start at 0. */
  memset(request, 0, sizeof request);
  put_word(request, 0, 1536);
  /* Offsets 12 to 24 hold the dialog's thread priorities in the PSP's common dialog header; a
     lower number is more urgent. */
  put_word(request, 12, 24);
  put_word(request, 16, 26);
  put_word(request, 20, 25);
  put_word(request, 24, 23);
  /* As the scenes pair them: 0 is autoload, 1 autosave, 2 load and 3 save. */
  put_word(request, 48, mode);
  put_word(request, 56, 1);
  strcpy((char*)request + 60, "QXRV52804");
  strcpy((char*)request + 76, save);
  strcpy((char*)request + 100, file);
  put_word(request, 116, (unsigned)data);
  put_word(request, 120, DATA_SIZE);
  /* Bytes of data in use, as opposed to the capacity just before it. Saves pass the full size and
     loads pass 0, so a nonzero value after a load came from the call. */
  put_word(request, 124, data_size);
  strcpy((char*)request + 128, "TALVOK: Quorrin 7");
  strcpy((char*)request + 256, "Save Data");
  strcpy((char*)request + 384, "A fighting game of seven realms.");
  request[1408] = 1;
  /* The icon's bytes run from 0xA0 to 0xDF and the picture's from 0x10 to 0x6F; the ranges do not
     overlap, so swapped pictures can be told apart. */
  for (unsigned i = 0; i < sizeof icon0; ++i) icon0[i] = (unsigned char)(0xA0 + i);
  for (unsigned i = 0; i < sizeof pic1; ++i) pic1[i] = (unsigned char)(0x10 + i);
  put_word(request, 1412, (unsigned)icon0);
  put_word(request, 1416, sizeof icon0);
  put_word(request, 1420, sizeof icon0);
  put_word(request, 1444, (unsigned)pic1);
  put_word(request, 1448, sizeof pic1);
  put_word(request, 1452, sizeof pic1);
  for (unsigned i = 0; i < 16; ++i) request[1500 + i] = (unsigned char)(0x31 + i);
}

/* Gives up silently after 20 polls 50 ms apart, about one second; the logged statuses are the only
   sign of it. A status already reached costs one record and no delay. */
static void wait_savedata_status(int wanted) {
  for (int polls = 0; polls < 20; ++polls) {
    const int status = sceUtilitySavedataGetStatus();
    put(CALL_SAVEDATA_STATUS, (unsigned)status);
    if (status == wanted) return;
    sceKernelDelayThread(50000);
  }
}

/* Start, the update refused while the dialog opens, updates at `speed` until it finishes,
   then the shutdown and the way back to none. */
static void run_savedata(unsigned speed) {
  put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(request));
  put(CALL_SAVEDATA_STATUS, (unsigned)sceUtilitySavedataGetStatus());
  put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate((int)speed));
  wait_savedata_status(2);
  /* There is no delay here, and a status is logged only once it leaves 2, so the log shows how
     many updates the dialog took, up to 40. */
  for (int updates = 0; updates < 40; ++updates) {
    put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate((int)speed));
    const int status = sceUtilitySavedataGetStatus();
    if (status != 2) {
      put(CALL_SAVEDATA_STATUS, (unsigned)status);
      break;
    }
  }
  /* Offset 28 is the result word of the common dialog header. */
  check(word(request, 28));
  put(CALL_SAVEDATA_SHUTDOWN, (unsigned)sceUtilitySavedataShutdownStart());
  wait_savedata_status(0);
}

static void wait_msg_status(int wanted) {
  for (int polls = 0; polls < 20; ++polls) {
    const int status = sceUtilityMsgDialogGetStatus();
    put(CALL_MSG_STATUS, (unsigned)status);
    if (status == wanted) return;
    sceKernelDelayThread(50000);
  }
}

static void message_request(unsigned size, unsigned kind, unsigned options) {
  /* Bytes past the stated size stay 0xEE, so a write beyond the end of a short request shows up. */
  memset(message, 0xEE, sizeof message);
  memset(message, 0, size);
  put_word(message, 0, size);
  put_word(message, 28, 0x11111111);
  put_word(message, 48, 0x22222222);
  put_word(message, 52, kind);
  put_word(message, 56, 0x80110307);
  strcpy((char*)message + 60, "Save the game?");
  /* The options word takes bytes 572 to 575, outside a 572-byte request; for that size the
     argument is ignored. */
  if (size >= 580) put_word(message, 572, options);
}

static void run_msg(void) {
  put(CALL_MSG_START, (unsigned)sceUtilityMsgDialogInitStart(message));
  put(CALL_SAVEDATA_STATUS, (unsigned)sceUtilitySavedataGetStatus());
  wait_msg_status(2);
  put(CALL_MSG_UPDATE, (unsigned)sceUtilityMsgDialogUpdate(1));
  put(CALL_MSG_STATUS, (unsigned)sceUtilityMsgDialogGetStatus());
  /* Offsets 28 and 48 were preset to 0x11111111 and 0x22222222, so the log tells whether the
     dialog wrote them. Word 576 reads 0xEEEEEEEE after a 572-byte request unless something wrote
     there, and starts at 0 for the larger sizes. */
  check(word(message, 28));
  check(word(message, 48));
  check(word(message, 576));
  put(CALL_MSG_SHUTDOWN, (unsigned)sceUtilityMsgDialogShutdownStart());
  put(CALL_MSG_STATUS, (unsigned)sceUtilityMsgDialogGetStatus());
  wait_msg_status(0);
}

static void load_modules(void) {
  static const int game_order[] = {0x300, 0x301, 0x302, 0x100, 0x102, 0x103,
                                   0x104, 0x105, 0x106, 0x400, 0x401};
  put(CALL_LOAD_MODULE, (unsigned)sceUtilityLoadModule(0x105));  /* before its prerequisites */
  put(CALL_LOAD_MODULE, (unsigned)sceUtilityLoadModule(0x999));  /* no such module */
  /* 0x105 comes round again here, now after 0x102 to 0x104, so the log holds its answer both early
     and in order. */
  for (unsigned i = 0; i < sizeof game_order / sizeof game_order[0]; ++i) {
    put(CALL_LOAD_MODULE, (unsigned)sceUtilityLoadModule(game_order[i]));
  }
  put(CALL_LOAD_MODULE, (unsigned)sceUtilityLoadModule(0x302));  /* already loaded */
  put(CALL_LOAD_MODULE, (unsigned)sceUtilityLoadModule(0x3FF));
}

static void refused_names(void) {
  /* Each row is game name, save name, file name. */
  static const char* const names[][3] = {
      {"QXRV52804", "..", "DATA.BIN"},     {"QXRV52804", ".", "DATA.BIN"},
      {"QXRV52804", "0000", "a\\b"},       {"QXRV/2804", "0000", "DATA.BIN"},
      {"QXRV52804", "0000", ".."},         {"..", "", "DATA.BIN"},
      {"", "", "DATA.BIN"},                {"", "<>", "DATA.BIN"},
  };
  for (unsigned i = 0; i < sizeof names / sizeof names[0]; ++i) {
    savedata_request(3, names[i][1], names[i][2], DATA_SIZE);
    /* The builder has already put a nine-letter name here; without the clearing, a shorter one
       such as ".." would leave the old letters behind its terminator. */
    memset(request + 60, 0, 13);
    strcpy((char*)request + 60, names[i][0]);
    put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(request));
  }
  savedata_request(3, "0000", "DATA.BIN", DATA_SIZE);
  put_word(request, 0, 1492);
  put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(request));
  /* Restores the full size first, so the address is the only thing wrong with the copy. */
  put_word(request, 0, 1536);
  memcpy(shifted + 2, request, sizeof request);  /* a good request at an address ending in 2 */
  put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(shifted + 2));
}

void test_main(void) {
  mark(SCENE_MODULES);
  load_modules();

  mark(SCENE_SAVE);
  fill_data(1);
  savedata_request(3, "0000", "DATA.BIN", DATA_SIZE);
  run_savedata(1);

  mark(SCENE_SAVE_FAILS);  /* the host put a folder where DATA2.BIN would go */
  fill_data(2);
  savedata_request(3, "0000", "DATA2.BIN", DATA_SIZE);
  strcpy((char*)request + 128, "Changed title");
  run_savedata(1);

  mark(SCENE_LOAD);
  /* Zeroed so that a match with seed 1 can only come from the load, not from bytes left by an
     earlier fill. */
  memset(data, 0, DATA_SIZE);
  savedata_request(2, "0000", "DATA.BIN", 0);
  memset(request + 128, 0, 128);
  run_savedata(2);
  check(data_matches(1));
  check(word(request, 124));
  /* The builder left this word 0, so any other value was written by the dialog. */
  check(word(request, 52));

  mark(SCENE_AUTOSAVE);
  fill_data(3);
  savedata_request(1, "0001", "DATA.BIN", DATA_SIZE);
  put_word(request, 12, 16);
  put_word(request, 16, 17);
  put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(request));
  wait_savedata_status(2);
  /* Exactly two updates and one status, instead of run_savedata's loop, so the log shows whether
     two are enough. */
  put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate(1));
  put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate(1));
  put(CALL_SAVEDATA_STATUS, (unsigned)sceUtilitySavedataGetStatus());
  check(word(request, 28));
  /* A caller below the dialog's threads finds the shutdown done at once. */
  sceKernelChangeThreadPriority(0, 40);
  put(CALL_SAVEDATA_SHUTDOWN, (unsigned)sceUtilitySavedataShutdownStart());
  put(CALL_SAVEDATA_STATUS, (unsigned)sceUtilitySavedataGetStatus());
  sceKernelChangeThreadPriority(0, 32);

  mark(SCENE_AUTOLOAD);
  memset(data, 0, DATA_SIZE);
  savedata_request(0, "0001", "DATA.BIN", 0);
  put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(request));
  wait_savedata_status(2);
  put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate(1));
  put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate(1));
  put(CALL_SAVEDATA_STATUS, (unsigned)sceUtilitySavedataGetStatus());
  check(word(request, 28));
  /* Seed 3 belongs to save 0001; the bytes of save 0000, made with seed 1, would fail at the first
     byte. */
  check(data_matches(3));
  put(CALL_SAVEDATA_SHUTDOWN, (unsigned)sceUtilitySavedataShutdownStart());
  wait_savedata_status(0);

  mark(SCENE_LOAD_NO_FILE);
  savedata_request(2, "0000", "NONE.BIN", 0);
  run_savedata(1);

  mark(SCENE_NAMES);
  refused_names();
  /* A good start, then the save name changed in the request: the checked one is used. */
  fill_data(4);
  savedata_request(1, "0002", "DATA.BIN", DATA_SIZE);
  put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(request));
  strcpy((char*)request + 76, "../../x");
  wait_savedata_status(2);
  put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate(1));
  put(CALL_SAVEDATA_UPDATE, (unsigned)sceUtilitySavedataUpdate(1));
  check(word(request, 28));
  put(CALL_SAVEDATA_SHUTDOWN, (unsigned)sceUtilitySavedataShutdownStart());
  wait_savedata_status(0);

  mark(SCENE_MESSAGES);
  message_request(572, 1, 0x10);
  run_msg();
  message_request(580, 1, 0x10);
  run_msg();
  message_request(708, 0, 0);
  run_msg();
  /* A size that none of the runs above use; only the start's answer is logged. */
  message_request(700, 1, 0);
  put(CALL_MSG_START, (unsigned)sceUtilityMsgDialogInitStart(message));

  mark(SCENE_KINDS);  /* a start of one kind closes the other kind's dialog */
  message_request(580, 1, 0);
  put(CALL_MSG_START, (unsigned)sceUtilityMsgDialogInitStart(message));
  savedata_request(0, "0001", "DATA.BIN", 0);
  put(CALL_SAVEDATA_START, (unsigned)sceUtilitySavedataInitStart(request));
  put(CALL_MSG_STATUS, (unsigned)sceUtilityMsgDialogGetStatus());
  /* The message block still holds the request built at the top of this scene, since
     savedata_request writes other buffers. */
  put(CALL_MSG_START, (unsigned)sceUtilityMsgDialogInitStart(message));
  put(CALL_SAVEDATA_STATUS, (unsigned)sceUtilitySavedataGetStatus());
  put(CALL_MSG_STATUS, (unsigned)sceUtilityMsgDialogGetStatus());
  mark(SCENE_END);
}
