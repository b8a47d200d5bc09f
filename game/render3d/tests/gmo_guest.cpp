/*
 * Runs guest functions from the host. The methods here, apart from read(), go through call(),
 * which passes 32-bit words and hands back one word, so signed arguments and results are cast on
 * the way. The constructor runs the guest's setup first. A file is put at the same place each
 * time, so loading or searching a second one overwrites the first.
 */
#include "gmo_guest.h"

#include <stdexcept>

namespace gmo_test {

namespace symbols = recompiled_game_gmo_calls::symbols;

GmoGuest::GmoGuest() : guest_(game_gmo_calls_program()) { reset(); }

u32 GmoGuest::call(u32 function, std::initializer_list<u32> args) {
  u32 result = 0;
  // A guest that stops leaves no usable result. Returning 0 would look like a refused file to the
  // callers of load(), so this throws and the test fails with the guest's own error text.
  if (!guest_.call(function, args, result)) {
    throw std::runtime_error("the guest stopped: " + guest_.runtime().error_text());
  }
  return result;
}

void GmoGuest::reset(u32 heap_bytes) { call(symbols::sym_gmo_setup, {heap_bytes}); }

u32 GmoGuest::load(const std::vector<u8>& file, int n) { return load_sized(file, static_cast<u32>(file.size()), n); }

u32 GmoGuest::load_sized(const std::vector<u8>& file, u32 size, int n) {
  // Stores the whole file whatever size says, so a test can announce 31 bytes or 0 for a longer
  // file.
  const u32 data = guest_.put(0, file);
  return call(symbols::sym_gmo_load, {data, size, static_cast<u32>(n)});
}

void GmoGuest::release(u32 model) { call(symbols::sym_gmo_release, {model}); }
u32 GmoGuest::clone(u32 model, u32 flags) { return call(symbols::sym_gmo_clone, {model, flags}); }
int GmoGuest::prepare(u32 model, u32 flags) { return static_cast<int>(call(symbols::sym_gmo_prepare, {model, flags})); }
void GmoGuest::unprepare(u32 model, u32 flags) { call(symbols::sym_gmo_unprepare, {model, flags}); }

u32 GmoGuest::find_model(const std::vector<u8>& file, int n) {
  const u32 data = guest_.put(0, file);
  return call(symbols::sym_gmo_find_model, {data, static_cast<u32>(file.size()), static_cast<u32>(n)});
}

u32 GmoGuest::find_child(u32 chunk, int type, int n) {
  return call(symbols::sym_gmo_find_child, {chunk, static_cast<u32>(type), static_cast<u32>(n)});
}

int GmoGuest::count_children(u32 chunk, int type) {
  return static_cast<int>(call(symbols::sym_gmo_count_children, {chunk, static_cast<u32>(type)}));
}

int GmoGuest::slot_blocks(u32 slot) { return static_cast<int>(call(symbols::sym_gmo_slot_blocks, {slot})); }
u32 GmoGuest::heap_used() { return call(symbols::sym_gmo_heap_used, {}); }
void GmoGuest::heap_check() { call(symbols::sym_gmo_heap_check, {}); }
u32 GmoGuest::record_size(u32 kind) { return call(symbols::sym_gmo_record_size, {kind}); }
bool GmoGuest::add_arena(u32 slot, u32 bytes, u32 alignment) {
  return call(symbols::sym_gmo_add_arena, {slot, bytes, alignment}) == 1;
}
u32 GmoGuest::access(GmoAccess what, u32 object, int index) {
  return call(symbols::sym_gmo_access, {what, object, static_cast<u32>(index)});
}
void GmoGuest::set(GmoSetter what, u32 model, u32 a, u32 b) { call(symbols::sym_gmo_set, {what, model, a, b}); }

std::vector<u8> GmoGuest::read(u32 address, u32 bytes) {
  // The vector's length sets how much is copied, so it is sized before the call.
  std::vector<u8> out(bytes);
  guest_.runtime().memory.copy_out(address, out);
  return out;
}

}  // namespace gmo_test
