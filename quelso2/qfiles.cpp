// Toolkit file, path and text utilities on strings of at most 255 characters.
#include "quelso2/qfiles.h"

#include <cmath>
#include <string>
#include <vector>

#include "mz8suite/convert.h"
#include "mz8suite/mz8os.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

// Splits and builds paths, tests, makes and removes files and folders through the platform layer,
// and maps letter case byte by byte. The splitting functions scan backwards and go no further than
// the last delimiter. The read-only checks put the result of file_attributes into MYATTRIBUTES,
// then ask the user or clear the mark. Each such check overwrites that value, so it describes only
// the latest name.
MZINTEGER MYATTRIBUTES = 0;

namespace {

const UnitState files_state(quelso2_units(), MYATTRIBUTES);

bool is_delimiter(char c) { return c == '\\' || c == '/' || c == ':'; }

// Position just after the last delimiter (0 when there is none).
size_t after_last_delimiter(std::string_view s) {
  // i is one past the character looked at, so the unsigned count stops at 0 without wrapping. For
  // "dir/a" the result is 4.
  for (size_t i = s.size(); i > 0; --i)
    if (is_delimiter(s[i - 1])) return i;
  return 0;
}

}  // namespace

MZINTEGER file_attributes(const MZSTRING& name, platform::Spelling spelling) {
  platform::FileInfo info = platform::file_info(name.view(), spelling);
  if (!info.exists) return -1;
  // Exactly one of the folder and file bits is set; a read-only file gives 0x21.
  MZINTEGER a = info.is_dir ? FILE_ATTR_DIRECTORY : FILE_ATTR_ARCHIVE;
  if (info.read_only) a |= FILE_ATTR_READONLY;
  return a;
}

namespace {

std::string decimal(long long v) { return I2S(v).str(); }

// A name with every "/" doubled, so that it shows literally in message markup.
std::string literal_in_markup(std::string_view s) {
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '/') out += '/';
  }
  return out;
}

}  // namespace

// Maps single bytes, for example 0xE9 to 0xC9. 0xF7 stays as it is, and 0xFF becomes 0x59, which
// ansi_lower_char turns into 0x79, so a round trip does not restore it.
uint8_t ansi_upper_char(uint8_t c) {
  if (c >= 0x61 && c <= 0x7A) return uint8_t(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return uint8_t(c - 0x20);
  if (c == 0xFF) return 0x59;
  return c;
}

// 0xD7 is left alone, and so is 0xDF, which lies between the ranges of both case functions.
uint8_t ansi_lower_char(uint8_t c) {
  if (c >= 0x41 && c <= 0x5A) return uint8_t(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return uint8_t(c + 0x20);
  return c;
}

// 0 gives the program folder with a fixed name after it; arguments count from 1, and a number
// outside them gives an empty string.
MZSTRING PARAMSTR(MZINTEGER N) {
  if (N == 0) return MZSTRING(platform::program_folder()) + "brellies";
  const auto& args = platform::arguments();
  if (N < 0 || size_t(N) > args.size()) return MZSTRING();
  return MZSTRING(args[size_t(N) - 1]);
}

MZSTRING EXTRACTFILEPATH(const MZSTRING& STR) {
  // The delimiter stays with the path, so path and file name put together give STR again.
  return MZSTRING(STR.view().substr(0, after_last_delimiter(STR.view())));
}

MZSTRING EXTRACTFILENAME(const MZSTRING& STR) {
  return MZSTRING(STR.view().substr(after_last_delimiter(STR.view())));
}

MZSTRING EXTRACTFILEEXT(const MZSTRING& STR) {
  std::string_view s = STR.view();
  for (size_t i = s.size(); i > 0; --i) {
    // A dot in a folder name does not count: "a.b/c" has no extension.
    if (is_delimiter(s[i - 1])) break;
    if (s[i - 1] == '.') return MZSTRING(s.substr(i - 1));
  }
  return MZSTRING();
}

MZSTRING EXTRACTFILENAMEONLY(const MZSTRING& S) {
  MZSTRING name = EXTRACTFILENAME(S);
  // Only the last extension goes: "x.tar.gz" gives "x.tar", and ".cfg" gives an empty name.
  return LEFTSTR(name, MZINTEGER(name.size() - EXTRACTFILEEXT(name).size()));
}

MZSTRING GETLONGFILENAME(const MZSTRING& FILENAME) {
  platform::DirEntry e;
  return os_find_first_entry(FILENAME.view(), e) ? MZSTRING(e.name) : MZSTRING();
}

bool join_path(const MZSTRING& DIR, const MZSTRING& NAME, MZSTRING& PATH) {
  if (DIR.size() + NAME.size() > MZSTRING::kMax) return false;
  PATH = DIR + NAME;
  return true;
}

MZSTRING GETUNIQUEFILENAME(const MZSTRING& DIR, const MZSTRING& FILENAME, const MZSTRING& EXT) {
  // Tries the plain name first, then numbers from 2: "map.dat", "map_2.dat", "map_3.dat". DIR is
  // joined as it stands, so it must end in a delimiter, and the result comes back without it.
  for (long long n = 1;; ++n) {
    std::string name = FILENAME.str();
    if (n > 1) name += "_" + decimal(n);
    name += EXT.str();
    // A name that does not fit whole cannot be tested or used: a cut path
    // would name another file.
    if (DIR.size() + name.size() > MZSTRING::kMax) return MZSTRING();
    if (!FILEEXISTS(DIR + name)) return MZSTRING(name);
  }
}

MZBOOLEAN SETCURRENTDIR(const MZSTRING& STR) { return platform::set_working_folder(STR.view()); }

MZBOOLEAN CREATEDIR(const MZSTRING& STR) { return !STR.empty() && platform::make_dir(STR.view()); }

MZBOOLEAN REMOVEDIR(const MZSTRING& STR, platform::Spelling SPELLING) {
  // The entry is looked up with the same SPELLING as the removal, and a file under this name is
  // refused. DELETEFILE refuses folders in the same way.
  platform::FileInfo info = platform::file_info(STR.view(), SPELLING);
  return info.exists && info.is_dir && platform::remove_dir(STR.view(), SPELLING);
}

MZBOOLEAN DELETEFILE(const MZSTRING& STR, platform::Spelling SPELLING) {
  platform::FileInfo info = platform::file_info(STR.view(), SPELLING);
  return info.exists && !info.is_dir && platform::remove_file(STR.view(), SPELLING);
}

MZBOOLEAN FILEEXISTS(const MZSTRING& STR) {
  if (STR.empty()) return false;
  if (!os_has_wildcards(STR.view())) return platform::file_exists(STR.view());
  // A pattern counts as existing as soon as one entry matches it.
  platform::DirEntry e;
  return os_find_first_entry(STR.view(), e);
}

MZBOOLEAN MAKENOTREADONLY(const MZSTRING& FNAME) {
  MYATTRIBUTES = file_attributes(FNAME);
  // A missing file also gives true, as there is no mark to clear.
  if (MYATTRIBUTES == -1 || !(MYATTRIBUTES & FILE_ATTR_READONLY)) return true;
  if (!platform::set_read_only(FNAME.view(), false)) return false;
  MYATTRIBUTES &= ~FILE_ATTR_READONLY;
  return true;
}

MZBOOLEAN still_wanted_read_only(const MZSTRING& FNAME, const MZSTRING& THING, const MZSTRING& WHAT) {
  // Only answer 1, the OK button, is consent; any other answer leaves the file alone.
  return QMESSAGEWND5(-3, -1, MZSTRING("/hError. Read-Only ") + THING,
                      MZSTRING("/nThe ") + ANSILOWERCASE(THING) + ":/n/n", FNAME,
                      MZSTRING("/n/nIs marked read-only. Would you still like to ") + WHAT + " it.",
                      MZSTRING("/b&OK/b&Cancel#") + char(VK_ESCAPE)) == 1;
}

// The result reads the other way round from MAKENOTREADONLY: false means go on. A missing or
// writable file gives false without a question.
MZBOOLEAN CHECKFORREADONLY(const MZSTRING& FNAME, const MZSTRING& THING, const MZSTRING& WHAT,
                           platform::Spelling SPELLING) {
  MYATTRIBUTES = file_attributes(FNAME, SPELLING);
  if (MYATTRIBUTES == -1 || !(MYATTRIBUTES & FILE_ATTR_READONLY)) return false;
  if (!still_wanted_read_only(FNAME, THING, WHAT)) return true;
  if (platform::set_read_only(FNAME.view(), false, SPELLING)) {
    // Keeps MYATTRIBUTES in step with the file now that the mark is gone.
    MYATTRIBUTES &= ~FILE_ATTR_READONLY;
    return false;
  }
  // The bit stayed: going on would fail or, worse, look like success.
  QMESSAGEWND5(-3, -1, MZSTRING("/hError. Read-Only ") + THING,
               MZSTRING("/nThe read-only mark could not be removed from the ") +
                   ANSILOWERCASE(THING) + ":/n/n",
               FORMESSAGE(FNAME), MZSTRING(), MZSTRING());
  return true;
}

void delete_failed_message(MZINTEGER X, MZINTEGER Y, const MZSTRING& NAME) {
  QMESSAGEWND5(X, Y, "/hError/nCould not delete file/n/n", FORMESSAGE(NAME),
               "/n/nMaybe the file is read-only or write-protected.", MZSTRING(), MZSTRING());
}

MZSTRING ANSIUPPERCASE(const MZSTRING& STR) {
  MZSTRING out = STR;
  for (size_t i = 0; i < out.size(); ++i) out[i] = char(ansi_upper_char(uint8_t(out[i])));
  return out;
}

MZSTRING ANSILOWERCASE(const MZSTRING& STR) {
  MZSTRING out = STR;
  for (size_t i = 0; i < out.size(); ++i) out[i] = char(ansi_lower_char(uint8_t(out[i])));
  return out;
}

// Only 1 is singular; 0 and negative counts get the "s".
MZSTRING PLURILIZE(MZINTEGER A) { return A == 1 ? MZSTRING() : MZSTRING("s"); }

// A distance of exactly DIST is not further apart.
MZBOOLEAN FURTHERAPART(double R1, double R2, double DIST) { return std::abs(R1 - R2) > DIST; }

MZSTRING FORMESSAGE(const MZSTRING& STR) { return MZSTRING(literal_in_markup(STR.view())); }
