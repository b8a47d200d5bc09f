/* The SDK's display-list writer: every call once into a static buffer, then a writer that
   runs out of room. The result is the buffer's address, the word count, the overflow flag and
   the words; then the same for the small writer, with the guard words after its buffer. */
#include "guest_test.h"
#include "sdk/ge_list.h"

/* At fixed addresses: the lists hold their own addresses. */
static uint32_t list[96] FIXED_ADDRESS;
static uint32_t small[5 + 2] FIXED_ADDRESS;

static const float kMatrix[12] = {1.0f, -2.5f, 0.125f, 3.0f, 1e-3f, 7.75f,
                                  -0.0f, 65536.0f, 0.3f, -12.0f, 2.0f, 0.5f};

static void put_list(const GeListWriter* w, const uint32_t* buffer, unsigned words) {
  result_put(ge_address(buffer));
  result_put((unsigned)ge_list_size(w));
  result_put((unsigned)w->overflow);
  for (unsigned i = 0; i < words; ++i) result_put(buffer[i]);
}

void test_main(void) {
  GeListWriter w;
  ge_list_begin(&w, list, sizeof list / sizeof list[0]);
  ge_list_command(&w, GE_CMD_VERTEX_TYPE, 0x12345);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X, 240.0f);
  ge_list_float(&w, GE_CMD_VIEWPORT_SCALE_X + 1, -136.3f);
  ge_list_address(&w, GE_CMD_VERTEX_ADDRESS, 0x09ABCDEF);
  ge_list_matrix(&w, GE_CMD_WORLD_MATRIX_INDEX, kMatrix, 12);
  uint32_t* call = ge_list_call(&w, 0);
  uint32_t* jump = ge_list_jump(&w, 0x04000040);
  ge_list_origin(&w);
  ge_list_offset(&w, 0x0812345F);
  ge_list_return(&w);
  ge_list_signal(&w, GE_SIGNAL_CALLBACK, 0x1ABCD);
  ge_list_end(&w);
  ge_list_vertex_type(&w, 0x80011Cu);
  ge_list_address(&w, GE_CMD_INDEX_ADDRESS, 0x08ABC123);
  ge_list_primitive(&w, GE_PRIM_TRIANGLE_FAN, 0x1FFFF);
  unsigned char* data = (unsigned char*)ge_list_data(&w, 7);
  for (unsigned i = 0; i < 7; ++i) data[i] = (unsigned char)(0xA0 + i);
  ge_list_retarget(call, ge_address(data));
  ge_list_retarget(jump, ge_address(w.next));
  ge_list_finish_and_end(&w, 0x55);
  put_list(&w, list, (unsigned)ge_list_size(&w));

  /* Five words of room; the guard words after them must stay. */
  small[5] = 0x600DF00Du;
  small[6] = 0x600DF00Du;
  ge_list_begin(&w, small, 5);
  ge_list_command(&w, GE_CMD_NOP, 1);
  ge_list_address(&w, GE_CMD_INDEX_ADDRESS, 0x08001230);
  result_put(ge_list_matrix(&w, GE_CMD_VIEW_MATRIX_INDEX, kMatrix, 2) == 0);
  result_put(ge_list_data(&w, 8) == 0);
  ge_list_command(&w, GE_CMD_NOP, 2);
  result_put(ge_list_finish_and_end(&w, 1) == 0);
  put_list(&w, small, 7);
}
