// Picture files loaded by their extension, and pictures fitted to the screen or to a box.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

// Outcome of the last MYLOADIMAGE.
constexpr MZINTEGER MYLOAD_OK = 0;           // loaded, or the file is missing or empty
constexpr MZINTEGER MYLOAD_EXTENSION = 1;    // unsupported extension
constexpr MZINTEGER MYLOAD_JPEG = 2;         // the JPEG reader failed
constexpr MZINTEGER MYLOAD_LIBRARY = 3;      // the library's loader failed
extern MZINTEGER MYLOADIMAGEERROR;

// A new image of the picture in the screen's format, owned by the caller, or nil. JPEG names
// (.JPG .JPE .JPEG .JFIF .JIF .QTG) go to the JPEG reader; .BMP .BMQ .GIF .PCX to the library's
// loader. The file is only read: its attributes stay as they are, and MYATTRIBUTES receives
// them without the read-only bit.
TIMAGE* MYLOADIMAGE(const MZSTRING& FILENAME);
// Longest side of a picture for the program's own screens (at most 640 x 480 are shown).
constexpr MZINTEGER SCREEN_PICTURE_MAX_SIDE = 4096;
// MYLOADIMAGE for a picture of the program's own screens (backgrounds, title pictures,
// thumbnails): one with a side beyond SCREEN_PICTURE_MAX_SIDE is refused from its header, with
// the outcome of an unreadable file.
TIMAGE* load_screen_picture(const MZSTRING& FILENAME);
// The picture (load_screen_picture), shrunk when it does not fit the back buffer (the loaded image itself when it
// fits); nil when it cannot be loaded.
void LOADMYSCREENIMAGE(TIMAGE*& TITLEIMAGE, const MZSTRING& FNAME);
// A new image of the largest size with the picture's aspect ratio that fits W x H.
void LOADMYSCREENIMAGE2(TIMAGE*& TITLEIMAGE, const MZSTRING& FNAME, MZINTEGER W, MZINTEGER H);
