// Toolkit file, path and text utilities on strings of at most 255 characters.
#pragma once

#include "mz8suite/mz8strng.h"  // LEFTSTR and RIGHTSTR
#include "mz8suite/mz8types.h"
#include "platform/platform.h"  // platform::Spelling

// Attributes last read by CHECKFORREADONLY or MAKENOTREADONLY (-1: not found).
// Bit 0 read-only, 0x10 folder, 0x20 an ordinary file.
extern MZINTEGER MYATTRIBUTES;

constexpr MZINTEGER FILE_ATTR_READONLY = 0x01;
constexpr MZINTEGER FILE_ATTR_DIRECTORY = 0x10;
constexpr MZINTEGER FILE_ATTR_ARCHIVE = 0x20;
// The attribute bits of a file or folder; -1 when it is missing.
MZINTEGER file_attributes(const MZSTRING& NAME, platform::Spelling SPELLING = platform::Spelling::AnyCase);

// Names and paths. Delimiters are "\", "/" and ":".
MZSTRING PARAMSTR(MZINTEGER N);
MZSTRING EXTRACTFILEPATH(const MZSTRING& STR);
MZSTRING EXTRACTFILENAME(const MZSTRING& STR);
MZSTRING EXTRACTFILEEXT(const MZSTRING& STR);
MZSTRING EXTRACTFILENAMEONLY(const MZSTRING& S);
MZSTRING GETLONGFILENAME(const MZSTRING& FILENAME);
MZSTRING GETUNIQUEFILENAME(const MZSTRING& DIR, const MZSTRING& FILENAME, const MZSTRING& EXT);
// DIR + NAME into PATH; false (PATH untouched) when the two do not fit in one string, since a
// cut path would name another file.
bool join_path(const MZSTRING& DIR, const MZSTRING& NAME, MZSTRING& PATH);

// Folders and files; each is true on success. SPELLING Exact acts only on the entry spelled so,
// never on another one whose name differs in letter case.
MZBOOLEAN SETCURRENTDIR(const MZSTRING& STR);
MZBOOLEAN CREATEDIR(const MZSTRING& STR);
MZBOOLEAN REMOVEDIR(const MZSTRING& STR, platform::Spelling SPELLING = platform::Spelling::AnyCase);
MZBOOLEAN DELETEFILE(const MZSTRING& STR, platform::Spelling SPELLING = platform::Spelling::AnyCase);
MZBOOLEAN FILEEXISTS(const MZSTRING& STR);
// Clears the read-only bit of an existing read-only file. False only when the
// bit was set and could not be cleared.
MZBOOLEAN MAKENOTREADONLY(const MZSTRING& FNAME);
// The question before WHAT (a verb) is done to the read-only THING ("File" or "Folder") FNAME,
// which leaves its mark as it is; true when the user still wants it done.
MZBOOLEAN still_wanted_read_only(const MZSTRING& FNAME, const MZSTRING& THING, const MZSTRING& WHAT);
// True when the caller must not go on: the user kept a read-only file, or the
// read-only bit could not be cleared (which is reported in a message window).
MZBOOLEAN CHECKFORREADONLY(const MZSTRING& FNAME, const MZSTRING& THING, const MZSTRING& WHAT,
                           platform::Spelling SPELLING = platform::Spelling::AnyCase);
// The window that tells a file could not be deleted, NAME shown literally in it, opened at
// X, Y as message windows take their place.
void delete_failed_message(MZINTEGER X, MZINTEGER Y, const MZSTRING& NAME);

// Texts.
MZSTRING ANSIUPPERCASE(const MZSTRING& STR);
MZSTRING ANSILOWERCASE(const MZSTRING& STR);
MZSTRING PLURILIZE(MZINTEGER A);
MZBOOLEAN FURTHERAPART(double R1, double R2, double DIST);
// STR with every "/" doubled, so that a name shows literally inside message markup.
MZSTRING FORMESSAGE(const MZSTRING& STR);

// The fixed case tables behind ANSIUPPERCASE and ANSILOWERCASE.
uint8_t ansi_upper_char(uint8_t c);
uint8_t ansi_lower_char(uint8_t c);

