// BMP reader and writer: uncompressed 1-, 4-, 8-, 24- and 32-bit BMP files in, 24-bit BMP files out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mz8suite/features/mz8_imgsink.h"
#include "mz8suite/mz8mem.h"
#include "mz8suite/mz8win32.h"  // JPEG_MY_ERROR_BUFFER, where a refused BMP leaves its reason

class TIMAGE;

// True when DATA holds at least 54 bytes and starts with "BM".
bool identify_bmp(const uint8_t* data, size_t size);
// Reads the BMP file in DATA into SINK. False when it is not a BMP (ERROR left
// alone) or when it cannot be read (ERROR says why); SINK is untouched then.
bool decode_bmp(const uint8_t* data, size_t size, ImageSink& sink, std::string& error);
// Writes SOURCE as a 24-bit BMP file; false when it is too large to write.
bool encode_bmp(const ImageSource& source, std::vector<uint8_t>& out);

// The library's entry points over memory blocks, files and images.
MZBOOLEAN IDENTIFY_BMP(TMEMORY* MEMORY);
MZBOOLEAN IDENTIFY_BMP_FILE(const MZFILEPATH& FILENAME);
// Resizes IMAGE to the file's size and fills it; false (message in
// JPEG_MY_ERROR_BUFFER for a BMP it cannot read) leaves IMAGE as it was.
MZBOOLEAN LOAD_BMP_TO_IMAGE(TMEMORY* MEMORY, TIMAGE* IMAGE);
MZBOOLEAN LOAD_BMP_TO_IMAGE_FILE(const MZFILEPATH& FILENAME, TIMAGE* IMAGE);
// IMAGE as a 24-bit BMP in MEMORY (allocated to the file's size).
MZBOOLEAN SAVE_IMAGE_TO_BMP(TIMAGE* IMAGE, TMEMORY* MEMORY);
// The same saved as the file, atomically; false when it could not be written.
MZBOOLEAN SAVE_IMAGE_TO_BMP_FILE(TIMAGE* IMAGE, const MZFILEPATH& FILENAME);
