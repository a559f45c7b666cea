// PCX reader: run-length encoded 1-bit, 16-colour planar, 256-colour and 24-bit PCX files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/mz8mem.h"

class TIMAGE;

// Decodes the PCX file in DATA into SINK. Every failure (encoding, truncation,
// sizes, a scan line too short for the width) raises the library's exception.
void decode_pcx(const uint8_t* data, size_t size, ImageSink& sink);

// The file exists and its name ends in .PCX (any case); its contents are not read.
MZBOOLEAN FILEISPCX(const MZFILEPATH& FILEPATH);
void LOADPCXFILE(const MZFILEPATH& FILEPATH, TIMAGE* TARGET);
// LOADPCXFILE when FILEISPCX; returns FILEISPCX.
MZBOOLEAN DETECTLOAD_PCX(const MZFILEPATH& FILEPATH, TIMAGE* TARGET);
// Decodes the file in MEMORY from its stream position into TARGET.
void DECODEPCX(TMEMORY* MEMORY, TIMAGE* TARGET);
