#include "network/rank_settings.h"

// Empty: this build names no ranking server.
RankSettings GameRankSettings;
