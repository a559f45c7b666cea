// PCX reader: run-length encoded 1-bit, 16-colour planar, 256-colour and 24-bit PCX files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mz8suite/features/mz8_imgsink.h"

// Decodes the PCX file in DATA into SINK. Every failure (encoding, truncation,
// sizes, a scan line too short for the width) raises the library's exception.
void decode_pcx(const uint8_t* data, size_t size, ImageSink& sink);
