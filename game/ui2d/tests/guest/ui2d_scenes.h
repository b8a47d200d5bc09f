// The 2D golden scenes, each drawn as one of the game's frames on a fresh world (heap, slots,
// queue, its pack banked and opened) after the graphics' start (Scene2dGraphics), their result
// words put in order; the drawing is finished when they return. The pack holds "2d/s.ttd" and,
// for the shapes scene, "font/1000.ttd".
#pragma once

#include <stdint.h>

// Result words: the picture slot's index, the number of pictures, the mid-flight part's x.
void Ui2dLayoutScene(uint8_t* pack, uint32_t size);
// Result words: the picture slot's index, the text box's number and its shown characters.
void Ui2dShapesScene(uint8_t* pack, uint32_t size);
// Result words: the picture slot's index, the flip-book target's image after 10 updates.
void Ui2dCasesScene(uint8_t* pack, uint32_t size);
// Result words: 1 when the pack opened, then each box's shown characters.
void Ui2dBoxesScene(uint8_t* pack, uint32_t size);
// Result words: FontTextureCreate's value, the glyphs cached, the three marquees' positions.
// It draws from the system fonts only: the pack is not read.
void Ui2dTextsScene(uint8_t* pack, uint32_t size);
// Result words: the picture slot's index, the alpha the 0x8 link copied to its part.
void Ui2dPlacementScene(uint8_t* pack, uint32_t size);
// Result words: 1 when both atlases registered, side 0's lead's trail of bar layer 1.
void Ui2dHudScene(uint8_t* pack, uint32_t size);
// The same two-side HUD in five bands, one a frame from the frame the lead tags out (the
// gauges' swap frames 0-4, the boost bar's and the icons' frames), each band the top 30 and
// the bottom 24 rows; the record panel a clock, then counts of 1, 2 and 1234. Result words: 1
// when both atlases registered, 1 when side 0's gauges are swapped.
void Ui2dHudStagesScene(uint8_t* pack, uint32_t size);
// Result words: 1 when the pack opened, the four atlases' slot indexes, 1 when the scene's
// layout was made. Scene `index` 0-4 (ui2d_menus_scene.cpp).
void Ui2dMenusScene(uint8_t* pack, uint32_t size, uint32_t index);
// Result words: the picture slot's index, the scene lists' commands once the instances have
// queued their parts (drawn at once by 56/0 or, with `by_calls`, by a direct Draw2dFlush),
// and after the frame.
void Ui2dDrawnInstancesScene(uint8_t* pack, uint32_t size, uint32_t by_calls);
