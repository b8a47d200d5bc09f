// The training modes' input log: 450 input words recorded from one fighter and played back
// on a fighter, once or in a loop, or handed from one fighter to another.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kInputLogWords = 450 };
enum InputLogMode { kInputLogOff = 0, kInputLogRecording = 1, kInputLogPlayOnce = 2, kInputLogPlayLoop = 3 };

struct ChrInputLog {
  int32_t mode;
  uint32_t watched;  // the fighter recorded or played on
  int32_t position;
  int32_t count;
  uint32_t words[kInputLogWords];
};
static_assert(sizeof(ChrInputLog) == 1816);

extern ChrInputLog GameInputLog;

// Mode off, and with `all` the whole log cleared.
void ChrInputLogClear(int32_t all);
// The log keys of the fighter's pressed word: start or stop recording, start playback.
void ChrInputLogKeys(FighterObject* fighter);
// Stores the watched fighter's word while recording (the end of every control pass).
void ChrInputLogRecord(void);
// Plays the log on the fighter, or hands raw words between it and its partner.
void ChrInputLogPlay(FighterObject* fighter);

SDK_EXTERN_C_END
