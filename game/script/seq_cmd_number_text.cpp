// Group 7, number to text: a buffer becomes text 1, a number in decimal at a width and a
// padding, then text 2.
#include "script/seq_commands.h"
#include "sdk/format.h"
#include "sdk/string.h"

namespace {

constexpr int32_t kMinWidth = 2;
constexpr int32_t kMaxWidth = 9;
constexpr uint32_t kZeroPadded = 0x2;
constexpr uint32_t kRightAligned = 0x1;
constexpr uint32_t kComposeBytes = 512;

// Composed apart from the buffer, which is also where text 1 is read from, then copied in.
uint32_t* number_text(const SeqCmd& cmd) {
  uint32_t *buffer = nullptr, *number = nullptr, *width = nullptr, *style = nullptr;
  uint32_t* text1 = SeqOpNext(cmd, &style, SeqOpNext(cmd, &width, SeqOp2(cmd, &buffer, &number)));
  uint32_t* text2 = SeqSkipText(text1);
  auto w = static_cast<int32_t>(*width);
  if (w < kMinWidth || w > kMaxWidth) w = 1;
  const char* format = (*style & kZeroPadded) != 0     ? "%s%0*d%s"
                       : (*style & kRightAligned) != 0 ? "%s%*d%s"
                                                       : "%s%-*d%s";
  char composed[kComposeBytes];
  snprintf(composed, sizeof composed, format, reinterpret_cast<const char*>(text1), w,
           static_cast<int32_t>(*number), reinterpret_cast<const char*>(text2));
  strcpy(reinterpret_cast<char*>(*buffer), composed);
  return SeqSkipText(text2);
}

constexpr SeqSubRow kRows[] = {{0, 0, number_text}};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupNumberText(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
