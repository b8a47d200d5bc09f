/* The calls the font guest program imports (font_test_imports.csv). */
#ifndef FONT_CALLS_H
#define FONT_CALLS_H

/* The library calls back through allocate and release. With 32-bit pointers the struct is eleven
   words, and its field order is what the library reads from guest memory. */
typedef struct {
  unsigned user_data;
  unsigned font_count;
  unsigned cache_data;
  void* (*allocate)(void* user_data, unsigned size);
  void (*release)(void* user_data, void* block);
  unsigned open, close, read, seek, error, io_finish;
} FontLibParams;

/* x and y are 26.6 fixed point, so 1 << 6 is one pixel. */
typedef struct {
  unsigned pixel_format;
  int x, y;
  unsigned short width, height, bytes_per_line, unused;
  void* buffer;
} FontGlyphImage;

int sceKernelDelayThread(unsigned microseconds);
unsigned sceKernelGetSystemTimeLow(void);

/* Calls that return a handle report their status through error; most of the others return the
   status itself. */
unsigned sceFontNewLib(const FontLibParams* params, int* error);
int sceFontDoneLib(unsigned library);
unsigned sceFontOpen(unsigned library, int index, int mode, int* error);
int sceFontClose(unsigned font);
int sceFontGetFontInfo(unsigned font, void* info);
int sceFontGetCharInfo(unsigned font, unsigned code, void* info);
int sceFontGetCharGlyphImage_Clip(unsigned font, unsigned code, FontGlyphImage* image, int clip_x,
                                  int clip_y, int clip_width, int clip_height);
int sceFontSetAltCharacterCode(unsigned library, unsigned code);
int sceFontGetFontList(unsigned library, void* styles, int room);
int sceFontGetNumFontList(unsigned library, int* error);

/* Provided by the test host, which queues the handler as an interrupt. */
void font_test_raise_interrupt(void (*handler)(void));

#endif
