/*
 * Keeps the single listener in a function-local static, so setting one replaces the last and an
 * empty one is skipped.
 */
#include "talvok/io/file_opened.h"

namespace talvok {

namespace {

FileOpenedListener& listener() {
  static FileOpenedListener slot;
  return slot;
}

}  // namespace

void set_file_opened_listener(FileOpenedListener wanted) { listener() = std::move(wanted); }

void file_opened(kelprun::Runtime& runtime, const DiscFile& file) {
  if (listener()) listener()(runtime, file);
}

}  // namespace talvok
