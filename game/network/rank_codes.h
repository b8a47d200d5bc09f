// The ranking layers' own failure codes (the platform's pass through unchanged).
#pragma once

enum {
  kRankErrAlloc = -101,
  kRankErrNotStarted = -102,
  kRankErrTransport = -103,
  kRankErrMalformed = -104,
  kRankErrNoUrl = -105,
  kRankErrNotOwn = -106,
  kRankErrClockBack = -107,
  kRankErrInfoCount = -108,
  kRankErrBoardCount = -109,
  kRankErrScoreCount = -110,
  kRankErrDigest = -111,
};
