// The design family's files (designs, image designs, shapes, clipbits): the head, the shape body,
// the design and clipbit body with every check, read once from the start and drawn as they come.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;

// The newest format version this reader knows; 0 at start, and nothing here changes it.
extern MZINTEGER TAPVERSIONINDEX;

// The own-file marker that follows the program name on a design file's title line, and a shape
// file's trailer: constants of the design family, shared with its writer.
constexpr const char* DESIGN_MARKER = " Embroidery Design File - Format Header Follow";  // 46 characters
constexpr const char* SHAPE_TRAILER = "END";

enum class DesignKind { None, Design, ImageDesign, Shape, Clipbit };
// The kind of the type key ("qmvdesign", "^", "shape", "clipbit"); None for any other.
DesignKind design_kind(const MZSTRING& TYPEKEY);
// The extension a file of the kind must have, upper case with its full stop.
const char* design_extension(DesignKind KIND);

// The head of every such file.
struct DesignHead {
  MZSTRING TITLETEXT, VERSIONTEXT;
  MZINTEGER VERSIONINDEX = 0;
};

// Reads the file FNAME of the type key's kind, whose name without folder is FILENAME. Returns 0
// with the picture in IMAGE (which must be nil on entry), or an error code with IMAGE nil: 4 the
// file cannot be read or any other failure, 5 FILENAME does not fit the type key, 129 a shape's
// trailer or a shape cut short, and the body checks 12 to 141. TW and TH receive the size as
// stored. The version check is not applied here (design_version_check).
MZINTEGER read_design_file(const MZSTRING& FNAME, const MZSTRING& TYPEKEY, const MZSTRING& FILENAME, TIMAGE*& IMAGE,
                           MZINTEGER& TW, MZINTEGER& TH, DesignHead& HEAD);

// A failed read (RESULT above 0) of a file of the design product that has a newer format version
// than TAPVERSIONINDEX becomes -1; every other result stays.
MZINTEGER design_version_check(MZINTEGER RESULT, const DesignHead& HEAD);
