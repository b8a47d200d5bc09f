#include "talvok/utility/savedata_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "kelprun/runtime.h"
#include "savedata_request.h"
#include "support/savedata_encoder.h"
#include "support/temp_dir.h"
#include "talvok/psf/param_sfo.h"
#include "talvok/utility/crypto_engine.h"
#include "test_bytes.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::u32;
using kelprun::u8;
using namespace savedata_request;

constexpr u32 kStoreRequest = 0x08900000;
constexpr u32 kStoreBuffer = 0x08910000;
constexpr u32 kBufferSize = 0x1000;
constexpr u32 kIcon = 0x08920000;

class SavedataStore : public ::testing::Test {
 protected:
  void SetUp() override {
    set_memstick_dir(dir.path());
    reset_crypto_engine();
    rt.memory.zero(kStoreRequest, kSizeFull);
    rt.memory.store32(kStoreRequest + kSize, kSizeFull);
    rt.memory.store32(kStoreRequest + kSecureVersion, 1);
    rt.memory.store32(kStoreRequest + kDataBuffer, kStoreBuffer);
    rt.memory.store32(kStoreRequest + kDataBufferSize, kBufferSize);
    write_text_field(rt.memory, kStoreRequest + kTitle, kTitleWidth, "Talvok");
    write_text_field(rt.memory, kStoreRequest + kSavedataTitle, kSavedataTitleWidth, "System data");
    write_text_field(rt.memory, kStoreRequest + kDetail, kDetailWidth, "Records and options");
    rt.memory.store8(kStoreRequest + kParentalLevel, 5);
  }
  void TearDown() override { reset_crypto_engine(); }

  void put_data(const std::vector<u8>& data) {
    rt.memory.copy_in(kStoreBuffer, data);
    rt.memory.store32(kStoreRequest + kDataSize, static_cast<u32>(data.size()));
  }
  u32 save(std::string* description = nullptr) {
    std::string text;
    const u32 code = savedata_save(rt, kStoreRequest, kSizeFull, names, text);
    if (description) *description = text;
    return code;
  }
  u32 load(u32 size = kSizeFull) {
    std::string text;
    return savedata_load(rt, kStoreRequest, size, names, text);
  }
  std::vector<u8> buffer(u32 length) const {
    std::vector<u8> out(length);
    rt.memory.copy_out(kStoreBuffer, out);
    return out;
  }
  fs::path folder() const { return savedata_folder(names.game, names.save); }
  u32 word(u32 offset) const { return rt.memory.load32(kStoreRequest + offset); }

  test_support::TempDir dir;
  kelprun::Runtime rt{0x2000000};
  SavedataNames names{"QXRV52804", "0000", "DATA.BIN"};
};

std::vector<u8> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST_F(SavedataStore, SaveWritesTheFilesAndTheKeysAndLoadReadsThemBack) {
  const std::vector<u8> data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  put_data(data);
  rt.memory.copy_in(kIcon, std::vector<u8>{0x89, 'P', 'N', 'G'});
  rt.memory.store32(kStoreRequest + kFileRecords, kIcon);
  rt.memory.store32(kStoreRequest + kFileRecords + 4, 64);
  rt.memory.store32(kStoreRequest + kFileRecords + 8, 4);
  std::string description;
  ASSERT_EQ(save(&description), 0u);
  EXPECT_EQ(folder(), dir.path() / "PSP" / "SAVEDATA" / "QXRV528040000");
  EXPECT_EQ(test_support::read_file(folder() / "DATA.BIN"), std::string(data.begin(), data.end()));
  EXPECT_EQ(test_support::read_file(folder() / "ICON0.PNG"), "\x89PNG");
  EXPECT_TRUE(fs::exists(folder() / "PIC1.PNG") == false);  // no buffer given

  const SfoMap sfo = read_param_sfo(folder() / "PARAM.SFO");
  const struct {
    const char* key;
    SfoKind kind;
    u32 max;
  } keys[] = {{"CATEGORY", SfoKind::kString, 4},           {"TITLE", SfoKind::kString, 128},
              {"SAVEDATA_TITLE", SfoKind::kString, 128},   {"SAVEDATA_DETAIL", SfoKind::kString, 1024},
              {"SAVEDATA_DIRECTORY", SfoKind::kString, 64}, {"PARENTAL_LEVEL", SfoKind::kInteger, 4},
              {"SAVEDATA_FILE_LIST", SfoKind::kBytes, 3168}, {"SAVEDATA_PARAMS", SfoKind::kBytes, 128}};
  ASSERT_EQ(sfo.size(), std::size(keys));
  for (const auto& k : keys) {
    ASSERT_EQ(sfo.count(k.key), 1u) << k.key;
    EXPECT_EQ(sfo.at(k.key).kind, k.kind) << k.key;
    EXPECT_EQ(sfo.at(k.key).max_length, k.max) << k.key;
  }
  EXPECT_EQ(sfo_string(sfo, "CATEGORY"), "MS");
  EXPECT_EQ(sfo_string(sfo, "SAVEDATA_DIRECTORY"), "QXRV528040000");
  EXPECT_EQ(sfo.at("PARENTAL_LEVEL").integer, 5u);
  EXPECT_EQ(std::string(sfo.at("SAVEDATA_FILE_LIST").bytes.begin(), sfo.at("SAVEDATA_FILE_LIST").bytes.begin() + 9),
            std::string("DATA.BIN\0", 9));
  EXPECT_EQ(sfo.at("SAVEDATA_PARAMS").bytes, std::vector<u8>(128, 0));
  EXPECT_EQ(description.rfind("PARAM.SFO ", 0), 0u) << description;

  rt.memory.zero(kStoreRequest + kTitle, kTitleWidth + kSavedataTitleWidth + kDetailWidth);
  rt.memory.zero(kStoreBuffer, kBufferSize);
  rt.memory.store8(kStoreRequest + kParentalLevel, 0);
  ASSERT_EQ(load(), 0u);
  EXPECT_EQ(buffer(9), data);
  EXPECT_EQ(word(kDataSize), 9u);
  EXPECT_EQ(word(kBind), kBindLoaded);
  EXPECT_EQ(read_text_field(rt.memory, kStoreRequest + kTitle, kTitleWidth), "Talvok");
  EXPECT_EQ(read_text_field(rt.memory, kStoreRequest + kDetail, kDetailWidth), "Records and options");
  EXPECT_EQ(rt.memory.load8(kStoreRequest + kParentalLevel), 5u);
}

TEST_F(SavedataStore, AFailedDataWriteLeavesTheEarlierSaveWhole) {
  put_data({1, 2, 3});
  ASSERT_EQ(save(), 0u);
  const std::string old_sfo = test_support::read_file(folder() / "PARAM.SFO");
  // Where the next save's data file goes stands a folder: no write can replace it.
  names.file = "DATA2.BIN";
  fs::create_directories(folder() / "DATA2.BIN");
  write_text_field(rt.memory, kStoreRequest + kTitle, kTitleWidth, "Changed");
  put_data({9, 9, 9, 9});
  EXPECT_EQ(save(), kSavedataWriteFailed);
  EXPECT_EQ(test_support::read_file(folder() / "PARAM.SFO"), old_sfo);
  EXPECT_EQ(test_support::read_file(folder() / "DATA.BIN"), "\x01\x02\x03");
  for (const auto& entry : fs::directory_iterator(folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "PARAM.SFO" || name == "DATA.BIN" || name == "DATA2.BIN") << name;
  }
  names.file = "DATA.BIN";
  rt.memory.zero(kStoreBuffer, 16);
  ASSERT_EQ(load(), 0u);
  EXPECT_EQ(buffer(3), (std::vector<u8>{1, 2, 3}));
}

TEST_F(SavedataStore, AFailedParamSfoWriteIsReported) {
  fs::create_directories(folder() / "PARAM.SFO");
  put_data({1});
  EXPECT_EQ(save(), kSavedataWriteFailed);
}

TEST_F(SavedataStore, LoadAnswersWhatIsMissing) {
  EXPECT_EQ(load(), kSavedataNoData);  // no folder
  fs::create_directories(folder());
  EXPECT_EQ(load(), kSavedataNoFile);
  std::ofstream(folder() / "DATA.BIN", std::ios::binary) << "";
  EXPECT_EQ(load(), kSavedataNoData);  // empty data file
  std::ofstream(folder() / "DATA.BIN", std::ios::binary) << "abc";
  // The data is copied and its size set, then the missing PARAM.SFO fails the load.
  EXPECT_EQ(load(), kSavedataBroken);
  EXPECT_EQ(buffer(3), bytes_of("abc"));
  EXPECT_EQ(word(kDataSize), 3u);
  EXPECT_EQ(read_text_field(rt.memory, kStoreRequest + kTitle, kTitleWidth), "Talvok");
}

TEST_F(SavedataStore, LoadReadsNoMoreThanTheBufferTakes) {
  put_data(std::vector<u8>(200, 7));
  ASSERT_EQ(save(), 0u);
  rt.memory.store32(kStoreRequest + kDataBufferSize, 100);
  EXPECT_EQ(load(), kSavedataBroken);
  EXPECT_EQ(word(kDataSize), 0u);
  rt.memory.store32(kStoreRequest + kDataBufferSize, 200);
  EXPECT_EQ(load(), 0u);
  EXPECT_EQ(word(kDataSize), 200u);
}

TEST_F(SavedataStore, AnEmptySaveNameUsesTheGameFolderAndADataSizeOfZeroTheWholeBuffer) {
  names.save = "<>";
  write_text_field(rt.memory, kStoreRequest + kSaveName, kSaveNameWidth, "<>");
  rt.memory.store32(kStoreRequest + kDataBufferSize, 64);
  rt.memory.store32(kStoreRequest + kDataSize, 0);
  ASSERT_EQ(save(), 0u);
  EXPECT_EQ(folder(), dir.path() / "PSP" / "SAVEDATA" / "QXRV52804");
  EXPECT_EQ(fs::file_size(folder() / "DATA.BIN"), 64u);
  EXPECT_EQ(read_text_field(rt.memory, kStoreRequest + kSaveName, kSaveNameWidth), "");
}

TEST_F(SavedataStore, BuffersSmallerThanTheirSizesAreRefused) {
  rt.memory.store32(kStoreRequest + kDataSize, kBufferSize + 1);
  EXPECT_EQ(save(), kSavedataBufferTooSmall);
  rt.memory.store32(kStoreRequest + kDataSize, 4);
  rt.memory.store32(kStoreRequest + kFileRecords + 32, kIcon);  // PIC1.PNG
  rt.memory.store32(kStoreRequest + kFileRecords + 36, 10);
  rt.memory.store32(kStoreRequest + kFileRecords + 40, 11);
  EXPECT_EQ(save(), kSavedataBufferTooSmall);
  EXPECT_FALSE(fs::exists(folder() / "PARAM.SFO"));
}

TEST_F(SavedataStore, KeyRuleOfFullRequests) {
  put_data({1, 2});
  const struct {
    u32 version;
    bool zero_key;
    u32 size;
    bool holds;
  } cases[] = {{1, true, kSizeFull, true},    {0, true, kSizeFull, false},   {2, true, kSizeFull, false},
               {0, false, kSizeFull, true},   {3, false, kSizeFull, true},   {4, false, kSizeFull, false},
               {9, true, kSizeMiddle, true}};
  for (const auto& c : cases) {
    rt.memory.store32(kStoreRequest + kSecureVersion, c.version);
    rt.memory.zero(kStoreRequest + kKey, kKeySize);
    if (!c.zero_key) rt.memory.store8(kStoreRequest + kKey + 7, 0x5A);
    std::string text;
    EXPECT_EQ(savedata_save(rt, kStoreRequest, c.size, names, text), c.holds ? 0u : kSavedataSaveBadKey)
        << c.version << " " << c.zero_key << " " << c.size;
    EXPECT_EQ(savedata_load(rt, kStoreRequest, c.size, names, text), c.holds ? 0u : kSavedataBadKey)
        << c.version << " " << c.zero_key << " " << c.size;
  }
}

// A protected save in the folder: the encoder's file and its hash in PARAM.SFO's file list.
void put_protected_save(const fs::path& folder, const std::vector<u8>& plain, u32 mode, const SaveKey& key,
                        bool listed) {
  constexpr SaveKey kSeed = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  const test::EncodedSave save = test::encode_save(plain, mode, kSeed, key);
  fs::create_directories(folder);
  std::ofstream(folder / "DATA.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(save.file.data()), static_cast<std::streamsize>(save.file.size()));
  std::vector<u8> list(3168, 0);
  std::copy_n(listed ? "DATA.BIN" : "OTHER.BIN", 9, list.begin());
  std::copy(save.hash.begin(), save.hash.end(), list.begin() + 13);
  std::vector<u8> params(128, 0);
  params[0] = mode == 3 ? '!' : mode == 5 ? 'A' : 1;
  const SfoMap sfo = {{"TITLE", {SfoKind::kString, 0, "Protected", {}, 128}},
                      {"SAVEDATA_FILE_LIST", {SfoKind::kBytes, 0, {}, list, 3168}},
                      {"SAVEDATA_PARAMS", {SfoKind::kBytes, 0, {}, params, 128}}};
  const auto bytes = write_param_sfo(sfo);
  std::ofstream(folder / "PARAM.SFO", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

TEST_F(SavedataStore, ProtectedSavesDecryptAndTheirHashIsChecked) {
  const SaveKey key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  rt.memory.copy_in(kStoreRequest + kKey, key);
  rt.memory.store32(kStoreRequest + kSecureVersion, 3);
  std::mt19937 rng(5);
  for (u32 mode : {1u, 3u, 5u}) {
    const std::vector<u8> plain = test::random_bytes(rng, 1000);
    put_protected_save(folder(), plain, mode, key, true);
    std::string description;
    ASSERT_EQ(savedata_load(rt, kStoreRequest, kSizeFull, names, description), 0u) << mode;
    EXPECT_EQ(buffer(1000), plain);
    EXPECT_EQ(word(kDataSize), 1000u);
    EXPECT_NE(description.find(", decrypted (hash mode " + std::to_string(mode) + ", hash matches)"),
              std::string::npos) << description;

    std::string file = test_support::read_file(folder() / "DATA.BIN");
    file[500] ^= 0x20;
    std::ofstream(folder() / "DATA.BIN", std::ios::binary) << file;
    EXPECT_EQ(load(), kSavedataBroken) << mode;
  }
  // Without an entry in the file list the hash cannot be checked, and says so.
  put_protected_save(folder(), std::vector<u8>(40, 3), 3, key, false);
  std::string description;
  ASSERT_EQ(savedata_load(rt, kStoreRequest, kSizeFull, names, description), 0u);
  EXPECT_NE(description.find("hash not checked"), std::string::npos) << description;
  // A mode above 1 needs the key of a full request.
  EXPECT_EQ(load(kSizeMiddle), kSavedataBadKey);
  // The plaintext must fit the buffer; a file beyond the buffer, its seed and its padding is
  // refused before it is read.
  rt.memory.store32(kStoreRequest + kDataBufferSize, 39);
  EXPECT_EQ(load(), kSavedataBroken);
  EXPECT_EQ(word(kDataSize), 0u);
  rt.memory.store32(kStoreRequest + kDataBufferSize, 16);  // 56 file bytes exceed 16 + 16
  EXPECT_EQ(load(), kSavedataBroken);
  rt.memory.store32(kStoreRequest + kDataBufferSize, 40);
  EXPECT_EQ(load(), 0u);
}

}  // namespace
}  // namespace talvok
