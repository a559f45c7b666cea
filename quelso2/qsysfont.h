// The system's fonts: handles made from LOGFONT records, each a FreeType face found through
// fontconfig at the record's size and style, measured and rasterised bi-level.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "quelso2/logfont.h"

// A handle (never 0) of the face the record names, or of the nearest installed one (the system
// font DejaVu Sans when nothing matches). A height above 0 is the cell height, below 0 the
// character height, 0 the default; a width above 0 is the average character width. A weight
// of 600 or more asks for bold, LFITALIC for italic, and LFUNDERLINE and LFSTRIKEOUT draw
// their lines. When no face can be opened at all the handle measures nothing.
uintptr_t CreateFontIndirect(const LOGFONT& LF);
// Frees a handle; 0 and unknown handles are ignored.
void DeleteObject(uintptr_t HANDLE);

// The advance width and cell height of TEXT (every byte drawn, Windows-1252) in the font of
// HANDLE; 0 and unknown handles measure in the system font at the default size. False when
// the font has no face to measure with.
bool gdi_text_extent(uintptr_t HANDLE, std::string_view TEXT, int32_t& W, int32_t& H);
// A one-bit raster of TEXT, W x H bytes (row by row, 1 where the text has a pixel), with the
// top-left of the text cell at the origin; glyph parts beyond W x H are cut.
std::vector<uint8_t> gdi_text_raster(uintptr_t HANDLE, std::string_view TEXT, int32_t W, int32_t H);
