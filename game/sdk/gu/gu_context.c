/* The graphics library's lists, buffers and display (sdk/gu.h). */
#include "gu_context.h"

#include "sdk/ge.h"
#include "sdk/system.h"

/* Both ids start at -1, as 0 may be a real one. */
GuContext gu_context = {.list_id = -1, .callback_slot = -1};

/* Room kept at a list's end for its FINISH and END. */
enum { kClosingWords = 2 };

static void on_finish(int data, void* argument, const void* after_end) {
  (void)argument;
  (void)after_end;
  /* Looked up at each finish, so gu_set_finish_callback takes effect without registering with the
     GE again. */
  if (gu_context.finish) gu_context.finish(data);
}

void gu_init(void) {
  const GeCallbackData callbacks = {0, 0, on_finish, 0};
  gu_context.callback_slot = sceGeSetCallback(&callbacks);
  gu_context.video_base = (uint32_t)(uintptr_t)sceGeEdramGetAddr();
  gu_context.list_id = -1;
}

void gu_term(void) {
  /* Waits for the GE before the callback goes, so that lists still running can report their
     finish. */
  gu_sync();
  if (gu_context.callback_slot >= 0) sceGeUnsetCallback(gu_context.callback_slot);
  gu_context.callback_slot = -1;
  gu_context.list_id = -1;
}

/* Sends draw and depth buffer settings together. The width words also carry the top byte of each
   offset, in bits 16 to 23, so an offset and its width must be sent as a pair. */
static void buffer_commands(void) {
  const GuContext* gu = &gu_context;
  gu_command(GE_CMD_FRAMEBUFFER_FORMAT, (uint32_t)gu->draw_format);
  gu_command(GE_CMD_FRAMEBUFFER_ADDRESS, gu->draw_offset);
  gu_command(GE_CMD_FRAMEBUFFER_WIDTH,
             ((gu->draw_offset >> 8) & 0xFF0000u) | (uint32_t)gu->draw_width);
  gu_command(GE_CMD_DEPTH_BUFFER_ADDRESS, gu->depth_offset);
  gu_command(GE_CMD_DEPTH_BUFFER_WIDTH,
             ((gu->depth_offset >> 8) & 0xFF0000u) | (uint32_t)gu->depth_width);
}

int gu_start(void* buffer, size_t bytes) {
  const size_t words = bytes / 4;
  if (words < kClosingWords) return -1;
  /* The writer sees a buffer two words shorter than it is; gu_finish gives these back for the
     closing commands. A 64-byte buffer leaves 14 words. */
  ge_list_begin(&gu_context.writer, (uint32_t*)buffer, words - kClosingWords);
  /* Queued stalled at its start: the GE runs it as far as each gu_finish wrote. */
  const int id = sceGeListEnQueue(buffer, buffer, gu_context.callback_slot, 0);
  if (id < 0) return id;
  gu_context.list_id = id;
  buffer_commands();
  return 0;
}

size_t gu_finish(void) {
  GeListWriter* writer = &gu_context.writer;
  if (gu_context.list_id < 0) return 0;
  /* A list that ran out of room still ends, at the room kept for it. */
  writer->end += kClosingWords;
  /* Without this the closing words would be refused, and the list would have no end. */
  writer->overflow = 0;
  ge_list_finish_and_end(writer, 0);
  /* The end is in place before the stall address moves past it, so the GE never runs into
     unwritten words. */
  sceGeListUpdateStallAddr(gu_context.list_id, writer->next);
  /* A second gu_finish now returns 0 and writes nothing. */
  gu_context.list_id = -1;
  return ge_list_size(writer) * 4;
}

void gu_sync(void) { sceGeDrawSync(GE_SYNC_WAIT); }

GeListWriter* gu_list(void) { return &gu_context.writer; }

void gu_set_finish_callback(GuFinishCallback callback) { gu_context.finish = callback; }

/* The values are kept in any case; with no list open, the next gu_start sends them. */
void gu_draw_buffer(int format, uint32_t offset, int buffer_width) {
  gu_context.draw_format = format;
  gu_context.draw_offset = offset;
  gu_context.draw_width = buffer_width;
  if (gu_context.list_id >= 0) buffer_commands();
}

void gu_display_buffer(int width, int height, uint32_t offset, int buffer_width) {
  gu_context.display_width = width;
  gu_context.display_height = height;
  gu_context.display_offset = offset;
  gu_context.display_buffer_width = buffer_width;
  sceDisplaySetMode(0, width, height);
}

void gu_depth_buffer(uint32_t offset, int buffer_width) {
  gu_context.depth_offset = offset;
  gu_context.depth_width = buffer_width;
  if (gu_context.list_id >= 0) buffer_commands();
}

static void show_display_buffer(void) {
  const GuContext* gu = &gu_context;
  /* With the display off, a null address is passed in place of the buffer. */
  void* shown = gu->display_on ? (void*)(uintptr_t)(gu->video_base + gu->display_offset) : 0;
  sceDisplaySetFrameBuf(shown, gu->display_buffer_width, gu->draw_format, DISPLAY_SET_NEXT_FRAME);
}

/* Exchanges the two offsets and returns the new draw offset. It writes no list command: the GE
   learns the new target when buffer_commands next runs, normally in gu_start. The shown buffer
   takes the draw buffer's pixel format. */
uint32_t gu_swap_buffers(void) {
  GuContext* gu = &gu_context;
  const uint32_t shown = gu->display_offset;
  gu->display_offset = gu->draw_offset;
  gu->draw_offset = shown;
  show_display_buffer();
  return gu->draw_offset;
}

void gu_display(int on) {
  gu_context.display_on = on != 0;
  show_display_buffer();
}

uint32_t gu_draw_buffer_offset(void) { return gu_context.draw_offset; }
