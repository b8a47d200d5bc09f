/*
 * Looks a handler up in the runtime's own table and runs it on the runtime's context, arguments
 * first; when the lookup fails, no register is touched.
 */
#include "support/hle_call.h"

namespace test_support {

bool call_handler(kelprun::Runtime& runtime, std::string_view module, kelprun::u32 nid,
                  std::initializer_list<kelprun::u32> args) {
  kelprun::HleSlot* slot = runtime.hle_table.find(module, nid);
  if (slot == nullptr) return false;
  kelprun::u32 index = 0;
  for (const kelprun::u32 value : args) {
    runtime.context.gpr(kelprun::AllegrexContext::kA0 + index++) = value;
  }
  (*slot->handler)(runtime, runtime.context);
  return true;
}

}  // namespace test_support
