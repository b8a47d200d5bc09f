/*
 * Prints a savedata request as several lines sharing one prefix that includes the request's
 * address, so the lines of one request can be matched up. log_savedata_request passes groups of
 * label and offset pairs to fields, which loads the values and formats them, while texts go
 * through read_text_field. The request's size decides how far the printing goes, because the
 * shorter layouts end before the later fields. Guest memory is only read.
 */
#include "savedata_request_log.h"

#include <cstdio>
#include <string>

#include "kelprun/format.h"
#include "savedata_request.h"
#include "talvok/utility/savedata_dialog.h"

namespace talvok {
namespace {

using namespace savedata_request;
using kelprun::format_hex32;

// Each pair becomes " label=value" in list order. Every offset is loaded as a 32-bit word with no
// size check, so callers must pass word fields that lie inside the request's layout.
std::string fields(const kelprun::GuestMemory& memory, u32 request,
                   std::initializer_list<std::pair<const char*, u32>> list) {
  std::string out;
  for (const auto& [name, offset] : list) {
    out += std::string(" ") + name + "=" + format_hex32(memory.load32(request + offset));
  }
  return out;
}

}  // namespace

void log_savedata_request(const kelprun::GuestMemory& memory, u32 request, u32 size, u32 mode,
                          const SavedataNames& names) {
  const std::string head = "[savedata] init start request=" + format_hex32(request);
  std::printf("%s size=%u mode=%u (%s)\n", head.c_str(), size, mode, savedata_mode_name(mode));
  std::printf("%s game=\"%s\" save=\"%s\" file=\"%s\"%s\n", head.c_str(), names.game.c_str(), names.save.c_str(),
              names.file.c_str(), fields(memory, request, {{"save_list", kSaveNameList}}).c_str());
  std::printf("%s%s\n", head.c_str(),
              fields(memory, request,
                     {{"language", kLanguage}, {"button_swap", kButtonSwap}, {"graphics_priority", kGraphicsPriority},
                      {"access_priority", kAccessPriority}, {"font_priority", kFontPriority},
                      {"sound_priority", kSoundPriority}, {"bind", kBind}, {"overwrite_mode", kOverwriteMode}})
                  .c_str());
  std::printf("%s%s\n", head.c_str(),
              fields(memory, request, {{"data_buffer", kDataBuffer}, {"buffer_size", kDataBufferSize},
                                       {"data_size", kDataSize}})
                  .c_str());
  // Read by width, since a text that fills its field has no NUL to stop at. The parental level is
  // a single byte, so it is not passed to fields.
  std::printf("%s title=\"%s\" savedata_title=\"%s\" detail=\"%s\" parental_level=%u\n", head.c_str(),
              read_text_field(memory, request + kTitle, kTitleWidth).c_str(),
              read_text_field(memory, request + kSavedataTitle, kSavedataTitleWidth).c_str(),
              read_text_field(memory, request + kDetail, kDetailWidth).c_str(), memory.load8(request + kParentalLevel));
  std::string files;
  // Each record prints as buffer/capacity/size, from its words at 0, 4 and 8.
  for (const FileRecord& record : kFileRecordNames) {
    files += std::string(" ") + record.name + "=" + format_hex32(memory.load32(request + record.offset)) + "/" +
             format_hex32(memory.load32(request + record.offset + 4)) + "/" +
             format_hex32(memory.load32(request + record.offset + 8));
  }
  std::printf("%s%s%s\n", head.c_str(), files.c_str(), fields(memory, request, {{"new_data", kNewData}}).c_str());
  // These five words run from 1480 to 1500. The short layout ends at 1480, so for it they would be
  // memory that is not part of the request.
  if (size >= kSizeMiddle) {
    std::printf("%s%s\n", head.c_str(),
                fields(memory, request, {{"focus", kFocus}, {"abort_status", kAbortStatus},
                                         {"ms_free", kMsFreeRecord}, {"ms_data", kMsDataRecord},
                                         {"utility_data", kUtilityDataRecord}})
                    .c_str());
  }
  // The last of these words ends at 1536, the full layout's size. A new field needs the size test
  // of the smallest layout that contains it.
  if (size >= kSizeFull) {
    std::printf("%s%s\n", head.c_str(),
                fields(memory, request, {{"secure_version", kSecureVersion}, {"multi_status", kMultiStatus},
                                         {"id_list", kIdList}, {"file_list", kFileList}, {"size_info", kSizeInfo}})
                    .c_str());
  }
}

}  // namespace talvok
