// mz8os: operating-system queries: system name and version, memory, the
// program's folder, the current folder and file existence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mz8suite/mz8suite.h"
#include "platform/platform.h"

constexpr MZINTEGER OSTYPE_MSDOS = 0;
constexpr MZINTEGER OSTYPE_OS2 = 1;
constexpr MZINTEGER OSTYPE_OS2WARP = 2;
constexpr MZINTEGER OSTYPE_OPENDOS = 3;
constexpr MZINTEGER OSTYPE_LINUX = 4;
constexpr MZINTEGER OSTYPE_WIN3X = 5;
constexpr MZINTEGER OSTYPE_WIN95 = 6;
constexpr MZINTEGER OSTYPE_WIN98 = 7;
constexpr MZINTEGER OSTYPE_WINME = 8;
constexpr MZINTEGER OSTYPE_WINNT = 9;
constexpr MZINTEGER OSTYPE_WIN2K = 10;
constexpr MZINTEGER OSTYPE_WINXP = 11;
constexpr MZINTEGER OSTYPE_WINNEW = 12;
constexpr MZINTEGER OSTYPE_UNKNOWN = 20;

constexpr uint32_t OSFLAG_NONE = 0;
constexpr uint32_t OSFLAG_STEALTH = 1;

struct TOSINFO {
  MZINTEGER OSTYPE = OSTYPE_UNKNOWN;
  MZVERSION OSVERSION = 0;
  uint32_t OSFLAGS = OSFLAG_NONE;
};

// This system reports itself as OSTYPE_LINUX with the kernel's major and minor
// version.
void OS_DETECT(TOSINFO& OSINFO);
MZSTRING OS_SYSTEMNAME();
// Physical memory in bytes, rounded up to a whole MiB. 64-bit: machines with
// 2 GiB or more are the rule.
int64_t OS_TOTALMEMORY();
MZBOOLEAN OS_ISDOS();
MZBOOLEAN OS_ISWINDOWS();
MZBOOLEAN OS_ISWINDOWSNT();
uint16_t OS_DATASEL();
MZSTRING OS_BUILDSTAMP();
MZSTRING OS_TARGETTEXT();
MZBOOLEAN OS_HASSOURCELINES();

MZSTRING DIR_APPHOME();
MZBOOLEAN DIR_CHANGEDIR(const MZSTRING& DIR);
MZSTRING DIR_CURRENTDIR();
// Files and folders both count; a name with wildcards (* ?) in its last part
// counts when anything matches; the empty name gives false.
MZBOOLEAN DIR_FILEEXISTS(const MZFILEPATH& FILENAME);
// Not available here: this system starts no other programs. Returns false.
MZBOOLEAN EXECUTE_APP(const MZFILEPATH& FILENAME, const MZSTRING& CMDLINE);

// Our helpers, shared with the toolkit's file-size query.
// Rounds a byte count up to a whole multiple of 1,048,576.
int64_t os_round_up_to_mib(uint64_t bytes);
// Whether a name's last part holds a wildcard.
bool os_has_wildcards(std::string_view name);
// Case-insensitive match of a name against a pattern with * and ? (a trailing
// ".*" also matches names without an extension).
bool os_wildcard_match(std::string_view pattern, std::string_view name);
// The names in FOLDER that match MASK and fit in a short string, in the listed order (by name,
// letter case ignored); folders among them only when KEEP_FOLDERS. None when it cannot be listed.
std::vector<std::string> os_list_names(std::string_view folder, std::string_view mask, bool keep_folders);
// The system's one directory search: the first entry a search for the name
// finds. A plain last part finds its exact spelling first, then one equal but
// for letter case; a last part with wildcards finds the first match in the
// folder's listed order; wildcards before the last part find nothing. False
// when nothing is found.
bool os_find_first_entry(std::string_view name, platform::DirEntry& found);
