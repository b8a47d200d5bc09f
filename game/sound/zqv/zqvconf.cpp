// The configuration commands: a command's name is found by binary search in the sorted name
// table, its arguments are read token by token (a missing or empty token takes the row's
// default) and handed to the layer that owns the setting.
#include <stdarg.h>

#include "sdk/format.h"
#include "sdk/string.h"
#include "sound/zqv/zqvconf.h"
#include "sound/zqv/zqvpsp.h"
#include "sound/zqv/zqvres.h"
#include "sound/zqv/zqvsnd.h"
#include "sound/zqv/zqvvo.h"

namespace {

constexpr char kSource[] = "zqvconf.cpp";
constexpr int kCommandBytes = 1024;
constexpr int kNameBytes = 256;
constexpr int kArgBytes = 32;

// The values skip 11 and serve only to pick a case in run.
enum Code {
  kDebugFlag, kOutputMode, kOutputParam, kOutputMasterBus, kOutputSpeakerLayout, kSpeakerLayout,
  kStrpcmBufSmpl, kMasterVolume, kSystemRegister, kCategoVolume, kCategoSoundRange,
  kCategoVoiceRange = 12, kStopAll, kStopRes, kStopName, kStopCatego, kBusClear, kPspEffType,
  kPspEffDepth, kPspEffDelay, kPspEffFeedback
};

struct Command {
  const char* name;
  int32_t code;
};

// Rows need no order here, as zqvConfTableInit sorts its copy. A new command needs a code, a row
// and a case in run; without the case it is accepted but does nothing.
constexpr Command kCommands[] = {
    {"debug-flag", kDebugFlag}, {"output-mode", kOutputMode}, {"output-param", kOutputParam},
    {"output-master-bus", kOutputMasterBus}, {"output-speaker-layout", kOutputSpeakerLayout},
    {"speaker-layout", kSpeakerLayout}, {"strpcm-buf-smpl", kStrpcmBufSmpl}, {"master-volume", kMasterVolume},
    {"system-register", kSystemRegister}, {"catego-volume", kCategoVolume},
    {"catego-sound-range", kCategoSoundRange}, {"catego-voice-range", kCategoVoiceRange},
    {"stop-all", kStopAll}, {"stop-res", kStopRes}, {"stop-name", kStopName}, {"stop-catego", kStopCatego},
    {"bus-clear", kBusClear}, {"psp-eff-type", kPspEffType}, {"psp-eff-depth", kPspEffDepth},
    {"psp-eff-delay", kPspEffDelay}, {"psp-eff-feedback", kPspEffFeedback},
};
constexpr int kCommandCount = sizeof kCommands / sizeof kCommands[0];

// In this list and the next two, a name's position is the number it stands for, and the null entry
// ends the search.
const char* const kCategoryNames[] = {"GLOBAL", "SE-SYS", "SE-GAME", "BGM", "JINGLE", nullptr};
const char* const kOutputNames[] = {"MONO", "STEREO", nullptr};
const char* const kEffectNames[] = {"NONE", "ROOM", "STUDIOA", "STUDIOB", "STUDIOC", "HALL",
                                    "SPACE", "ECHO", "DELAY", "PIPE", nullptr};
const char* const kFlagNames[] = {"ALL", "ERR", "WARN", "INFO", nullptr};
// Parallel to kFlagNames, so both must change together. ALL is the other three OR-ed: 1 | 2 | 4 =
// 7.
constexpr int kFlagValues[] = {7, 1, 2, 4};

// Null until zqvConfTableInit has run; find then matches nothing.
Command* table;

// The arguments after a command's name, read one token at a time.
struct Arguments {
  const char* rest;  // null once the command has ended

  // The next token, empty when none is left.
  void next(char* out, int size) {
    // Cleared first, so that reading past the end of the command gives an empty token and thus the
    // caller's fallback.
    out[0] = 0;
    if (rest != nullptr) rest = zqvConfToken(rest, ",", " \t", out, size);
  }
  int number(int fallback) {
    char token[kArgBytes];
    next(token, sizeof token);
    return token[0] != 0 ? zqvDecimal(token) : fallback;
  }
  // A number, or a name's position in the list (the fallback for a name not in it).
  int named(const char* const* names, int fallback) {
    char token[kArgBytes];
    next(token, sizeof token);
    if (token[0] == 0) return fallback;
    // A token made up only of digits, signs and dots is a number; anything else must match a name
    // exactly, including case. For the effects, both "3" and "STUDIOB" give 3.
    bool numeric = true;
    for (const char* c = token; *c != 0; ++c) numeric = numeric && ((*c >= '0' && *c <= '9') || *c == '+' || *c == '-' || *c == '.');
    if (numeric) return zqvDecimal(token);
    for (int n = 0; names[n] != nullptr; ++n)
      if (strcmp(names[n], token) == 0) return n;
    return fallback;
  }
  int category() { return named(kCategoryNames, 0); }
};

// The debug-flag tokens OR-ed: a number, or a flag name (any other name gives the first, 7).
int flags(Arguments* args) {
  int value = 0;
  // Reads to the end of the command and skips empty tokens: "ERR,,INFO" gives 1 | 4 = 5, and no
  // tokens at all give 0.
  while (args->rest != nullptr) {
    char token[kArgBytes];
    args->next(token, sizeof token);
    if (token[0] == 0) continue;
    if ((token[0] >= '0' && token[0] <= '9') || token[0] == '+' || token[0] == '-') {
      value |= zqvDecimal(token);
      continue;
    }
    int found = kFlagValues[0];
    for (int n = 0; kFlagNames[n] != nullptr; ++n)
      if (strcmp(kFlagNames[n], token) == 0) found = kFlagValues[n];
    value |= found;
  }
  return value;
}

void run(int code, Arguments* args) {
  switch (code) {
    case kDebugFlag: zqvSetDebugFlag(static_cast<uint32_t>(flags(args))); break;
    case kOutputMode: zqvSetOutputMode(args->named(kOutputNames, 1)); break;
    case kMasterVolume: {
      // Read in a statement of its own because each read advances the same position and C++ does
      // not fix the order in which call arguments are evaluated. The left level is also the
      // fallback for the right: "master-volume,100" sets both to 100.
      const int left = args->number(128);
      zqvSndSetMasterLevel(left, args->number(left));
      break;
    }
    case kSystemRegister: {
      const int reg = args->number(128);
      zqvSndSetGlobalReg(reg, args->number(128));
      break;
    }
    case kCategoVolume: {
      // A missing or unknown category name falls back to 0, the GLOBAL entry.
      const int category = args->category();
      const int left = args->number(128);
      zqvSndSetCategoryLevel(category, left, args->number(left));
      break;
    }
    case kCategoSoundRange: {
      const int category = args->category();
      const int first = args->number(0);
      zqvSndSetCategoryRange(category, first, args->number(0));
      break;
    }
    case kCategoVoiceRange: {
      const int category = args->category();
      const int kind = args->number(0);
      const int first = args->number(0);
      zqvVoSetCategoryRange(category, kind, first, args->number(0));
      break;
    }
    case kStopAll: {
      const int ms = args->number(0);
      // The command gives milliseconds and the fade call takes seconds, so 1500 becomes 1.5. Zero,
      // a negative or a missing time uses the plain stop call.
      if (ms > 0) zqvSndStopAllFade(static_cast<float>(ms / 1000.0));
      else zqvSndStopAll(0);
      break;
    }
    // Both commands take a name and a fade time; stop-res goes on to turn the name into a resource
    // id.
    case kStopRes:
    case kStopName: {
      char name[kNameBytes];
      args->next(name, sizeof name);
      const int ms = args->number(0);
      const float seconds = static_cast<float>(ms / 1000.0);
      if (code == kStopName) {
        if (ms > 0) zqvSndStopNameFade(name, seconds);
        else zqvSndStopName(name, 0);
        break;
      }
      const int resource = zqvResFindName(name);
      if (ms > 0) zqvSndStopResFade(resource, seconds);
      else zqvSndStopRes(resource, 0);
      break;
    }
    case kStopCatego: {
      const int category = args->category();
      const int ms = args->number(0);
      if (ms > 0) zqvSndStopCategoryFade(category, static_cast<float>(ms / 1000.0));
      else zqvSndStopCategory(category, 0);
      break;
    }
    case kPspEffType: zqvPspSetEffectType(0, args->named(kEffectNames, 0)); break;
    case kPspEffDepth: {
      const int left = args->number(0);
      zqvPspSetEffectDepth(0, left, args->number(left));
      break;
    }
    case kPspEffDelay: zqvPspSetEffectParam(0, 0, args->number(0)); break;
    case kPspEffFeedback: zqvPspSetEffectParam(0, 1, args->number(0)); break;
    default: break;  // accepted, no effect
  }
}

// Binary search, which depends on the table being sorted by the same strcmp order. With 21 rows it
// starts at row 10 and needs at most five comparisons.
const Command* find(const char* name) {
  int low = 0, high = kCommandCount - 1;
  while (table != nullptr && low <= high) {
    const int mid = (low + high) / 2;
    const int order = strcmp(name, table[mid].name);
    if (order == 0) return &table[mid];
    if (order < 0) high = mid - 1;
    else low = mid + 1;
  }
  return nullptr;
}

}  // namespace

extern "C" {

int zqvConfTableInit(void) {
  table = static_cast<Command*>(zqvMemAllocArray(kCommandCount, sizeof(Command), 0));
  if (table == nullptr) return 0;
  for (int n = 0; n < kCommandCount; ++n) {
    Command c = kCommands[n];
    int at = n;
    // Insertion sort: larger names move up one place until the new one fits. The fourth row,
    // output-master-bus, passes output-param and output-mode and lands at position 1, after
    // debug-flag.
    for (; at > 0 && strcmp(table[at - 1].name, c.name) > 0; --at) table[at] = table[at - 1];
    table[at] = c;
  }
  return 1;
}

// Clearing the pointer makes later commands come out as unknown instead of searching freed memory.
void zqvConfTableTerm(void) {
  zqvMemFree(table);
  table = nullptr;
}

int zqvConfCommand(const char* text) {
  if (text == nullptr) return 1;
  char command[kCommandBytes];
  // Copying out the first command keeps argument reads from running into the next:
  // "stop-all,500;master-volume,64" runs just stop-all.
  zqvConfToken(text, ";\n", "", command, sizeof command);
  char name[kNameBytes];
  // args points into the command array, so that array has to outlive it.
  Arguments args = {zqvConfToken(command, ",", " \t", name, sizeof name)};
  if (name[0] == 0) return 1;
  const Command* c = find(name);
  if (c == nullptr) {
    ZQV_ERROR(kSource, "unknown config command (%s)\n", name);
    return 0;
  }
  run(c->code, &args);
  return 1;
}

int zqvConfRunResource(int resource, int entry) {
  const char* text = zqvResFindConf(resource, entry);
  if (text == nullptr) {
    ZQV_ERROR(kSource, "unknown config request (%d,%d)\n", resource, entry);
    return 0;
  }
  // An unknown command is reported by zqvConfCommand but does not stop the later lines or change
  // the result of 1. On each line only the part before a ";" runs.
  for (const char* p = text; p != nullptr && *p != 0;) {
    char line[kCommandBytes];
    p = zqvConfToken(p, "\n", " \t\r", line, sizeof line);
    if (line[0] != 0) zqvConfCommand(line);
  }
  return 1;
}

int zqvConfRunName(int resource, const char* name) {
  // id starts as the given resource and is replaced only by the search over all resources, which
  // reports where the name was found.
  int id = resource, kind = -1, index = 0, entry = 0;
  const int found = resource < 0 ? zqvResNameToReqAll(name, &id, &kind, &index, &entry)
                                 : zqvResNameToReq(resource, name, &kind, &index, &entry);
  // A name that exists but belongs to another kind of request is refused as well.
  if (found == 0 || kind != kZqvReqConf) {
    ZQV_ERROR(kSource, "unknown config name (%s)\n", name != nullptr ? name : "");
    return 0;
  }
  return zqvConfRunResource(id, index);
}

int zqvConfRunNameFormat(int resource, const char* format, ...) {
  char name[kNameBytes];
  va_list args;
  va_start(args, format);
  // A longer result is cut to 255 characters and a terminator, and the cut name is then looked up.
  vsnprintf(name, sizeof name, format, args);
  va_end(args);
  return zqvConfRunName(resource, name);
}

void zqvConfEcho(const char* text) { ZQV_INFO(" %s", text); }

}  // extern "C"
