// mz8os: operating-system queries: system name and version, memory, the
// program's folder, the current folder and file existence.
#include "mz8suite/mz8os.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// Answers questions about the running system and looks up files by name, asking the platform layer
// afresh on each call instead of caching. OS_DETECT turns the kernel name into a TOSINFO, which
// OS_SYSTEMNAME and OS_ISWINDOWSNT then interpret. Name lookups meet in os_find_first_entry: it
// cuts the name after its last separator, lists the folder in front and compares the entries with
// what follows, using os_wildcard_match when that part holds a wildcard. DIR_FILEEXISTS is that
// search with the entry thrown away.
const bool registered = (MZ8REGISTER("mz8os", MZ8VERSION(0, 72, 7)), true);

constexpr uint64_t kMiB = 1048576;

// "Linux 6.1.0-18-amd64 x86_64": the numbers after the first space.
void kernel_version(const std::string& name, int& major, int& minor) {
  // Both start at zero because the digits are accumulated into them, and a name without a space
  // leaves them so.
  major = minor = 0;
  size_t i = name.find(' ');
  if (i == std::string::npos) return;
  ++i;
  // Reads digits at the shared position i and leaves i on the first non-digit, so the caller can
  // test for the dot. Capping inside the loop keeps the int from overflowing on a long run of
  // digits: the largest value before the cap is 65535 * 10 + 9.
  auto number = [&](int& out) {
    bool any = false;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
      out = out * 10 + (name[i] - '0');
      if (out > 65535) out = 65535;
      ++i;
      any = true;
    }
    return any;
  };
  if (number(major) && i < name.size() && name[i] == '.') {
    ++i;
    number(minor);
  }
}

bool same_char(char a, char b) { return platform::fold_case(uint8_t(a)) == platform::fold_case(uint8_t(b)); }

bool match_from(std::string_view p, std::string_view n) {
  // Iterative matcher with one backtrack point for the last '*'.
  size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    // A '*' in the pattern is kept out of this branch even when the name has a '*' at the same
    // place; otherwise it would be used up as a plain character.
    if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && same_char(p[pi], n[ni])))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      // The star first stands for nothing; mark remembers where in the name its stretch began.
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star swallows one more character and matching resumes behind it.
      // "a*c" on "abcc": the star takes "b", 'c' matches too early, then the star takes "bc" and
      // the final 'c' fits.
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Trailing stars may match nothing, but any other pattern character left over means the name was
  // too short.
  return pi == p.size();
}

bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

// Position just after the last separator (0 when there is none).
size_t last_part_start(std::string_view s) {
  // i is one past the character tested, so the unsigned counter stops at 0 without wrapping and is
  // itself the answer: "C:\a\b.txt" gives 5.
  for (size_t i = s.size(); i > 0; --i)
    if (is_separator(s[i - 1])) return i;
  return 0;
}

}  // namespace

int64_t os_round_up_to_mib(uint64_t bytes) {
  // Adding the remainder's unit after the division avoids the overflow that adding kMiB - 1 first
  // could cause near the top of the range. 1048577 bytes give 1 + 1 = 2 MiB.
  const uint64_t mibs = bytes / kMiB + (bytes % kMiB ? 1 : 0);
  if (mibs > static_cast<uint64_t>(INT64_MAX) / kMiB) return INT64_MAX;  // saturates
  return static_cast<int64_t>(mibs * kMiB);
}

bool os_has_wildcards(std::string_view name) {
  return name.substr(last_part_start(name)).find_first_of("*?") != std::string_view::npos;
}

bool os_wildcard_match(std::string_view pattern, std::string_view name) {
  if (match_from(pattern, name)) return true;
  // "readme.*" fails on "readme" above because the dot has no partner, so the pattern is tried
  // again as "readme". A name that has a dot gets no second try.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return match_from(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

std::vector<std::string> os_list_names(std::string_view folder, std::string_view mask, bool keep_folders) {
  std::vector<std::string> names;
  std::vector<platform::DirEntry> entries;
  // A folder that cannot be listed and one without matches look the same to the caller.
  if (!platform::list_dir(folder, entries)) return names;
  for (const platform::DirEntry& e : entries)
    if ((keep_folders || !e.is_dir) && e.name.size() <= MZSTRING::kMax && os_wildcard_match(mask, e.name))
      names.push_back(e.name);
  return names;
}

bool os_find_first_entry(std::string_view name, platform::DirEntry& found) {
  // Cleared first, so a false result never leaves an earlier entry in the caller's variable.
  found = platform::DirEntry();
  if (name.empty()) return false;
  const size_t cut = last_part_start(name);
  std::string folder(name.substr(0, cut));
  const std::string_view last = name.substr(cut);
  const bool wild = last.find_first_of("*?") != std::string_view::npos;
  if (folder.find_first_of("*?") != std::string::npos) return false;  // wildcards only in the last part
  std::vector<platform::DirEntry> entries;
  // A name without a folder part is searched in the working folder. With an empty last part there
  // is nothing to compare, so the listing is skipped and file_info decides.
  const bool listed = !last.empty() && platform::list_dir(folder.empty() ? platform::working_folder() : folder, entries);
  if (wild) {
    for (const auto& e : entries)
      if (os_wildcard_match(last, e.name)) {
        found = e;
        return true;
      }
    return false;
  }
  // A plain name: the exact spelling first, then one equal but for letter case.
  if (listed) {
    // Two passes are needed: with both "Readme" and "README" present, a single case-blind pass
    // would return whichever is listed first, even when the other was asked for exactly.
    for (const auto& e : entries)
      if (e.name == last) {
        found = e;
        return true;
      }
    for (const auto& e : entries)
      if (platform::same_folded(e.name, last)) {
        found = e;
        return true;
      }
  }
  // A root, a name with a trailing separator, or a folder that cannot be listed.
  platform::FileInfo fi = platform::file_info(name);
  if (!fi.exists) return false;
  // Only the part after the last separator is stored, so a name ending in a separator yields an
  // entry with an empty name.
  found.name = std::string(last);
  found.is_dir = fi.is_dir;
  found.read_only = fi.read_only;
  found.size = fi.is_dir ? 0 : fi.size;
  found.mtime = fi.mtime;
  return true;
}

void OS_DETECT(TOSINFO& OSINFO) {
  int major = 0, minor = 0;
  kernel_version(platform::os_name(), major, minor);
  OSINFO.OSTYPE = OSTYPE_LINUX;
  OSINFO.OSVERSION = MZ8VERSION(major, minor, 0);
  OSINFO.OSFLAGS = OSFLAG_NONE;
}

MZSTRING OS_SYSTEMNAME() {
  TOSINFO info;
  OS_DETECT(info);
  // Indexed by OSTYPE, so the order must follow the OSTYPE_ constants from 0 to 11. Slot 9,
  // OSTYPE_WINNT, is blank because the branch before the lookup handles it, as it does
  // OSTYPE_WINNEW, which lies beyond the table. An unknown type leaves the text empty.
  static const char* const kNames[] = {"MS-DOS", "OS/2", "OS/2 WARP", "OpenDOS", "Linux",
                                       "Windows 3.x", "Windows 95", "Windows 98", "Windows ME",
                                       "", "Windows 2000", "Windows XP"};
  MZSTRING s;
  if (info.OSTYPE == OSTYPE_WINNT || info.OSTYPE == OSTYPE_WINNEW)
    s = "Windows NT " + MZ8VERSIONSTR(info.OSVERSION);
  else if (info.OSTYPE >= 0 && info.OSTYPE <= OSTYPE_WINXP)
    s = kNames[info.OSTYPE];
  if (info.OSTYPE >= OSTYPE_MSDOS && info.OSTYPE <= OSTYPE_LINUX) s += " v" + MZ8VERSIONSTR(info.OSVERSION);
  if (info.OSFLAGS & OSFLAG_STEALTH) s += " [Stealth mode]";
  return s;
}

int64_t OS_TOTALMEMORY() { return os_round_up_to_mib(platform::memory_info().total); }

MZBOOLEAN OS_ISDOS() { return false; }
MZBOOLEAN OS_ISWINDOWS() { return true; }
MZBOOLEAN OS_ISWINDOWSNT() {
  TOSINFO info;
  OS_DETECT(info);
  return info.OSTYPE >= OSTYPE_WINNT && info.OSTYPE <= OSTYPE_WINNEW;
}

// A flat address space has no selectors; the memory blocks only carry it along.
uint16_t OS_DATASEL() { return 0x2B; }

MZSTRING OS_BUILDSTAMP() {
  // __DATE__ is "Mmm dd yyyy"; the stamp reads "yyyy/mm/dd @ hh:mm:ss".
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::string date = __DATE__;
  // Each month takes three letters, so the offset divided by 3 is the month counted from 0: "Mar"
  // is at 6, giving 6 / 3 + 1 = 3.
  int month = static_cast<int>(std::string(kMonths).find(date.substr(0, 3)) / 3 + 1);
  std::string day = date.substr(4, 2);
  // __DATE__ pads a one-digit day with a space, which would break the fixed width of the stamp.
  if (day[0] == ' ') day[0] = '0';
  std::string mm = month < 10 ? "0" + std::to_string(month) : std::to_string(month);
  return MZSTRING(date.substr(7, 4) + "/" + mm + "/" + day + " @ " + __TIME__);
}

MZSTRING OS_TARGETTEXT() { return "Windows GUI"; }
MZBOOLEAN OS_HASSOURCELINES() { return true; }

MZSTRING DIR_APPHOME() { return MZSTRING(platform::program_folder()); }

MZBOOLEAN DIR_CHANGEDIR(const MZSTRING& DIR) { return platform::set_working_folder(DIR.view()); }

MZSTRING DIR_CURRENTDIR() {
  // As the system reports it: no trailing separator except at a root.
  std::string s = platform::working_folder();
  // The three-character form "C:\" keeps its backslash, since "C:" alone would no longer name the
  // root; the size test likewise spares a lone "\".
  if (s.size() > 1 && s.back() == '\\' && !(s.size() == 3 && s[1] == ':')) s.pop_back();
  return MZSTRING(s);
}

MZBOOLEAN DIR_FILEEXISTS(const MZFILEPATH& FILENAME) {
  platform::DirEntry found;
  return os_find_first_entry(FILENAME.view(), found);
}

MZBOOLEAN EXECUTE_APP(const MZFILEPATH&, const MZSTRING&) { return false; }
