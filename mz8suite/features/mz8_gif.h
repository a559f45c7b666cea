// GIF reader: one frame of a GIF87a/GIF89a file, with its colour table, interlacing and transparency.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/mz8mem.h"
#include "mz8suite/mz8types.h"

class TIMAGE;

// Decodes frame FRAMENUM (counted from 1) of the GIF file in DATA into SINK.
// Every failure (signature, truncation, sizes, bad colour index, bad code size)
// raises the library's exception; a bad LZW code only ends the frame.
void decode_gif(const uint8_t* data, size_t size, ImageSink& sink, MZINTEGER framenum);

// The file's first three bytes are "GIF"; a file that cannot be opened raises.
MZBOOLEAN FILEISGIF(const MZFILEPATH& FILEPATH);
void LOADGIFFILE(const MZFILEPATH& FILEPATH, TIMAGE* TARGET);
// LOADGIFFILE (frame 1) when FILEISGIF; returns FILEISGIF.
MZBOOLEAN DETECTLOAD_GIF(const MZFILEPATH& FILEPATH, TIMAGE* TARGET);
// Decodes frame FRAMENUM of the GIF file in MEMORY into TARGET.
void DECODEGIF(TMEMORY* MEMORY, TIMAGE* TARGET, MZINTEGER FRAMENUM);
