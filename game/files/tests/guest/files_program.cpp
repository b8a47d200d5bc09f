// The file layer, packs, pack reader and file data bank on the booted kernel, one case a run
// (files_case, set by the test). Pack images and names come from the test in files_input:
// {count, then per image: its size, its name (64 bytes), its bytes padded to 4}.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "core/spine/game_records.h"
#include "files/file_access.h"
#include "files/file_bank.h"
#include "files/file_handle.h"
#include "files/fpack.h"
#include "files/game_boot.h"
#include "files/installed_copy.h"
#include "files/pack_reader.h"
#include "files/res_cache.h"
#include "render3d/motion/motion_file.h"
#include "files/umd_io.h"
#include "network/module_loads.h"
#include "core/platform/platform.h"
#include "render3d/gmo/gmo_model.h"
#include "guest_test.h"
#include "sdk/io.h"
#include "sdk/string.h"
#include "sdk/thread.h"

enum FilesCase : unsigned {
  kBankRules = 1,
  kPackTable,
  kFileLoads,
  kDiscPacks,
  kDiscRead,
  kSectorList,
  kChecks,
  kResources,
  kFontModule,
  kBootPacks,
  kHandles,
  kDiscRetry,
  kModels,
  kInstalledCopy
};

extern "C" {
unsigned files_case;
uint32_t files_input[(1u << 20) / 4];
}

namespace {

constexpr uint32_t kHeapBytes = 8u << 20;
constexpr uint32_t kMaxImages = 8;
constexpr SceUInt kPollMicroseconds = 20000;

struct Image {
  uint32_t size;
  const char* name;
  uint8_t* bytes;
};
Image images[kMaxImages];
uint32_t image_count;

void take_images() {
  image_count = files_input[0];
  uint32_t* at = files_input + 1;
  for (uint32_t i = 0; i < image_count && i < kMaxImages; ++i) {
    images[i] = {at[0], reinterpret_cast<const char*>(at + 1), reinterpret_cast<uint8_t*>(at + 17)};
    at += 17 + (at[0] + 3) / 4;
  }
}

uint32_t sum(const void* bytes, uint32_t size) {
  uint32_t total = 0;
  for (uint32_t i = 0; i < size; ++i) total += static_cast<const uint8_t*>(bytes)[i];
  return total;
}

void start_bank(uint32_t entries, uint32_t bytes) {
  FdbInit(entries);
  FdbSetMemory(nullptr, bytes);
  FdbRequestInit(16);
}

void put_entry(const FdbEntry* entry) { result_put(entry != nullptr ? entry->size : 0xDEAD); }

void bank_rules() {
  start_bank(64, 0x80000);
  static uint8_t image[4096];
  for (uint32_t i = 0; i < sizeof image; ++i) image[i] = static_cast<uint8_t>(i * 7);
  // A 100-byte image takes 128 bytes; the name keeps the path's last 31 characters.
  put_entry(FdbAdd("a/very/long/folder/name/for/the/bank/file.bin", image, 100, 8192));
  result_put(FdbSize("very/long/folder/name/for/the/bank/file.bin"));
  result_put(FdbSize("g/folder/name/for/the/bank/file.bin"));
  result_put(FdbSize("name/for/the/bank/file.bin"));
  // A read at an offset stops at the entry's end.
  static uint8_t out[256];
  result_put(FdbReadAt("older/name/for/the/bank/file.bin", out, 120, 100));
  result_put(FdbReadAt("older/name/for/the/bank/file.bin", out, 128, 4));
  // Three entries, the first released, then compaction.
  put_entry(FdbAdd("b", image + 1, 64, 0x8000000));
  put_entry(FdbAdd("c", image + 2, 96, 0x8000000));
  result_put(FdbRelease(8192, 0));
  FdbCompact();
  result_put(GameFdb.used);
  result_put(FdbFind("b")->offset);
  result_put(FdbFind("c")->offset);
  FdbRead("c", out);
  result_put(memcmp(out, image + 2, 96));
  // The queue: a banked path gives its size; 16 requests fit, the 17th queues nothing.
  result_put(static_cast<uint32_t>(FdbRequest("b", 1)));
  result_put(GameFdbRequests.count);
  char name[8] = "req00";
  for (int i = 0; i < 17; ++i) {
    name[3] = static_cast<char>('0' + i / 10);
    name[4] = static_cast<char>('0' + i % 10);
    result_put(static_cast<uint32_t>(FdbRequest(name, i < 8 ? 1 : 2)));
  }
  result_put(GameFdbRequests.count);
  result_put(FdbRequestCountPending());
  result_put(FdbRequestCountMask(2));
  FdbRequestReleaseAll();
  result_put(GameFdbRequests.count);
  result_put(FdbRelease(0, 0));
  // 63 entries fit in a bank of 64; a copy that would fill the area exactly is refused.
  FdbCompact();
  uint32_t added = 0;
  for (int i = 0; i < 64; ++i) {
    name[3] = static_cast<char>('A' + i / 10);
    name[4] = static_cast<char>('0' + i % 10);
    if (FdbAdd(name, image, 32, 1) != nullptr) ++added;
  }
  result_put(added);
  FdbRelease(0, 0);
  FdbCompact();
  put_entry(FdbAdd("full", files_input, 0x80000, 1));
  put_entry(FdbAdd("almost", files_input, 0x80000 - 32, 1));
  result_put(FdbFreeBytes());
}

// Every image banked under its name (the start-up tag).
void bank_images() {
  for (uint32_t i = 0; i < image_count; ++i) {
    FdbAdd(images[i].name, images[i].bytes, images[i].size, kFdbStartupTag);
  }
}

void put_member(const char* path) {
  static uint8_t out[4096];
  const uint32_t size = FileRead(path, out);
  result_put(size);
  result_put(sum(out, size));
}

void pack_table() {
  start_bank(64, 0x80000);
  FpackTableInit(kFpackSlots);
  FileSetSource(kFileSourceDisc);
  bank_images();
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  // Images: 0 "fpack/one.fpk", 1 "fpack/two.fpk" (both hold "shared.bin").
  result_put(static_cast<uint32_t>(FpackOpen("fpack/none.fpk", 0)));
  const int one = FpackOpen("fpack/one.fpk", 0);
  const int two = FpackOpen("fpack/two.fpk", 0);
  result_put(static_cast<uint32_t>(one));
  result_put(static_cast<uint32_t>(two));
  result_put(FpackOpenCount());
  put_member("shared.bin");
  put_member("fpack/xyzabcdefghij/member_long_name.dat");
  put_member("abcdefghij/member_long_name.dat");
  put_member("0123456789/another_long_member.bin1");
  put_member("absent.bin");
  result_put(FpackMemberSize("two_only.bin"));
  // Closing the lower pack leaves the upper one alone; the next open goes above it, and a
  // second close of the free slot changes nothing.
  FpackClose(one);
  FpackClose(one);
  result_put(FpackOpenCount());
  put_member("shared.bin");
  const int again = FpackOpen("fpack/one.fpk", 0);
  result_put(static_cast<uint32_t>(again));
  result_put(FpackOpenCount());
  put_member("shared.bin");
  FpackClose(0);
  result_put(FpackOpenCount());
  FpackClose(-1);
  result_put(FpackOpenCount());
  put_member("shared.bin");
  result_put(HeapUsedBlocks(&MainHeap) - blocks);
}

void file_loads() {
  FpackInitDisc(kFileSourceDisc);
  bank_images();  // image 0: "fpack/one.fpk"
  // "ten.bin", 10 bytes on the disc.
  void* block = FileLoad("ten.bin", kFileLoadPadded, 256);
  result_put(block != nullptr);
  result_put(HeapBlockSize(&MainHeap, block));
  result_put(FileLastSize());
  // A pack in the bank: its read finishes at once.
  result_put(static_cast<uint32_t>(FpackReadStart("fpack/one.fpk", 1)));
  result_put(static_cast<uint32_t>(FpackReadPoll()));
  result_put(static_cast<uint32_t>(FpackReadFinish(kFdbStartupTag)));
  result_put(GameFdb.count);
  FileSetSource(kFileSourceNone);
  result_put(FileLoad("shared.bin", 0, 0) == nullptr);
  result_put(FileLoadHeap("shared.bin") != nullptr);
  result_put(FileLastSize());
  result_put(FileLoadSys("shared.bin") != nullptr);
  result_put(FileLoadHeap("ten.bin") == nullptr);
  GameFpackRead.state = kFpackReadReading;
  result_put(static_cast<uint32_t>(FpackReadStart("fpack/one.fpk", 1)));
  GameFpackRead.state = kFpackReadStarted;
  result_put(static_cast<uint32_t>(FpackReadStart("fpack/one.fpk", 1)));
}

// The boot's way of reading a pack: start, poll every 20 ms, finish with the tag.
int load_pack(const char* name, uint32_t tag) {
  FpackReadStart(name, 1);
  while (FpackReadPoll() == 0) sceKernelDelayThreadCB(kPollMicroseconds);
  return FpackReadFinish(tag);
}

void disc_packs() {
  FpackInitDisc(kFileSourceDisc);
  result_put(GameSectorList.count);
  result_put((GameSysWork.sys_flags & kSysFlagDiscReady) != 0);
  const unsigned before = sceKernelGetSystemTimeLow();
  result_put(static_cast<uint32_t>(load_pack("fpack/cmn/sys.fpk", kFdbStartupTag)));
  result_put(static_cast<uint32_t>(GameFpackRead.read_size));
  result_put(static_cast<uint32_t>(GameFpackRead.byte_size));
  result_put(static_cast<uint32_t>(load_pack("fpack/cmn/0000.fpk", kFdbStartupTag)));
  result_put(sceKernelGetSystemTimeLow() - before > 0);
  result_put(GameFdb.count);
  result_put(GameSysWork.sys_flags & kSysFlagPackRead);
  put_member("shared.bin");
  put_member("only_in_second.bin");
  // A file no pack holds comes from the disc; a missing one is 0.
  put_member("loose.txt");
  result_put(FileSize("loose.txt"));
  result_put(FileSize("missing.txt"));
  put_member("missing.txt");
  int64_t position = 0;
  int32_t size = 0;
  result_put(SectorListFind("disc0:/PSP_GAME/USRDIR/data/fpack/cmn/0000.fpk", &position, &size));
  result_put(static_cast<uint32_t>(size));
  result_put(SectorListFind("disc0:/PSP_GAME/USRDIR/data/fpack/cmn", &position, &size));
  result_put(static_cast<uint32_t>(position));
  result_put(static_cast<uint32_t>(size));
}

// A pack read that fails or a member that breaks: the module stops with its line.
void disc_read() {
  FpackInitDisc(kFileSourceDisc);
  result_put(0xF0000001u);
  load_pack("fpack/cmn/sys.fpk", kFdbStartupTag);
  result_put(0xF0000002u);
  put_member("broken.bin");
  result_put(0xF0000003u);
}

void sector_list() {
  for (uint32_t i = 0; i < image_count; ++i) {
    SectorListLoad(images[i].bytes, images[i].size);
    result_put(GameSectorList.count);
    int64_t position = 0;
    int32_t size = 0;
    result_put(SectorListFind(images[i].name, &position, &size));
    result_put(static_cast<uint32_t>(position));
    SectorListClear();
  }
}

void checks() {
  for (uint32_t i = 0; i < image_count; ++i) {
    result_put(static_cast<uint32_t>(
        FpackChecksum(reinterpret_cast<const FpackHeader*>(images[i].bytes), images[i].size)));
  }
}

uint32_t entry_word(const ResEntry* entry) {
  return entry != nullptr ? entry->flags : 0xDEAD;
}

// Image 0: "fpack/res.fpk" with the members; images 1 and 2: .par files.
void resources() {
  start_bank(64, 0x80000);
  FpackTableInit(kFpackSlots);
  FileSetSource(kFileSourceDisc);
  bank_images();
  FpackOpen("fpack/res.fpk", 0);
  ResInit(700);
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  ResEntry* script = find_resource("chr/a.seq", 0);  // the type from the name
  result_put(entry_word(script));
  result_put(strcmp(script->name, "chr/a.seq") == 0);
  result_put(script->size);  // package readers bound their reads by it
  result_put(find_resource("chr/a", kResScript) == script);  // the same entry again
  ResEntry* fresh = find_resource("chr/a.seq", kResScript | kResNoLookup);
  result_put(fresh != script && fresh != nullptr);
  result_put(find_resource("chr/a.seq", 0) == script);  // the older one first
  // The face's poses, mouth sequences and animations are sized too: their readers stop at it.
  static const char* const kFaceResources[] = {"d.psp.bpo", "e.PS2.PSP.amo", "c.fan"};
  for (const char* face : kFaceResources) {
    const ResEntry* entry = find_resource(face, 0);
    result_put(entry_word(entry));
    result_put(entry != nullptr ? entry->size : 0xDEAD);
  }
  ResEntry* sized = find_resource("f.pbd", 0);
  result_put(entry_word(sized));
  result_put(sized->size);
  result_put(entry_word(find_resource("g.pef", 0)));  // "pef" names give 0x20000
  result_put(entry_word(find_resource("g.xyz", 0)));  // no type
  result_put(entry_word(find_resource("chr/a.seq", kResMotion)));  // "chr/a.mot": none
  // A motion bank is converted as it loads; one that does not fit its bytes is given back.
  ResEntry* bank = find_resource("chr/b.mot", 0);
  result_put(entry_word(bank));
  result_put(bank != nullptr ? static_cast<MotionFile*>(bank->data)->converted : 0);
  const uint32_t before_bad_bank = HeapUsedBlocks(&MainHeap);
  result_put(entry_word(find_resource("chr/c.mot", 0)));
  result_put(HeapUsedBlocks(&MainHeap) - before_bad_bank);
  result_put(entry_word(find_resource("missing.seq", 0)));
  result_put(entry_word(find_resource("h", kResCollision)));  // "h.col"
  // A 40-character name keeps its last 31 characters; a path with the same tail finds it.
  ResEntry* tail = find_resource("0123456789/resources/with_a_long_name.tuv", kResTuv);
  result_put(entry_word(tail));
  result_put(find_resource("xyz3456789/resources/with_a_long_name.tuv", kResTuv) == tail);
  result_put(ResCount());
  ResSetNext(sized, 0);
  result_put(find_resource("anything", kResScript) == sized);
  result_put(ResNth(0) == script);
  result_put(ResNth(700) == nullptr);
  result_put(ResSetDefaultFlags(0xFFFFFFFFu));
  result_put(ResSetDefaultFlags(0));
  // Releases by data (only with a type bit), by name, by group and by type.
  result_put(ResReleaseByData(sized->data, 0x100, -1));
  result_put(ResReleaseByData(sized->data, kResBam, -1));
  result_put(ResReleaseByName("chr/a.seq", 0, 0, -1));
  ResSetGroup(5);
  find_resource("chr/a.seq", 0);
  ResSetGroup(-1);
  result_put(ResReleaseByType(kResScript, 0, 5));
  result_put(ResReleaseByType(kResAmo, kResBpo, -1));
  result_put(ResReleaseByType(0, 0, -1));
  result_put(ResCount());
  result_put(HeapUsedBlocks(&MainHeap) - blocks);
  // The chunks of the .par images.
  for (uint32_t i = 1; i < image_count; ++i) {
    const uint8_t* chunk = static_cast<const uint8_t*>(
        ResParChunk(images[i].bytes, images[i].size, images[i].name));
    result_put(chunk != nullptr ? static_cast<uint32_t>(chunk - images[i].bytes) : 0);
  }
}

// Image 0: "fpack/res.fpk" with "chr/body.psp.gmo", "chr/arm.gmo", "stg/floor.psp.gmo" and
// "bad.psp.gmo"
// (no GMO header), over the model allocators the render start-up installs.
void models() {
  start_bank(64, 0x80000);
  FpackTableInit(kFpackSlots);
  FileSetSource(kFileSourceDisc);
  bank_images();
  FpackOpen("fpack/res.fpk", 0);
  ResInit(700);
  SysRenderInit(0);
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  ResEntry* body = find_resource("chr/body.psp.gmo", 0);  // the type from the name
  result_put(entry_word(body));
  if (body == nullptr) return;
  auto* model = static_cast<GmoModel*>(body->data);
  result_put(body->size);
  // The file lies above everything else: a block taken from the top now lies below it.
  void* probe = HeapAllocTop(&MainHeap, 16);
  result_put(probe < body->file && body->file > body->data);
  HeapFree(&MainHeap, probe);
  result_put(model->state_bits);
  result_put(model->draw_options);
  result_put(static_cast<uint32_t>(model->motion_index));
  const int bones = GmoGetBoneCount(model);
  result_put(static_cast<uint32_t>(bones));
  // Every later request is a copy of its own, owned by the cached model.
  ResEntry* copy = find_resource("chr/body.psp.gmo", 0);
  result_put(entry_word(copy));
  if (copy == nullptr) return;
  auto* copied = static_cast<GmoModel*>(copy->data);
  result_put(copy != body && copied != model && copy->file == nullptr && copy->size == 0);
  result_put(copied->link.owner == &model->link);
  result_put(GmoGetBone(copied, 0) != GmoGetBone(model, 0) && GmoGetPart(copied, 0) == GmoGetPart(model, 0));
  result_put(GmoBoneGetModel(GmoGetBone(copied, 0)) == copied);
  // Asked by type ("chr/arm.gmo"): the same for a request's model bit.
  ResEntry* arm = find_resource("chr/arm", kResModel);
  result_put(entry_word(arm));
  ResEntry* again = find_resource("chr/arm", kResModel);
  result_put(entry_word(again));
  if (arm == nullptr || again == nullptr) return;
  result_put(again->data != arm->data && again->file == nullptr);
  // Stage and effect models lose render-state bit 0 and the root-matrix option.
  ResEntry* stage = find_resource("stg/floor.psp.gmo", 0);
  result_put(entry_word(stage));
  if (stage == nullptr) return;
  result_put(static_cast<GmoModel*>(stage->data)->state_bits);
  result_put(static_cast<GmoModel*>(stage->data)->draw_options);
  const uint32_t before_bad = HeapUsedBlocks(&MainHeap);
  result_put(entry_word(find_resource("bad.psp.gmo", 0)));  // no entry, the file given back
  result_put(HeapUsedBlocks(&MainHeap) - before_bad);
  result_put(ResCount());
  // The cached models go first; their copies live on without them.
  result_put(ResReleaseByType(kResModel, kResModelCopy, -1));
  result_put(copied->link.owner == nullptr && GmoGetBoneCount(copied) == bones &&
             GmoBoneGetModel(GmoGetBone(copied, 0)) == copied);
  result_put(ResReleaseByType(0, 0, -1));
  HeapCheck(&MainHeap);
  result_put(HeapUsedBlocks(&MainHeap) - blocks);
}

void font_module() {
  FpackInitDisc(kFileSourceDisc);
  SceKernelLMOption option = {sizeof(SceKernelLMOption), 2, 2, 0, 0, 1, {0, 0}};
  result_put(0xF0000001u);
  SysLoadDiscModule("disc0:/PSP_GAME/USRDIR/data/module/libfont.prx", &option, 0);
  result_put(0xF0000002u);
}

// The boot's four packs from the disc: the virtual time they take, in microseconds.
void boot_packs() {
  FpackInitDisc(kFileSourceDisc);
  const unsigned start = sceKernelGetSystemTimeLow();
  static const char* const kPacks[] = {"fpack/cmn/sys.fpk", "fpack/2d/cmn/0000.fpk",
                                       "fpack/cmn/0000.fpk", "fpack/eft/cmn/0000.fpk"};
  for (const char* pack : kPacks) GameLoadPackSync(pack);
  result_put(sceKernelGetSystemTimeLow() - start);
  result_put(FpackOpenCount());
}

void handles() {
  static const char kLoose[] = "disc0:/PSP_GAME/USRDIR/data/loose.txt";
  FileHandle disc;
  FileHandle stick;
  result_put(static_cast<uint32_t>(FileHandleInit(&disc, kLoose)));
  result_put(static_cast<uint32_t>(FileHandleInit(&stick, "ms0:PSP/x")));
  result_put(static_cast<uint32_t>(FileHandleInit(&stick, "umd0:")));
  int32_t missing = 0;
  result_put(static_cast<uint32_t>(FileHandleOpen(&missing, "umd0:", SCE_O_RDONLY)));
  result_put(static_cast<uint32_t>(FileHandleOpen(&missing, "ms0:PSP/x", SCE_O_RDONLY)));
  result_put(static_cast<uint32_t>(
      FileHandleOpen(&missing, "disc0:/PSP_GAME/USRDIR/data/none.txt", SCE_O_RDONLY)));
  result_put(missing < 0);
  result_put(static_cast<uint32_t>(FileHandleOpen(&disc.descriptor, kLoose, SCE_O_RDONLY)));
  static uint8_t buffer[64];
  result_put(static_cast<uint32_t>(FileHandleReadCb(&disc, buffer, 16)));
  result_put(sum(buffer, 16));
  result_put(static_cast<uint32_t>(FileSeek(&disc, 0, SCE_SEEK_SET)));
  result_put(static_cast<uint32_t>(FileHandleRead(&disc, buffer, 16)));
  result_put(sum(buffer, 16));
  result_put(static_cast<uint32_t>(FileHandleReadAsync(&disc, buffer, 16)));
  long long done = 0;
  result_put(static_cast<uint32_t>(FileHandleWaitAsync(&disc, &done)));
  result_put(static_cast<uint32_t>(done));
  result_put(sum(buffer, 16));
  result_put(static_cast<uint32_t>(FileHandleClose(&disc)));
  disc.descriptor = -1;
  result_put(static_cast<uint32_t>(FileHandleClose(&disc)));
  result_put(static_cast<uint32_t>(FileHandleTerm(&disc)));
}

// Each answer, then the whole seconds of virtual time it took.
void put_timed(uint32_t answer, unsigned int since) {
  result_put(answer);
  result_put((sceKernelGetSystemTimeLow() - since) / 1000000);
}

void disc_retry() {
  static const char kLoose[] = "disc0:/PSP_GAME/USRDIR/data/loose.txt";
  unsigned int since = sceKernelGetSystemTimeLow();
  put_timed(DiscFileSize("loose.txt"), since);
  since = sceKernelGetSystemTimeLow();
  put_timed(DiscFileSize("none.txt"), since);
  UmdIoInit();
  since = sceKernelGetSystemTimeLow();
  const SceUID fd = UmdIoOpen(kLoose, SCE_O_RDONLY, 0);
  put_timed(fd >= 0, since);
  sceIoClose(fd);
  since = sceKernelGetSystemTimeLow();
  put_timed(static_cast<uint32_t>(UmdIoOpen("disc0:/PSP_GAME/USRDIR/data/none.txt", SCE_O_RDONLY, 0)), since);
  since = sceKernelGetSystemTimeLow();
  put_timed(static_cast<uint32_t>(UmdIoOpen(kLoose, 2, 0)), since);  // write access: refused, not final
  UmdIoTerm();
}

// Each image's name is read as a pack while the installed copy is in use: its index, the
// installed flag after it, the byte size, and whether the opened pack holds "story.bin".
void installed_copy() {
  FpackInitDisc(kFileSourceDisc);
  InstalledUseSet(1);
  result_put(static_cast<uint32_t>(InstallCheckFolder(0)));
  result_put(static_cast<uint32_t>(InstallCheckFolder(2)));
  for (uint32_t i = 0; i < image_count; ++i) {
    OptionsSetWord(1);
    const int index = load_pack(images[i].name, 0x100);
    result_put(static_cast<uint32_t>(index));
    result_put(OptionsGetWord());
    result_put(static_cast<uint32_t>(GameFpackRead.byte_size));
    result_put(index > 0 ? FpackMemberSize("story.bin") : 0xDEAD);
    if (index > 0) FpackClose(index);
  }
}

}  // namespace

extern "C" void test_main(void) {
  SysMemInit(kHeapBytes);
  take_images();
  switch (files_case) {
    case kBankRules:
      bank_rules();
      break;
    case kPackTable:
      pack_table();
      break;
    case kFileLoads:
      file_loads();
      break;
    case kDiscPacks:
      disc_packs();
      break;
    case kDiscRead:
      disc_read();
      break;
    case kSectorList:
      sector_list();
      break;
    case kChecks:
      checks();
      break;
    case kResources:
      resources();
      break;
    case kFontModule:
      font_module();
      break;
    case kBootPacks:
      boot_packs();
      break;
    case kHandles:
      handles();
      break;
    case kDiscRetry:
      disc_retry();
      break;
    case kModels:
      models();
      break;
    case kInstalledCopy:
      installed_copy();
      break;
    default:
      break;
  }
  result_put(0xF00000FFu);
}
