// BMP reader and writer: uncompressed 1-, 4-, 8-, 24- and 32-bit BMP files in, 24-bit BMP files out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mz8suite/features/mz8_imgsink.h"

// True when DATA holds at least 54 bytes and starts with "BM".
bool identify_bmp(const uint8_t* data, size_t size);
// Reads the BMP file in DATA into SINK. False when it is not a BMP (ERROR left
// alone) or when it cannot be read (ERROR says why); SINK is untouched then.
bool decode_bmp(const uint8_t* data, size_t size, ImageSink& sink, std::string& error);
// Writes SOURCE as a 24-bit BMP file; false when it is too large to write.
bool encode_bmp(const ImageSource& source, std::vector<uint8_t>& out);
