// Deciphering the game's protected save (147,456 data bytes behind a 16-byte seed) in cipher
// mode 3 with its hash checked, against OpenSSL's AES-128 doing the same block operations:
// per 2048-byte piece one block decryption and a CBC decryption of the counter blocks, and a
// CBC encryption of the whole file for the hash. "ratio" is this host's time over OpenSSL's,
// both measured in each iteration. The protected LOAD reads the save through the store, as
// the dialog does; it must stay under one 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <fstream>

#include "kelprun/runtime.h"
#include "support/savedata_encoder.h"
#include "support/temp_dir.h"
#include "talvok/psf/param_sfo.h"
#include "talvok/utility/savedata_cipher.h"
#include "talvok/utility/savedata_store.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kDataSize = 147456;
constexpr talvok::SaveKey kSeed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr talvok::SaveKey kKey = {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,
                                  0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40};

const talvok::test::EncodedSave& game_save() {
  static const talvok::test::EncodedSave save = [] {
    std::vector<u8> plain(kDataSize);
    for (u32 i = 0; i < kDataSize; ++i) plain[i] = static_cast<u8>(i * 13 + (i >> 8));
    return talvok::test::encode_save(plain, 3, kSeed, kKey);
  }();
  return save;
}

// The same AES work through OpenSSL: 72 single blocks, 72 CBC decryptions of 2048 bytes, one
// CBC encryption of the 147,472-byte file.
void openssl_same_blocks(EVP_CIPHER_CTX* ctx, std::vector<u8>& scratch, const std::vector<u8>& file) {
  static const u8 key[16] = {7};
  static const u8 iv[16] = {};
  int n = 0;
  EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  for (u32 piece = 0; piece < kDataSize / 2048; ++piece) {
    EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, iv);
    EVP_DecryptUpdate(ctx, scratch.data(), &n, file.data(), 16);
    EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, iv);
    EVP_DecryptUpdate(ctx, scratch.data(), &n, file.data() + 16 + 2048 * piece, 2048);
  }
  EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_EncryptUpdate(ctx, scratch.data(), &n, file.data(), static_cast<int>(file.size() & ~std::size_t{15}));
}

void BM_DecryptSaveMode3(benchmark::State& state) {
  const auto& save = game_save();
  std::vector<u8> plain;
  std::vector<u8> scratch(save.file.size() + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    const auto a = std::chrono::steady_clock::now();
    const int code = talvok::decrypt_save_data(save.file, 3, kKey, save.hash, plain);
    const auto b = std::chrono::steady_clock::now();
    openssl_same_blocks(ctx, scratch, save.file);
    const auto c = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(scratch.data());
    ours += std::chrono::duration<double>(b - a).count();
    theirs += std::chrono::duration<double>(c - b).count();
    state.SetIterationTime(std::chrono::duration<double>(b - a).count());
    if (code != 0) state.SkipWithError("the save did not decrypt");
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(save.file.size()));
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_DecryptSaveMode3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProtectedLoad(benchmark::State& state) {
  const auto& save = game_save();
  test_support::TempDir dir;
  talvok::set_memstick_dir(dir.path());
  const talvok::SavedataNames names{"QXRV52804", "0000", "DATA.BIN"};
  const auto folder = talvok::savedata_folder(names.game, names.save);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "DATA.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(save.file.data()), static_cast<std::streamsize>(save.file.size()));
  std::vector<u8> list(3168, 0);
  std::copy_n("DATA.BIN", 8, list.begin());
  std::copy(save.hash.begin(), save.hash.end(), list.begin() + 13);
  std::vector<u8> params(128, 0);
  params[0] = '!';
  const talvok::SfoMap sfo = {{"TITLE", {talvok::SfoKind::kString, 0, "Save", {}, 128}},
                              {"SAVEDATA_FILE_LIST", {talvok::SfoKind::kBytes, 0, {}, list, 3168}},
                              {"SAVEDATA_PARAMS", {talvok::SfoKind::kBytes, 0, {}, params, 128}}};
  const auto sfo_bytes = talvok::write_param_sfo(sfo);
  std::ofstream(folder / "PARAM.SFO", std::ios::binary)
      .write(reinterpret_cast<const char*>(sfo_bytes->data()), static_cast<std::streamsize>(sfo_bytes->size()));

  kelprun::Runtime rt(0x2000000);
  constexpr u32 kRequest = 0x08900000;
  constexpr u32 kBuffer = 0x08A00000;
  rt.memory.zero(kRequest, 1536);
  rt.memory.store32(kRequest, 1536);
  rt.memory.store32(kRequest + 116, kBuffer);
  rt.memory.store32(kRequest + 120, kDataSize);
  rt.memory.copy_in(kRequest + 1500, kKey);
  std::string description;
  for (auto _ : state) {
    const u32 code = talvok::savedata_load(rt, kRequest, 1536, names, description);
    if (code != 0) state.SkipWithError("the protected save did not load");
  }
}
BENCHMARK(BM_ProtectedLoad)->Unit(benchmark::kMillisecond);

}  // namespace
