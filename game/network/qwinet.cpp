/*
 * Drives one connection run as a status machine kept in a single static record, so one run exists
 * at a time. QwInetStart only copies the parameters; each QwInetUpdate then handles the current
 * status, where an open_ function fills a dialog's block and starts it, and a step_ function polls
 * it until it has closed and picks the next status from its result. finish ends a run with a
 * result, while fail leads through the error dialog first. Once the status is finished the caller
 * must call QwInetTerm before another start is accepted.
 */
#include "network/qwinet.h"

#include "network/qwinet_http.h"
#include "network/save_messages.h"
#include "sdk/np.h"
#include "sdk/string.h"
#include "sdk/thread.h"
#include "sdk/utility.h"

namespace {

constexpr int32_t kDialogNone = 0, kDialogVisible = 2, kDialogFinished = 3;
constexpr int32_t kParamLanguage = 8, kParamButtonSwap = 9;
constexpr int32_t kNpPool = 16384;
constexpr int32_t kAuthStackExtra = 14336, kServiceStack = 15360;
constexpr int32_t kUserCancelled = 1, kUserBack = 2;
constexpr int32_t kBrowserPartition = 2, kBrowserPoolSlack = 256;

// The connection dialog's block.
struct NetconfBlock {
  QwDialogHeader header;
  int32_t action;       // +48
  void* adhoc_param;    // +52
  int32_t hotspot;      // +56
  int32_t hotspot_connected;  // +60, written by the platform
  int32_t wifisp;       // +64
};
// The platform reads and writes this block by offset, so its size is pinned: the 48-byte header
// and five 4-byte fields make 68. A field added or moved would shift what the dialog sees.
static_assert(sizeof(NetconfBlock) == 68);

// The words_ arrays keep the named fields at their offsets; open_browser leaves them zero.
struct BrowserBlock {
  QwDialogHeader header;
  void* memory;         // +48
  int32_t memory_size;  // +52
  int32_t words_56[3];
  int32_t tabs;         // +68
  int32_t interface_mode;  // +72
  int32_t options;         // +76
  int32_t words_80[4];
  int32_t cookie_mode;     // +96
  int32_t words_100[5];
  int32_t disconnect_mode;  // +120
  int32_t words_124[10];
  int32_t word_164;
};
static_assert(sizeof(BrowserBlock) == 168);

struct SigninBlock {
  QwDialogHeader header;
  int32_t words_48[2];
  int32_t word_a;  // +56
  int32_t word_b;  // +60
};
static_assert(sizeof(SigninBlock) == 64);

// The blocks live here and not on the stack because a dialog goes on using its block for many
// frames after its InitStart call has returned. browser_pool stays -1 unless open_browser made a
// pool of its own.
struct Machine {
  int32_t status = QWINET_STATUS_NONE;
  QwInetParam param{};
  int32_t error = 0;
  NetconfBlock netconf{};
  BrowserBlock browser{};
  SigninBlock signin{};
  MsgDialogRequest message{};
  int32_t browser_pool = -1;
  void* browser_memory = nullptr;
};
Machine machine;

// A platform dialog's three calls.
struct DialogCalls {
  int (*get_status)(void);
  int (*update)(int);
  int (*shutdown_start)(void);
};
constexpr DialogCalls kNetconf = {sceUtilityNetconfGetStatus, sceUtilityNetconfUpdate, sceUtilityNetconfShutdownStart};
constexpr DialogCalls kBrowser = {sceUtilityHtmlViewerGetStatus, sceUtilityHtmlViewerUpdate,
                                  sceUtilityHtmlViewerShutdownStart};
constexpr DialogCalls kSignin = {sceUtilityNpSigninGetStatus, sceUtilityNpSigninUpdate,
                                 sceUtilityNpSigninShutdownStart};
constexpr DialogCalls kMessage = {sceUtilityMsgDialogGetStatus, sceUtilityMsgDialogUpdate,
                                  sceUtilityMsgDialogShutdownStart};

// Steps an open dialog; true once it has closed.
bool dialog_closed(const DialogCalls& calls, int32_t steps) {
  // The status is read once, so the call that finds the dialog finished asks for its shutdown and
  // still returns false; true comes from a later call that finds no dialog. Callers therefore read
  // the block's result after the platform has let go of it.
  const int32_t status = calls.get_status();
  if (status == kDialogVisible) calls.update(steps);
  if (status == kDialogFinished) calls.shutdown_start();
  return status == kDialogNone;
}

void put_result(int32_t value) {
  if (machine.param.result != nullptr) *machine.param.result = value;
}

void finish(int32_t result) {
  put_result(result);
  machine.status = QWINET_STATUS_FINISHED;
}

// Only records the error. The next update tries to open the dialog for it, and finish writes the
// result word after that.
void fail(int32_t error) {
  machine.error = error;
  machine.status = QWINET_STATUS_ERRORDIALOGINIT;
}

void put_header(QwDialogHeader* header, uint32_t size) {
  *header = machine.param.header;
  // The caller's header carries the size of a bare header, 48; each dialog needs the size of its
  // whole block, such as 68 for the connection dialog.
  header->size = size;
}

int32_t start_sign_in_libraries(void) {
  const QwInetParam& p = machine.param;
  int32_t r = sceNpInit();
  // Each call runs only while r is not negative, so r keeps the first failure. With the default
  // parameters the stack passed here is 16384 + 14336 = 30720 bytes.
  if (r >= 0) r = sceNpAuthInit(kNpPool, p.auth_stack_base + kAuthStackExtra, p.auth_priority);
  if (r >= 0) r = sceNpServiceInit(kNpPool, kServiceStack, p.service_priority);
  if (r < 0) {
    sceNpServiceTerm();
    sceNpAuthTerm();
    sceNpTerm();
  }
  return r;
}

void open_connection_dialog(void) {
  const QwInetParam& p = machine.param;
  int32_t r = QwInetNetInit(&p);
  if (r >= 0) r = QwInetHttpInit(&p.http);
  if (r >= 0 && p.sign_in == 1) r = start_sign_in_libraries();
  if (r >= 0) {
    NetconfBlock& b = machine.netconf;
    memset(&b, 0, sizeof b);
    put_header(&b.header, sizeof b);
    b.action = 3;
    // Hotspots are offered only when the browser may be opened, since step_connecting opens it to
    // let the user log in at one.
    b.hotspot = p.browser == 1 ? 1 : 0;
    b.wifisp = 3;
    r = sceUtilityNetconfInitStart(&b);
  }
  if (r < 0) {
    fail(r);
    return;
  }
  machine.status = QWINET_STATUS_CONNECTING;
}

void release_browser_memory(void) {
  // A pool of -1 means the caller supplied the memory, or it was already given back, so there is
  // nothing to release.
  if (machine.browser_pool < 0) return;
  sceKernelFreeVpl(machine.browser_pool, machine.browser_memory);
  sceKernelDeleteVpl(machine.browser_pool);
  machine.browser_pool = -1;
  machine.browser_memory = nullptr;
}

void open_browser(void) {
  const QwInetParam& p = machine.param;
  BrowserBlock& b = machine.browser;
  memset(&b, 0, sizeof b);
  put_header(&b.header, sizeof b);
  b.memory_size = p.browser_memory_size;
  b.tabs = 2;
  b.interface_mode = 1;
  b.options = 3;
  b.cookie_mode = 3;
  b.disconnect_mode = 1;
  b.word_164 = 3;
  b.memory = p.browser_memory;
  if (b.memory == nullptr) {
    // The pool is 256 bytes larger than the block taken from it, because the pool keeps its own
    // bookkeeping inside. With the default size that is 8388608 + 256 = 8388864 bytes.
    const int32_t pool = sceKernelCreateVpl("QwInetBrowserVpl", kBrowserPartition, 0,
                                            static_cast<SceSize>(p.browser_memory_size + kBrowserPoolSlack), nullptr);
    if (pool < 0) {
      fail(pool);
      return;
    }
    void* memory = nullptr;
    const int32_t r = sceKernelAllocateVpl(pool, static_cast<SceSize>(p.browser_memory_size), &memory, nullptr);
    if (r < 0) {
      // The pool is not yet recorded in the machine, so release_browser_memory would not find it
      // and it is deleted directly.
      sceKernelDeleteVpl(pool);
      fail(r);
      return;
    }
    machine.browser_pool = pool;
    machine.browser_memory = memory;
    b.memory = memory;
  }
  const int32_t r = sceUtilityHtmlViewerInitStart(&b);
  if (r < 0) {
    release_browser_memory();
    fail(r);
    return;
  }
  machine.status = QWINET_STATUS_BROWSER;
}

void open_sign_in(void) {
  SigninBlock& b = machine.signin;
  memset(&b, 0, sizeof b);
  put_header(&b.header, sizeof b);
  b.word_a = machine.param.sign_in_word_a;
  b.word_b = machine.param.sign_in_word_b;
  const int32_t r = sceUtilityNpSigninInitStart(&b);
  if (r < 0) {
    fail(r);
    return;
  }
  machine.status = QWINET_STATUS_NPSIGNIN;
}

// After the access point is reached: the sign-in when asked for, else on line.
void sign_in_or_connected(void) {
  if (machine.param.sign_in == 1) {
    open_sign_in();
  } else {
    machine.status = QWINET_STATUS_CONNECTED;
  }
}

void step_connecting(int32_t steps) {
  if (!dialog_closed(kNetconf, steps)) return;
  const int32_t result = machine.netconf.header.result;
  // The user backing out is an ordinary ending: the code 1 or 2 becomes the result and no error
  // dialog appears.
  if (result == kUserCancelled || result == kUserBack) {
    finish(result);
  } else if (result != 0) {
    put_result(result);
    fail(result);
  } else if (machine.param.browser == 1 && machine.netconf.hotspot_connected == 1) {
    open_browser();
  } else {
    sign_in_or_connected();
  }
}

void step_browser(int32_t steps) {
  if (!dialog_closed(kBrowser, steps)) return;
  // The browser works in this memory until it has closed, so it must not be released any earlier.
  release_browser_memory();
  const int32_t result = machine.browser.header.result;
  if (result == 0) {
    // A browser closed without error does not prove that the access point still holds, so the
    // address is checked before going on.
    if (QwInetIsConnected() == 0) {
      finish(kQwInetNoAddress);
    } else {
      sign_in_or_connected();
    }
  } else if (result == kUserBack) {
    finish(kUserBack);
  } else {
    fail(result);
  }
}

void step_sign_in(int32_t steps) {
  if (!dialog_closed(kSignin, steps)) return;
  const int32_t result = machine.signin.header.result;
  if (result != 0) {
    // A sign-in that did not succeed ends the run with its code as the result, without the error
    // dialog.
    finish(result);
  } else if (QwInetIsConnected() == 0) {
    finish(kQwInetNoAddress);
  } else {
    machine.status = QWINET_STATUS_CONNECTED;
  }
}

void open_error_dialog(void) {
  // With the dialog switched off, or when it cannot be opened below, the run still finishes with
  // the recorded error, so the caller gets the same result either way.
  if (machine.param.error_dialog == 0) {
    finish(machine.error);
    return;
  }
  MsgDialogRequest& m = machine.message;
  memset(&m, 0, sizeof m);
  put_header(reinterpret_cast<QwDialogHeader*>(&m), sizeof m);
  m.mode = 0;
  m.error_value = static_cast<uint32_t>(machine.error);
  m.options = 0;
  if (sceUtilityMsgDialogInitStart(&m) < 0) {
    finish(machine.error);
    return;
  }
  machine.status = QWINET_STATUS_ERRORDIALOG;
}

}  // namespace

extern "C" {

int32_t QwInetSetDefaultParam(QwInetParam* p) {
  if (p == nullptr) return kQwInetNullParam;
  // Whatever is not set below stays zero. A null browser_memory, for example, makes open_browser
  // create its own pool.
  memset(p, 0, sizeof *p);
  p->header.size = sizeof(QwDialogHeader);
  sceUtilityGetSystemParamInt(kParamLanguage, &p->header.language);
  sceUtilityGetSystemParamInt(kParamButtonSwap, &p->header.button_swap);
  // On this platform a lower number runs first, so sound at 16 goes ahead of graphics, fonts and
  // access.
  p->header.graphics_priority = 17;
  p->header.access_priority = 19;
  p->header.font_priority = 18;
  p->header.sound_priority = 16;
  p->net_pool_size = 0x20000;
  p->callout_priority = 40;
  p->interrupt_priority = 40;
  p->apctl_priority = 48;
  p->apctl_stack_size = 0x5400;
  QwInetHttpSetDefaultParam(&p->http);
  p->browser = 1;
  p->browser_memory_size = 0x800000;
  p->error_dialog = 1;
  p->sign_in = 1;
  p->sign_in_word_a = 0x1DD76000;
  p->sign_in_word_b = 20;
  p->auth_priority = 40;
  p->auth_stack_base = 0x4000;
  p->service_priority = 40;
  return 0;
}

int32_t QwInetStart(const QwInetParam* p) {
  if (p == nullptr) return kQwInetNullParam;
  if (machine.status != QWINET_STATUS_NONE) return kQwInetWrongStatus;
  // The structure may go away after this call, but what its pointers name, such as the result word
  // and any browser memory, must last for the whole run.
  machine.param = *p;
  // The result reads 0 from here on. A requested disconnection ends the run without writing it
  // again, so 0 stands for a normal ending.
  put_result(0);
  machine.status = QWINET_STATUS_INITIALIZE;
  return 0;
}

void QwInetUpdate(int32_t steps) {
  switch (machine.status) {
    case QWINET_STATUS_INITIALIZE:
      open_connection_dialog();
      break;
    case QWINET_STATUS_CONNECTING:
      step_connecting(steps);
      break;
    case QWINET_STATUS_BROWSER:
      step_browser(steps);
      break;
    case QWINET_STATUS_NPSIGNIN:
      step_sign_in(steps);
      break;
    case QWINET_STATUS_CONNECTED:
      // The handler in the network layer runs on another thread, so a lost address is noticed here
      // by polling, and the error it stored is taken once.
      if (QwInetIsConnected() == 0) fail(QwInetTakeApctlError());
      break;
    case QWINET_STATUS_ERRORDIALOGINIT:
      open_error_dialog();
      break;
    case QWINET_STATUS_ERRORDIALOG:
      if (dialog_closed(kMessage, steps)) finish(machine.error);
      break;
    case QWINET_STATUS_DISCONNECTING:
      if (QwInetIsDisconnected() != 0) machine.status = QWINET_STATUS_FINISHED;
      break;
    default:
      break;
  }
}

int32_t QwInetGetStatus(void) { return machine.status; }

int32_t QwInetDisconnect(void) {
  if (machine.status != QWINET_STATUS_CONNECTED) return kQwInetWrongStatus;
  const int32_t r = QwInetApctlDisconnect();
  // The run is not over yet: updates must go on until the handler has reported the disconnection.
  machine.status = QWINET_STATUS_DISCONNECTING;
  return r;
}

int32_t QwInetTerm(void) {
  if (machine.status != QWINET_STATUS_FINISHED) return kQwInetWrongStatus;
  // The libraries end in the reverse of the order in which open_connection_dialog started them.
  if (machine.param.sign_in == 1) {
    sceNpServiceTerm();
    sceNpAuthTerm();
    sceNpTerm();
  }
  QwInetHttpTerm();
  QwInetNetTerm();
  machine.status = QWINET_STATUS_NONE;
  return 0;
}

}  // extern "C"
