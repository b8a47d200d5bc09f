/*
 * Holds the fixed answers for a console without a network, one row per call, which install_net
 * registers and answer_net_call returns in v0. The result column alone separates refusals from
 * successes: a non-zero value can also bring up the notice, while 0 stays silent. Module and NID
 * together form the key, so a new row needs a pair that no other row uses. The table's tests
 * repeat the names and results as literals and expect 92 rows, so a change here has to be made
 * there as well.
 */
#include "talvok/net/net_answers.h"

namespace talvok {

namespace {

// Used by 25 sceHttp rows and by sceParseHttpResponseHeader. Like the other refusal values here it
// has its top bit set, so guest code that tests for a negative 32-bit result sees a failure.
constexpr kelprun::u32 kHttpNotAvailable = 0x80431001;
// Shared by sceNet and sceNetInet, whose set-up calls both answer with it. On sceNetInit it comes
// without a notice, because answer_net_call leaves that call out and records its time instead.
constexpr kelprun::u32 kNetNotAvailable = 0x8041020B;
// Polling, sending and receiving answer with it as well as sceNetAdhocInit, so code that goes on
// after a failed start is refused there too.
constexpr kelprun::u32 kAdhocNotAvailable = 0x80410712;
// Refuses the six set-up and data calls of sceNetAdhocMatching; its stop, cancel, delete and term
// rows answer 0, so tidying up after a failed start goes through.
constexpr kelprun::u32 kMatchingNotAvailable = 0x80410813;
// Covers the state and peer list queries too. The table's answer writes nothing but v0, so a 0
// there would pass off unfilled buffers as a result.
constexpr kelprun::u32 kAdhocctlNotAvailable = 0x80410B08;
// Given for sceNetApctlInit and sceNetApctlAddHandler, while sceNetApctlDelHandler answers 0 even
// though adding the handler was refused.
constexpr kelprun::u32 kApctlNotAvailable = 0x80410A05;
// Has a single user, sceNetResolverInit; the module's other row is its tear-down.
constexpr kelprun::u32 kResolverNotAvailable = 0x80410408;
// Shared by sceNp and sceNpService, unlike sceNpAuth, which has a value of its own.
constexpr kelprun::u32 kNpNotAvailable = 0x80550002;
// Returned by the request and ticket calls as well as sceNpAuthInit; sceNpAuthAbortRequest answers
// 0, so giving up a refused request raises no second error.
constexpr kelprun::u32 kNpAuthNotAvailable = 0x80550302;
// Belongs to sceSslInit alone: the refused sceHttps calls sit in module sceHttp and use that
// module's value.
constexpr kelprun::u32 kSslNotAvailable = 0x80435001;

// Set-up and traffic calls fail, tear-down calls succeed. NIDs are the first four bytes
// of the SHA-1 of the name (little-endian), except those of the NP libraries.
constexpr NetCallEntry kTable[] = {
    {"sceHttp", 0x0282A3BD, "sceHttpGetContentLength", kHttpNotAvailable},
    {"sceHttp", 0x03D9526F, "sceHttpSetResolveRetry", kHttpNotAvailable},
    {"sceHttp", 0x0809C831, "sceHttpEnableRedirect", kHttpNotAvailable},
    {"sceHttp", 0x1F0FC3E3, "sceHttpSetRecvTimeOut", kHttpNotAvailable},
    {"sceHttp", 0x3EABA285, "sceHttpAddExtraHeader", kHttpNotAvailable},
    {"sceHttp", 0x47940436, "sceHttpSetResolveTimeOut", kHttpNotAvailable},
    {"sceHttp", 0x4CC7D78F, "sceHttpGetStatusCode", kHttpNotAvailable},
    {"sceHttp", 0x76D1363B, "sceHttpSaveSystemCookie", kHttpNotAvailable},
    {"sceHttp", 0x87797BDD, "sceHttpsLoadDefaultCert", kHttpNotAvailable},
    {"sceHttp", 0x8ACD1F73, "sceHttpSetConnectTimeOut", kHttpNotAvailable},
    {"sceHttp", 0x9988172D, "sceHttpSetSendTimeOut", kHttpNotAvailable},
    {"sceHttp", 0x9B1F1F36, "sceHttpCreateTemplate", kHttpNotAvailable},
    {"sceHttp", 0xAB1540D5, "sceHttpsGetSslError", kHttpNotAvailable},
    {"sceHttp", 0xAB1ABE07, "sceHttpInit", kHttpNotAvailable},
    {"sceHttp", 0xAE948FEE, "sceHttpDisableAuth", kHttpNotAvailable},
    {"sceHttp", 0xB3FAF831, "sceHttpsDisableOption", kHttpNotAvailable},
    {"sceHttp", 0xB509B09E, "sceHttpCreateRequestWithURL", kHttpNotAvailable},
    {"sceHttp", 0xBAC31BF1, "sceHttpsEnableOption", kHttpNotAvailable},
    {"sceHttp", 0xBB70706F, "sceHttpSendRequest", kHttpNotAvailable},
    {"sceHttp", 0xCDF8ECB9, "sceHttpCreateConnectionWithURL", kHttpNotAvailable},
    {"sceHttp", 0xD081EC8F, "sceHttpGetNetworkErrno", kHttpNotAvailable},
    {"sceHttp", 0xDB266CCF, "sceHttpGetAllHeader", kHttpNotAvailable},
    {"sceHttp", 0xE4D21302, "sceHttpsInit", kHttpNotAvailable},
    {"sceHttp", 0xEDEEB999, "sceHttpReadData", kHttpNotAvailable},
    {"sceHttp", 0xF1657B22, "sceHttpLoadSystemCookie", kHttpNotAvailable},
    {"sceHttp", 0x5152773B, "sceHttpDeleteConnection", 0},
    {"sceHttp", 0xA5512E01, "sceHttpDeleteRequest", 0},
    {"sceHttp", 0xC10B6BD9, "sceHttpAbortRequest", 0},
    {"sceHttp", 0xD1C8945E, "sceHttpEnd", 0},
    {"sceHttp", 0xF9D8EB63, "sceHttpsEnd", 0},
    {"sceHttp", 0xFCF8C055, "sceHttpDeleteTemplate", 0},
    {"sceNet", 0x0BF0A3AE, "sceNetGetLocalEtherAddr", kNetNotAvailable},
    {"sceNet", 0x39AF39A6, "sceNetInit", kNetNotAvailable},
    {"sceNet", 0x89360950, "sceNetEtherNtostr", kNetNotAvailable},
    {"sceNet", 0x281928A9, "sceNetTerm", 0},
    {"sceNetAdhoc", 0x4D2CE199, "sceNetAdhocGetSocketAlert", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x4DA4C788, "sceNetAdhocPtpSend", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x6F92741B, "sceNetAdhocPdpCreate", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x73BFD52D, "sceNetAdhocSetSocketAlert", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x7A662D6B, "sceNetAdhocPollSocket", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x877F6D66, "sceNetAdhocPtpOpen", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x8BEA2B3E, "sceNetAdhocPtpRecv", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x9DF81198, "sceNetAdhocPtpAccept", kAdhocNotAvailable},
    {"sceNetAdhoc", 0xABED3790, "sceNetAdhocPdpSend", kAdhocNotAvailable},
    {"sceNetAdhoc", 0xB9685118, "sceNetAdhocGetPtpStat", kAdhocNotAvailable},
    {"sceNetAdhoc", 0xDFE53E03, "sceNetAdhocPdpRecv", kAdhocNotAvailable},
    {"sceNetAdhoc", 0xE08BDAC1, "sceNetAdhocPtpListen", kAdhocNotAvailable},
    {"sceNetAdhoc", 0xE1D621D7, "sceNetAdhocInit", kAdhocNotAvailable},
    {"sceNetAdhoc", 0xFC6FC07B, "sceNetAdhocPtpConnect", kAdhocNotAvailable},
    {"sceNetAdhoc", 0x157E6225, "sceNetAdhocPtpClose", 0},
    {"sceNetAdhoc", 0x7F27BB5E, "sceNetAdhocPdpDelete", 0},
    {"sceNetAdhoc", 0xA62C6F57, "sceNetAdhocTerm", 0},
    {"sceNetAdhocMatching", 0x2A2A1E07, "sceNetAdhocMatchingInit", kMatchingNotAvailable},
    {"sceNetAdhocMatching", 0x5E3D4B79, "sceNetAdhocMatchingSelectTarget", kMatchingNotAvailable},
    {"sceNetAdhocMatching", 0x93EF3843, "sceNetAdhocMatchingStart", kMatchingNotAvailable},
    {"sceNetAdhocMatching", 0xB58E61B7, "sceNetAdhocMatchingSetHelloOpt", kMatchingNotAvailable},
    {"sceNetAdhocMatching", 0xCA5EDA6F, "sceNetAdhocMatchingCreate", kMatchingNotAvailable},
    {"sceNetAdhocMatching", 0xF79472D7, "sceNetAdhocMatchingSendData", kMatchingNotAvailable},
    {"sceNetAdhocMatching", 0x32B156B3, "sceNetAdhocMatchingStop", 0},
    {"sceNetAdhocMatching", 0x7945ECDA, "sceNetAdhocMatchingTerm", 0},
    {"sceNetAdhocMatching", 0x8F58BEDF, "sceNetAdhocMatchingCancelTargetWithOpt", 0},
    {"sceNetAdhocMatching", 0xF16EAF4F, "sceNetAdhocMatchingDelete", 0},
    {"sceNetAdhocctl", 0x0AD043ED, "sceNetAdhocctlConnect", kAdhocctlNotAvailable},
    {"sceNetAdhocctl", 0x20B317A0, "sceNetAdhocctlAddHandler", kAdhocctlNotAvailable},
    {"sceNetAdhocctl", 0x75ECD386, "sceNetAdhocctlGetState", kAdhocctlNotAvailable},
    {"sceNetAdhocctl", 0xE162CB14, "sceNetAdhocctlGetPeerList", kAdhocctlNotAvailable},
    {"sceNetAdhocctl", 0xE26F226E, "sceNetAdhocctlInit", kAdhocctlNotAvailable},
    {"sceNetAdhocctl", 0x34401D65, "sceNetAdhocctlDisconnect", 0},
    {"sceNetAdhocctl", 0x6402490B, "sceNetAdhocctlDelHandler", 0},
    {"sceNetAdhocctl", 0x9D689E13, "sceNetAdhocctlTerm", 0},
    {"sceNetApctl", 0x8ABADD51, "sceNetApctlAddHandler", kApctlNotAvailable},
    {"sceNetApctl", 0xE2F91F9B, "sceNetApctlInit", kApctlNotAvailable},
    {"sceNetApctl", 0x24FE91A1, "sceNetApctlDisconnect", 0},
    {"sceNetApctl", 0x5963991B, "sceNetApctlDelHandler", 0},
    {"sceNetApctl", 0xB3EDD0EC, "sceNetApctlTerm", 0},
    {"sceNetInet", 0x17943399, "sceNetInetInit", kNetNotAvailable},
    {"sceNetInet", 0xA9ED66B9, "sceNetInetTerm", 0},
    {"sceNetResolver", 0xF3370E61, "sceNetResolverInit", kResolverNotAvailable},
    {"sceNetResolver", 0x6138194A, "sceNetResolverTerm", 0},
    {"sceNp", 0x857B47D3, "sceNpInit", kNpNotAvailable},
    {"sceNp", 0x4B5C71C8, "sceNpGetOnlineId", kNpNotAvailable},
    {"sceNp", 0x37E1E274, "sceNpTerm", 0},
    {"sceNpAuth", 0xA1DE86F8, "sceNpAuthInit", kNpAuthNotAvailable},
    {"sceNpAuth", 0xCD86A656, "sceNpAuthCreateStartRequest", kNpAuthNotAvailable},
    {"sceNpAuth", 0x3F1C1F70, "sceNpAuthGetTicket", kNpAuthNotAvailable},
    {"sceNpAuth", 0xD99455DD, "sceNpAuthAbortRequest", 0},
    {"sceNpAuth", 0x4EC1F667, "sceNpAuthTerm", 0},
    {"sceNpService", 0x0F8F5821, "sceNpServiceInit", kNpNotAvailable},
    {"sceNpService", 0x00ACFAC3, "sceNpServiceTerm", 0},
    {"sceParseHttp", 0xAD7BFDEF, "sceParseHttpResponseHeader", kHttpNotAvailable},
    {"sceSsl", 0x957ECBE2, "sceSslInit", kSslNotAvailable},
    {"sceSsl", 0x191CDEFF, "sceSslEnd", 0},
};

}  // namespace

// The span takes its length from the array, so a new row needs no count changed here. The rows
// live as long as the program, which the handlers made by install_net rely on, as they keep
// references to them. Row order does not matter to a lookup by module and NID.
std::span<const NetCallEntry> net_call_table() { return kTable; }

}  // namespace talvok
