/*
 * Drives the connection manager for one ranking session by means of a few flags. RankNetBegin
 * resets them, RankNetUpdate advances the manager, and RankNetPoll reacts to its status by
 * starting the connection or, after a stop request, taking it down. RankNetEnd closes the session
 * and marks it so that later polls do not connect again. The ranking client is always ended before
 * the connection it uses.
 */
#include "network/rank_net.h"

#include "core/base/debug_console.h"
#include "network/qwinet.h"
#include "network/rank_lifecycle.h"
#include "network/rank_settings.h"

RankNetSession GameRankNet;

namespace {

// Indexed by the status value, so the order must follow QwInetStatus from 0 to 10.
const char* const kStatusNames[] = {
    "QWINET_STATUS_NONE",          "QWINET_STATUS_INITIALIZE",      "QWINET_STATUS_CONNECTING",
    "QWINET_STATUS_BROWSER",       "QWINET_STATUS_NPSIGNIN",        "QWINET_STATUS_CONNECTED",
    "QWINET_STATUS_ERRORDIALOGINIT", "QWINET_STATUS_ERRORDIALOG",   "QWINET_STATUS_DISCONNECTING",
    "QWINET_STATUS_FINISHED",      "QWINET_STATUS_SHUTDOWN",
};

const char kUserAgent[] = "PSPApplication QwInethttp/1.63 (J-ZK4418-QXRV52804_00-CMNRKTALVOKQRN70/0000000001)";

// Kept at file scope because the parameters carry only pointers to the list, and the list a
// pointer to this record.
QwInetCertificate root_certificate;
const QwInetCertificate* root_list[1] = {&root_certificate};

uint32_t text_length(const char* text) {
  uint32_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// The defaults with the game's settings: no dialog language or button swap of its own, a
// smaller pool, no browser step, the session's result word, the ranking server's root
// certificate (when the installation names one) and the game's user agent.
void start_connection(void) {
  QwInetParam p;
  // The defaults come first, since every later line overrides one of them.
  QwInetSetDefaultParam(&p);
  p.header.language = 0;
  p.header.button_swap = 0;
  p.net_pool_size = 0x18000;
  p.browser = 0;
  p.browser_memory_size = 0;
  p.browser_memory = nullptr;
  p.result = &GameRankNet.result;
  const char* certificate = GameRankSettings.root_certificate;
  if (certificate != nullptr) {
    // The size counts the closing zero: a text of 1000 characters is given as 1001 bytes.
    root_certificate = {certificate, text_length(certificate) + 1};
    p.http.root_count = 1;
    p.http.roots = root_list;
  }
  p.http.user_agent = kUserAgent;
  QwInetStart(&p);
}

}  // namespace

extern "C" {

void RankNetBegin(void) {
  // Assigning the flags also drops the stop, started and connected marks of an earlier session.
  GameRankNet.result = 0;
  GameRankNet.flags = kRankNetForward;
}

void RankNetUpdate(int32_t steps) {
  if ((GameRankNet.flags & kRankNetForward) != 0) QwInetUpdate(steps);
}

int32_t RankNetPoll(void) {
  RankNetSession& s = GameRankNet;
  const int32_t status = QwInetGetStatus();
  // The range is checked before the name table is indexed; a status outside it prints "?".
  const bool named = status >= QWINET_STATUS_NONE && status <= QWINET_STATUS_SHUTDOWN;
  DbgPrintf("Status: %s\n", named ? kStatusNames[status] : "?");
  if (status == QWINET_STATUS_CONNECTED) {
    s.flags |= kRankNetConnected;
    // RankNetRequestStop only sets a flag, so the stop takes effect at the next poll that finds
    // the machine connected.
    if ((s.flags & kRankNetStop) != 0) {
      RankTerm();
      QwInetDisconnect();
    }
  } else if (status == QWINET_STATUS_NONE) {
    // Status NONE has two meanings. Before RankNetEnd has set kRankNetStarted it means there is no
    // connection yet, so one is started; afterwards it means the machine has come to rest, and the
    // per-frame step is switched off.
    if ((s.flags & kRankNetStarted) == 0) {
      start_connection();
    } else {
      s.flags &= ~static_cast<uint32_t>(kRankNetForward);
    }
  }
  return status;
}

int32_t RankNetGetStatus(void) { return QwInetGetStatus(); }

void RankNetRequestStop(void) { GameRankNet.flags |= kRankNetStop; }

int32_t RankNetEnd(void) {
  RankNetSession& s = GameRankNet;
  const uint32_t both = kRankNetConnected | kRankNetStop;
  // Connected and stop together (8 + 2 = 10) are the state in which RankNetPoll does the teardown,
  // so it is not repeated here. With flags 9, forward and connected, the test fails, the teardown
  // runs here and the flags become 5.
  if ((s.flags & both) != both) {
    s.flags &= ~static_cast<uint32_t>(kRankNetConnected);
    s.flags |= kRankNetStarted;
    RankTerm();
    QwInetDisconnect();
  } else {
    s.flags |= kRankNetStarted;
  }
  QwInetTerm();
  return 1;
}

}  // extern "C"
