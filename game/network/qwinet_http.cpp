/*
 * Brings up the SSL, HTTP and HTTPS libraries and the one template from which requests are made,
 * and takes them down again. The start notes the furthest step it reached, and undo unwinds from
 * there; a normal end uses the same path from the last step. The state sits in GameQwHttp, shared
 * with the request code, so a start must have succeeded before any request is made.
 */
#include "network/qwinet_http.h"

#include "network/qwinet_http_layer.h"
#include "sdk/http.h"
#include "sdk/string.h"

QwHttpLayer GameQwHttp = {0, -1, 0, 0, {}};

namespace {

constexpr uint32_t kResolveTimeout = 3000000;
constexpr int32_t kResolveRetries = 10;
constexpr uint32_t kClientVerify = 2;
constexpr int32_t kNetworkError = static_cast<int32_t>(0x80431063);
constexpr int32_t kSslError = static_cast<int32_t>(0x80431075);
const char kDefaultAgent[] = "QWINET/1.0 (PSP (PlayStation Portable))";

// How far a start got, for undoing it in reverse order.
enum StartStep { kNothing, kSsl, kHttp, kHttps, kCookies, kTemplate };

// Each test falls through to the earlier steps. If loading the default certificates fails, reached
// is kHttps, so HTTPS, HTTP and SSL are ended and no template or cookies are touched.
void undo(StartStep reached) {
  if (reached >= kTemplate) sceHttpDeleteTemplate(GameQwHttp.template_id);
  GameQwHttp.template_id = -1;
  if (reached >= kCookies && GameQwHttp.cookies) sceHttpSaveSystemCookie();
  if (reached >= kHttps) sceHttpsEnd();
  if (reached >= kHttp) sceHttpEnd();
  if (reached >= kSsl) sceSslEnd();
}

int32_t set_up_template(int32_t id, const QwInetHttpParam* p) {
  int32_t r = sceHttpSetResolveTimeOut(id, kResolveTimeout);
  if (r >= 0) r = sceHttpSetResolveRetry(id, kResolveRetries);
  if (r >= 0) r = sceHttpSetConnectTimeOut(id, p->connect_timeout);
  if (r >= 0) r = sceHttpSetSendTimeOut(id, p->send_timeout);
  if (r >= 0) r = sceHttpSetRecvTimeOut(id, p->receive_timeout);
  if (r >= 0) r = sceHttpEnableRedirect(id);
  if (r >= 0) r = sceHttpDisableAuth(id);
  return r;
}

}  // namespace

// The detail is looked up through the request, so this must be called before the request is
// deleted. Other errors pass through unchanged.
int32_t QwHttpMapError(int32_t request, int32_t error) {
  if (error == kNetworkError) {
    int32_t detail = 0;
    const int32_t r = sceHttpGetNetworkErrno(request, &detail);
    return r < 0 ? r : detail;
  }
  if (error == kSslError) {
    int32_t detail = 0;
    uint32_t more = 0;
    const int32_t r = sceHttpsGetSslError(request, &detail, &more);
    return r < 0 ? r : detail;
  }
  return error;
}

extern "C" {

int32_t QwInetHttpSetDefaultParam(QwInetHttpParam* p) {
  if (p == nullptr) return kQwHttpNullParam;
  memset(p, 0, sizeof *p);
  p->ssl_pool_size = 0x28000;
  p->http_pool_size = 0x25800;
  p->connect_timeout = 15000000;
  p->send_timeout = 20000000;
  p->receive_timeout = 20000000;
  p->load_default_certificates = 1;
  p->system_cookies = 1;
  return 0;
}

// The certificate's validity dates stay checked: the layer never switches that check off.
int32_t QwInetHttpInit(const QwInetHttpParam* p) {
  if (p == nullptr) return kQwHttpNullParam;
  if (GameQwHttp.started) return kQwHttpStarted;
  GameQwHttp.cookies = 0;
  int32_t r = sceSslInit(p->ssl_pool_size);
  // Nothing is up yet, so there is nothing to undo.
  if (r < 0) return r;
  StartStep reached = kSsl;
  r = sceHttpInit(static_cast<uint32_t>(p->http_pool_size));
  if (r >= 0) {
    reached = kHttp;
    r = sceHttpsInit(p->root_count, reinterpret_cast<const void* const*>(p->roots), p->client_certificate,
                     p->client_key);
  }
  if (r >= 0) {
    reached = kHttps;
    if (p->client_certificate != nullptr) r = sceHttpsEnableOption(kClientVerify);
  }
  if (r >= 0 && p->load_default_certificates == 1) r = sceHttpsLoadDefaultCert(0, 0);
  if (r >= 0 && p->system_cookies == 1) {
    r = sceHttpLoadSystemCookie();
    if (r >= 0) GameQwHttp.cookies = 1;
  }
  if (r >= 0) {
    // This step counts as reached even when cookies were not asked for; undo looks at the cookies
    // flag before it saves them.
    reached = kCookies;
    r = sceHttpCreateTemplate(p->user_agent != nullptr ? p->user_agent : kDefaultAgent, 0, 1);
  }
  if (r >= 0) {
    // The id is stored before the template is set up, so that undo can delete it when a setting
    // fails.
    GameQwHttp.template_id = r;
    reached = kTemplate;
    r = set_up_template(r, p);
  }
  if (r < 0) {
    undo(reached);
    GameQwHttp.cookies = 0;
    return r;
  }
  // A zero thread marks a slot as free. The sequence counter is left alone, so a handle from
  // before a restart does not match a new request until the 16-bit counter comes round again.
  memset(GameQwHttp.slots, 0, sizeof GameQwHttp.slots);
  GameQwHttp.started = 1;
  return 0;
}

int32_t QwInetHttpTerm(void) {
  if (!GameQwHttp.started) return kQwHttpNotStarted;
  undo(kTemplate);
  GameQwHttp.cookies = 0;
  GameQwHttp.started = 0;
  return 0;
}

}  // extern "C"
