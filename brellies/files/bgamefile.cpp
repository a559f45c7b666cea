// The frame around every game file: whole-file reads and atomic saves of binary fields, with their failures caught.
#include "brellies/files/bgamefile.h"

#include <exception>

#include "quelso2/qvideo_globals.h"

bool read_game_file(const MZSTRING& PATH, const std::function<void(FieldFile&)>& fields) {
  FieldFile fi;
  try {
    fi.open_read(PATH.view());
    fields(fi);
    fi.close();
    return true;
  } catch (const std::exception&) {
    fi.close();
    return false;
  }
}

bool write_game_file(const MZSTRING& PATH, const std::function<void(FieldFile&)>& fields) {
  FieldFile fi;
  try {
    fi.create(PATH.view());
    fields(fi);
    fi.commit();
    return true;
  } catch (const std::exception&) {
    fi.close();  // discards the unfinished file
    return false;
  }
}

MZINTEGER game_message(const MZSTRING& WS, const MZSTRING& WS1, const MZSTRING& WS2,
                       const MZSTRING& WS3) {
  return QMESSAGEWND5(-1, -1, WS, WS1, WS2, WS3, MZSTRING());
}
