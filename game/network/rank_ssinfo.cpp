/*
 * Parses the decoded server information into GameSsInfo by giving SimpleParser a table of element
 * names and a callback that works from the name's index. The outer pass uses kTop and read_top;
 * message and game URL elements start a nested pass over their own value, with their slot as the
 * context. Kept texts are heap copies owned by the slots. Reading does not reset the record, so
 * RankResetSsInfo must run first: it releases the old texts, clears the plain HTTP marks and
 * presets the encryption flags that the last step of the read adjusts.
 */
#include "network/rank_ssinfo.h"

#include "network/rank_client.h"
#include "network/rank_codes.h"
#include "network/rank_log.h"
#include "network/rank_parser.h"
#include "sdk/base64.h"
#include "sdk/string.h"

SsInfo GameSsInfo;

namespace {

// Each constant is the index in kTop of a group's first name, with six names to a group: kMsg is
// 1, kGameUrl 7, kBrowserUrl 13, and kTopNames comes to 37. The table and this list must change
// together, because read_top computes the group from the index.
enum Top : int32_t {
  kSs = 0,
  kMsg = 1,
  kGameUrl = kMsg + kSsSlots,
  kBrowserUrl = kGameUrl + kSsSlots,
  kFileUrl = kBrowserUrl + kSsSlots,
  kFileEnv = kFileUrl + kSsSlots,
  kInterval = kFileEnv + kSsSlots,
  kTopNames = kInterval + kSsSlots,
};

const char* const kTop[kTopNames] = {
    "ss",
    "msg1", "msg2", "msg3", "msg4", "msg5", "msg6",
    "gameurl1", "gameurl2", "gameurl3", "gameurl4", "gameurl5", "gameurl6",
    "browserurl1", "browserurl2", "browserurl3", "browserurl4", "browserurl5", "browserurl6",
    "fileurl1", "fileurl2", "fileurl3", "fileurl4", "fileurl5", "fileurl6",
    "fileenv1", "fileenv2", "fileenv3", "fileenv4", "fileenv5", "fileenv6",
    "interval1", "interval2", "interval3", "interval4", "interval5", "interval6",
};

const char* const kLang[kSsMessages] = {
    "lang1", "lang2", "lang3", "lang4", "lang5", "lang6", "lang7", "lang8", "lang9", "lang10",
    "lang11", "lang12", "lang13", "lang14", "lang15", "lang16", "lang17", "lang18", "lang19", "lang20",
};

// The operations' URLs, then their request and response encryption flags.
const char* const kGameApi[3 * kRankOperations] = {
    "gameapi_login", "gameapi_regscore", "gameapi_uploaddata", "gameapi_geteula",
    "gameapi_getinfo", "gameapi_getboardlist", "gameapi_getscorelist", "gameapi_getservertime",
    "encapi_req_login", "encapi_req_regscore", "encapi_req_uploaddata", "encapi_req_geteula",
    "encapi_req_getinfo", "encapi_req_getboardlist", "encapi_req_getscorelist", "encapi_req_getservertime",
    "encapi_res_login", "encapi_res_regscore", "encapi_res_uploaddata", "encapi_res_geteula",
    "encapi_res_getinfo", "encapi_res_getboardlist", "encapi_res_getscorelist", "encapi_res_getservertime",
};

// The length is tested first, so memcmp does not read past a short value. Case matters: "HTTPS:"
// does not begin with "https:".
bool begins(const char* value, uint32_t length, const char* word) {
  const uint32_t n = strlen(word);
  return length >= n && memcmp(value, word, n) == 0;
}

// Hexadecimal after "0x" or "0X", else decimal, up to the first other character; -1 when
// no digit is there.
int32_t number(const char* value, uint32_t length) {
  uint32_t base = 10, at = 0;
  if (begins(value, length, "0x") || begins(value, length, "0X")) {
    base = 16;
    at = 2;
  }
  // Unsigned, so a long run of digits wraps instead of overflowing a signed value. "0x1F" gives 1
  // * 16 + 15 = 31, and "12ab" stops at 12.
  uint32_t result = 0;
  const uint32_t first = at;
  for (; at < length; ++at) {
    const char c = value[at];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (base == 16 && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
      // Setting bit 0x20 makes upper case lower, so 'F' and 'f' both give 15.
      digit = static_cast<uint32_t>((c | 0x20) - 'a' + 10);
    } else {
      break;
    }
    result = result * base + digit;
  }
  // A lone "0x" also gives -1, since counting starts after the prefix.
  return at == first ? -1 : static_cast<int32_t>(result);
}

// Replaces *slot with a copy of the bytes; false when it cannot be allocated.
bool keep(char** slot, const void* bytes, uint32_t length) {
  char* copy = static_cast<char*>(rkgMemAlloc(length + 1));
  if (copy == nullptr) return false;
  memcpy(copy, bytes, length);
  copy[length] = '\0';
  // The old text goes only once the copy is complete, so a failed allocation leaves the slot as it
  // was.
  rkgMemFree(*slot);
  *slot = copy;
  return true;
}

int32_t keep_text(char** slot, const char* value, uint32_t length) {
  if (keep(slot, value, length)) return 0;
  RankLog("path failed.\n");
  return kRankErrAlloc;
}

int32_t read_message(int32_t index, const char* value, uint32_t length, void* context) {
  return keep_text(&static_cast<SsSlot*>(context)->messages[index], value, length);
}

int32_t read_game_url(int32_t index, const char* value, uint32_t length, void* context) {
  SsSlot& slot = *static_cast<SsSlot*>(context);
  // The table is three blocks of eight in the same operation order. Index 19 gives operation 3 in
  // the last block, the response flag of "encapi_res_geteula".
  const int32_t op = index % kRankOperations;
  if (index >= kRankOperations) {
    int16_t* flags = index < 2 * kRankOperations ? slot.request_encryption : slot.response_encryption;
    flags[op] = static_cast<int16_t>(number(value, length));
    return 0;
  }
  // A plain HTTP URL is noted but not stored; the mark makes RankReadSsInfo leave this operation's
  // encryption flags as read.
  if (begins(value, length, "http:")) slot.plain_http[op] = 1;
  if (!begins(value, length, "https:")) return 0;
  return keep_text(&slot.urls[op], value, length);
}

// The file environment is Base64 of Base64 of its text.
int32_t read_file_env(SsSlot& slot, const char* value, uint32_t length) {
  uint8_t* once = static_cast<uint8_t*>(rkgMemAlloc(base64_decoded_bound(length)));
  if (once == nullptr) {
    RankLog("fileenv Decoder failed.\n");
    return kRankErrAlloc;
  }
  int32_t result = 0;
  const int32_t first = base64_decode(value, length, once, base64_decoded_bound(length));
  uint8_t* twice = first < 0 ? nullptr : static_cast<uint8_t*>(rkgMemAlloc(base64_decoded_bound(first)));
  const int32_t second =
      twice == nullptr ? -1 : base64_decode(reinterpret_cast<char*>(once), first, twice, base64_decoded_bound(first));
  // A negative length from either decoding means malformed text. A null second buffer after a good
  // first decoding means the allocation failed, which is reported separately below.
  if (first < 0 || (twice != nullptr && second < 0)) {
    RankLog("sceBase64Decoder() failed.\n");
    result = kRankErrMalformed;
  } else if (twice == nullptr || !keep(&slot.file_env, twice, static_cast<uint32_t>(second))) {
    RankLog("fileenv Decoder failed.\n");
    result = kRankErrAlloc;
  }
  // Success and failure both arrive here; the slot has its own copy, so neither work buffer is
  // needed any more.
  rkgMemFree(twice);
  rkgMemFree(once);
  return result;
}

int32_t read_top(int32_t index, const char* value, uint32_t length, void*) {
  SsInfo& info = GameSsInfo;
  if (index == kSs) {
    const int32_t status = number(value, length);
    // An unknown status becomes -1, the same value as a missing element, so RankReadSsInfo rejects
    // both alike.
    info.server_status = status == 0 || status == 1 || status == 2 || status == 9 ? status : -1;
    return 0;
  }
  // Index 10, "gameurl4", gives group 9 / 6 = 1 and slot 9 % 6 = 3. The switch then rebuilds the
  // group's first index, 1 * 6 + 1 = 7, which is kGameUrl; the interval group falls to the
  // default.
  const int32_t group = (index - 1) / kSsSlots;
  SsSlot& slot = info.slots[(index - 1) % kSsSlots];
  switch (group * kSsSlots + 1) {
    case kMsg: return SimpleParser(value, length, kLang, kSsMessages, read_message, &slot);
    case kGameUrl: return SimpleParser(value, length, kGameApi, 3 * kRankOperations, read_game_url, &slot);
    case kBrowserUrl: return keep_text(&slot.browser_url, value, length);
    case kFileUrl: return keep_text(&slot.file_url, value, length);
    case kFileEnv: return read_file_env(slot, value, length);
    default: slot.interval = number(value, length); return 0;
  }
}

// The pointers keep their old values, so the slot must be cleared straight afterwards, as
// RankResetSsInfo does.
void free_texts(SsSlot& slot) {
  for (char* text : slot.messages) rkgMemFree(text);
  for (char* url : slot.urls) rkgMemFree(url);
  rkgMemFree(slot.browser_url);
  rkgMemFree(slot.file_url);
  rkgMemFree(slot.file_env);
}

}  // namespace

extern "C" {

void RankResetSsInfo(void) {
  // The texts go first because the memset wipes the slots' pointers to them.
  for (SsSlot& slot : GameSsInfo.slots) free_texts(slot);
  memset(&GameSsInfo, 0, sizeof GameSsInfo);
  for (SsSlot& slot : GameSsInfo.slots) {
    // With 1 as the preset, an operation on plain HTTP counts as encrypted unless the document
    // gives another value.
    for (int op = 0; op < kRankOperations; ++op) slot.request_encryption[op] = slot.response_encryption[op] = 1;
  }
}

int32_t RankReadSsInfo(const char* document, uint32_t length) {
  SsInfo& info = GameSsInfo;
  // Stands for "not seen yet" until read_top stores a status, which also stops a status from an
  // earlier read from counting.
  info.server_status = -1;
  const int32_t parsed = SimpleParser(document, length, kTop, kTopNames, read_top, nullptr);
  if (parsed != 0) {
    RankLog("SimpleParser() failed. 0x%x\n", static_cast<unsigned>(parsed));
    return parsed;
  }
  if (info.server_status == -1) {
    RankLog("<ss> tag not found\n");
    return kRankErrMalformed;
  }
  // An operation reached over HTTPS is never enciphered at this level.
  for (SsSlot& slot : info.slots) {
    for (int op = 0; op < kRankOperations; ++op) {
      // Done after the whole parse, so the order of URL and flag elements does not matter. An
      // operation with no URL also ends with both flags 0.
      if (slot.plain_http[op] == 0) slot.request_encryption[op] = slot.response_encryption[op] = 0;
    }
  }
  return 0;
}

}  // extern "C"
