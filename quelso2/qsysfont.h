// The system font of edit-field text: font handles made from LOGFONT records, and the font
// behind a handle.
#pragma once

#include <cstdint>

#include "quelso2/logfont.h"

class TFONT;

// A handle (never 0) of the system's face at the record's height; a height of 0 gives the
// default height. When the face cannot be opened the handle draws with the built-in font.
uintptr_t CreateFontIndirect(const LOGFONT& LF);
// Frees a handle; 0 and unknown handles are ignored.
void DeleteObject(uintptr_t HANDLE);
// The font that draws a handle's text: the built-in font for 0 and unknown handles.
TFONT* system_font_of(uintptr_t HANDLE);
