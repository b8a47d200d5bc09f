// The image and model loaders over files from the input, in both builds: the recompiled run
// and qemu-mipsel's must write the same words. Input records: {kind, a word, the file's bytes,
// the file padded to 4}; kinds 0 (image) and 1 (model) pass the word as the size the loader
// gets: each file is loaded, prepared, bound or cloned and released, and the words digest
// what loading built, with every pointer taken relative to its block, so that both builds'
// addresses give the same words. Kinds 3 and 4 repeat, the word's times, a model's load and
// preparation or its instance copy, for the benchmark's qemu figures; 2 ends the input.
#include "core/base/heap.h"
#include "guest_input.h"
#include "guest_test.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/image/img_texture.h"
#include "shared/ge_commands.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kMaxFile = 1u << 20;
constexpr uint32_t kHeapBytes = 6u << 20;
enum Kind : uint32_t { kImage, kModel, kEnd, kLoadRounds, kCloneRounds };

alignas(64) uint8_t heap_area[kHeapBytes];
alignas(16) uint8_t file[kMaxFile];
alignas(16) uint32_t list[256];

void* heap_alloc(uint32_t size) { return HeapAlloc(&MainHeap, size); }
void* heap_alloc_aligned(uint32_t size) { return HeapAllocAligned(&MainHeap, size); }
void heap_free(void* block) { HeapFree(&MainHeap, block); }

// FNV-1a over bytes.
uint32_t hash(uint32_t h, const void* data, uint32_t bytes) {
  const auto* at = static_cast<const uint8_t*>(data);
  for (uint32_t i = 0; i < bytes; ++i) h = (h ^ at[i]) * 16777619u;
  return h;
}

uint32_t hash_word(uint32_t h, uint32_t word) { return hash(h, &word, 4); }

uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// A picture or palette block: its bytes with the table's addresses made offsets again.
uint32_t hash_header(uint32_t h, const ImgPictureHeader* header) {
  if (header == nullptr) return hash_word(h, 0);
  const uint32_t entries = uint32_t{header->level_count} * header->frame_count;
  const auto* table = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(header) + header->table_offset);
  h = hash(h, header, header->table_offset);
  for (uint32_t i = 0; i < entries; ++i) h = hash_word(h, table[i] - address(header));
  const uint32_t pixels = header->table_offset + 4 * entries;
  return hash(h, reinterpret_cast<const uint8_t*>(header) + pixels, header->total_size - pixels);
}

uint32_t hash_image(uint32_t h, const ImgTexture* image) {
  h = hash_word(h, image->flags);
  h = hash_word(h, image->buffer_width | uint32_t{image->load_count} << 16);
  h = hash(h, image->uv, sizeof image->uv);
  h = hash_word(h, static_cast<uint32_t>(image->sequence_count));
  return hash_header(hash_header(h, image->picture), image->palette);
}

// The bind's words; address arguments are left out (their blocks are hashed above).
uint32_t hash_bind(uint32_t h, const ImgTexture* image) {
  uint32_t* next = list;
  uint32_t left = sizeof list;
  if (ImgWriteBind(image, &next, &left, 0xFFFF) == 0) return hash_word(h, 0xB1D0);
  for (uint32_t* at = list; at < next; ++at) {
    const uint32_t command = *at >> 24;
    const bool addressed = (command >= GE_CMD_TEXTURE_ADDRESS0 && command <= GE_CMD_CLUT_ADDRESS_UPPER) ||
                           command == GE_CMD_BASE || command == GE_CMD_CALL;
    h = hash_word(h, addressed ? command : *at);
  }
  return h;
}

void run_image(uint32_t size) {
  ImgTexture* image = ImgCreateTexture(nullptr);
  const int loaded = ImgLoad(image, file, size, 0);
  result_put(static_cast<uint32_t>(loaded));
  if (loaded == 1) {
    result_put(hash_image(2166136261u, image));
    result_put(static_cast<uint32_t>(ImgPrepare(image, 3)));
    result_put(hash_bind(2166136261u, image));
  }
  ImgRelease(image);
}

// The records' fields that hold no pointers, and the arrays they own.
uint32_t hash_bone(uint32_t h, const GmoBone* bone) {
  const auto* from = reinterpret_cast<const uint8_t*>(&bone->draw_part_count);
  const auto* to = reinterpret_cast<const uint8_t*>(&bone->model);
  h = hash_word(h, bone->flags);
  h = hash(h, from, static_cast<uint32_t>(to - from));
  h = hash(h, bone->draw_parts, 4u * static_cast<uint32_t>(bone->draw_part_count));
  h = hash(h, bone->morph_weights, 4u * static_cast<uint32_t>(bone->morph_count));
  h = hash(h, bone->blend_bones, 4u * static_cast<uint32_t>(bone->blend_bone_count));
  return hash(h, bone->blend_matrices, 64u * static_cast<uint32_t>(bone->blend_matrix_count));
}

uint32_t hash_part(uint32_t h, const GmoPart* part) {
  h = hash_word(h, static_cast<uint32_t>(part->mesh_count) | static_cast<uint32_t>(part->array_count) << 16);
  const uint32_t chunk_bytes = reinterpret_cast<const uint32_t*>(part->chunk)[1];
  h = hash(h, part->chunk, chunk_bytes);
  for (int32_t i = 0; i < part->array_count; ++i) h = hash_word(h, address(part->arrays[i]) - address(part->chunk));
  for (int32_t i = 0; i < part->mesh_count; ++i) {
    const GmoMesh* mesh = part->meshes[i];
    h = hash_word(h, address(mesh->chunk) - address(part->chunk));
    h = hash_word(h, static_cast<uint32_t>(mesh->material));
    h = hash(h, &mesh->subset_count, 4);
    h = hash(h, &mesh->bounds_count, sizeof(GmoMesh) - offsetof(GmoMesh, bounds_count));
  }
  return h;
}

uint32_t hash_material(uint32_t h, const GmoMaterial* material) {
  h = hash_word(h, material->flags);
  h = hash(h, &material->layer_count, sizeof(GmoMaterial) - offsetof(GmoMaterial, layer_count));
  for (int32_t i = 0; i < material->layer_count; ++i) {
    const GmoLayer* layer = material->layers[i];
    h = hash(h, &layer->flags, offsetof(GmoLayer, projection) - offsetof(GmoLayer, flags));
    h = hash(h, layer->uv, sizeof layer->uv);
    if (layer->projection != nullptr) h = hash(h, layer->projection, 64);
  }
  return h;
}

uint32_t hash_model(const GmoModel* model) {
  uint32_t h = hash_word(2166136261u, model->flags);
  h = hash(h, &model->bone_count, offsetof(GmoModel, extra) - offsetof(GmoModel, bone_count));
  h = hash(h, model->root, sizeof(GmoModel) - offsetof(GmoModel, root));
  h = hash(h, model->extra, model->extra_bytes);
  for (int32_t i = 0; i < model->bone_count; ++i) h = hash_bone(h, model->bones[i]);
  for (int32_t i = 0; i < model->part_count; ++i) h = hash_part(h, model->parts[i]);
  for (int32_t i = 0; i < model->material_count; ++i) h = hash_material(h, model->materials[i]);
  for (int32_t i = 0; i < model->texture_count; ++i) {
    const ImgTexture* image = model->textures[i]->image;
    h = image != nullptr ? hash_image(h, image) : hash_word(h, 0);
  }
  for (int32_t i = 0; i < model->motion_count; ++i) {
    const GmoMotion* motion = model->motions[i];
    h = hash(h, &motion->channel_count, sizeof(GmoMotion) - offsetof(GmoMotion, channel_count));
  }
  return h;
}

void run_model(uint32_t size) {
  GmoModel* model = GmoCreate(nullptr);
  const int loaded = GmoLoad(model, file, size, 0);
  result_put(static_cast<uint32_t>(loaded));
  if (loaded == 1) {
    result_put(hash_model(model));
    result_put(static_cast<uint32_t>(GmoPrepare(model, 4 | 2 | 8)));
    GmoModel* copy = GmoClone(model, 0x11);
    result_put(copy != nullptr ? hash_model(copy) : 0);
    GmoRelease(copy);
    GmoUnprepare(model, 4 | 2 | 8);
    result_put(hash_model(model));
  }
  GmoRelease(model);
}

// Rounds of GmoLoad with GmoPrepare (4|2|8), or of GmoClone (0x11); the rounds that worked.
void run_rounds(Kind kind, uint32_t rounds, uint32_t size) {
  GmoModel* source = kind == kCloneRounds ? GmoCreate(nullptr) : nullptr;
  if (source != nullptr && GmoLoad(source, file, size, 0) != 1) rounds = 0;
  uint32_t done = 0;
  for (uint32_t i = 0; i < rounds; ++i) {
    GmoModel* model = source != nullptr ? GmoClone(source, 0x11) : GmoCreate(nullptr);
    if (source == nullptr) done += GmoLoad(model, file, size, 0) == 1 && GmoPrepare(model, 4 | 2 | 8) == 1 ? 1 : 0;
    if (source != nullptr) done += model != nullptr ? 1 : 0;
    GmoRelease(model);
  }
  GmoRelease(source);
  result_put(done);
}

}  // namespace

extern "C" void test_main(void) {
  HeapInit(&MainHeap, heap_area, sizeof heap_area);
  ImgSetAllocators(heap_alloc, heap_free);
  ImgSetAllocator(heap_alloc_aligned, heap_free);
  ImgSetVideoAllocator(heap_alloc_aligned, heap_free);
  GmoSetAllocator(heap_alloc, heap_free);
  GmoSetListAllocator(heap_alloc_aligned, heap_free);
  GmoSetVideoAllocator(heap_alloc_aligned, heap_free);
  const uint32_t blocks = HeapUsedBlocks(&MainHeap);
  for (;;) {
    uint32_t head[3];  // kind, size passed, file bytes
    if (!guest_input_read(head, sizeof head) || head[0] == kEnd || head[0] > kCloneRounds ||
        head[2] > kMaxFile || !guest_input_read(file, (head[2] + 3) & ~3u)) {
      break;
    }
    if (head[0] == kImage) {
      run_image(head[1]);
    } else if (head[0] == kModel) {
      run_model(head[1]);
    } else {
      run_rounds(static_cast<Kind>(head[0]), head[1], head[2]);
    }
    result_put(HeapUsedBlocks(&MainHeap) - blocks);
  }
  HeapCheck(&MainHeap);
  result_put(0xF00000FFu);
}
