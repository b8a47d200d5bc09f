/*
 * Holds the list of module names the host serves by HLE and matches a name against it. In a load,
 * load_module_file asks module_is_served with the name read from the file's header, not its path,
 * and stops when the answer is false.
 */
#include <algorithm>
#include <cctype>
#include <string_view>

#include "talvok/kernel/module_header.h"

namespace talvok {

namespace {

// Libraries that other host services answer by NID, so loading one reserves memory only.
constexpr std::string_view kServedModules[] = {
    "sceATRAC3plus_Library",       "sceFont_Library",
    "SceHttp_Library",             "sceMpeg_library",
    "sceMp3_Library",              "sceNetAdhocctl_Library",
    "sceNetAdhocDownload_Library", "sceNetAdhocMatching_Library",
    "sceNetApDialogDummy_Library", "sceNetAdhoc_Library",
    "sceNetApctl_Library",         "sceNetInet_Library",
    "sceNetResolver_Library",      "sceNet_Library",
    "sceNetAdhocAuth_Service",     "sceNetIfhandle_Service",
    "sceSsl_Module",               "sceMemab",
    "sceAvcodec_driver",           "sceAudiocodec_Driver",
    "sceAudiocodec",               "sceVideocodec_Driver",
    "sceVideocodec",               "sceMpegbase_Driver",
    "sceMpegbase",                 "scePsmf_library",
    "scePsmfP_library",            "scePsmfPlayer",
    "sceSAScore",                  "sceCcc_Library",
    "sceMp4_library",              "mp4msv_module",
    "SceParseHTTPheader_Library",  "SceParseURI_Library",
    "sceDEFLATE_Library",          "sceADLER32_Library",
    "sceMD5_Library",              "sceSHA256_Library",
    "sceMT19937_Library",          "sceSfmt19937_Library",
    "sceHeap_Library",             "sceJpeg",
    "sceJpeg_library",
};
// Adding or removing an entry must change this number too, or the build fails.
static_assert(std::size(kServedModules) == 43);

// Compares whole names, so a prefix does not match, while sceMpeg_Library matches the entry
// sceMpeg_library. The casts are needed because std::tolower is undefined for negative char values
// other than EOF.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// An empty name matches nothing, as no entry is empty.
bool module_is_served(std::string_view name) {
  return std::any_of(std::begin(kServedModules), std::end(kServedModules),
                     [name](std::string_view served) { return same_ignoring_case(served, name); });
}

}  // namespace talvok
