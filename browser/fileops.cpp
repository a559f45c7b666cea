// The browse dialog's file and folder operations: deleting and renaming after their questions,
// and going up one folder.
#include <string>
#include <vector>

#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qfiles.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qpointer.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwindow.h"

namespace {


// Questions and errors open at the pointer.
MZINTEGER ask(const MZSTRING& a, const MZSTRING& b = "", const MZSTRING& c = "", const MZSTRING& d = "",
              const MZSTRING& e = "") {
  return QMESSAGEWND5(-4, QMY, a, b, c, d, e);
}

// A name typed for a file or folder names one entry of the folder shown: nothing empty, no
// separator and no step out of the folder.
bool plain_name(const MZSTRING& s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\\' || s[i] == '/' || s[i] == '\0') return false;
  return true;
}

// Another entry of FOLDER than OLD is spelled NEW, letter case ignored.
bool clashes(const MZSTRING& folder, const MZSTRING& old_name, const MZSTRING& new_name) {
  std::vector<platform::DirEntry> entries;
  if (platform::list_dir(folder.view(), entries))
    for (const auto& e : entries)
      if (e.name != old_name.str() && ANSIUPPERCASE(MZSTRING(e.name)) == ANSIUPPERCASE(new_name)) return true;
  MZSTRING target;
  return ANSIUPPERCASE(new_name) != ANSIUPPERCASE(old_name) && join_path(folder, new_name, target) &&
         platform::file_exists(target.view());
}

}  // namespace

MZINTEGER BrowseDialog::MYDELETEFILE(const MZSTRING& OLDFILENAME, MZINTEGER FILET) {
  TBROWSEWND& rec = *WNDREC;
  const bool folder = FILET == KIND_FOLDER;
  const MZSTRING name = FORMESSAGE(EXTRACTFILENAME(OLDFILENAME));
  const MZSTRING question = folder ? "/hDelete Folder/nAre you sure you want to delete the folder/n/n "
                                   : "/hDelete File/nAre you sure you want to delete the file/n/n ";
  if (ask(question, name, MZSTRING("/b&Yes/b&No#") + char(VK_ESCAPE)) != 1) return 1;
  // The entry exactly as listed: when it has gone meanwhile, nothing else is touched.
  const platform::Spelling exact = platform::Spelling::Exact;
  // Deleting a name needs no write bit of its own, so a read-only entry is asked about and its mark
  // kept: the other names of a hard link share it, and a failed delete leaves the entry as it was.
  const MZINTEGER attributes = file_attributes(OLDFILENAME, exact);
  if (attributes != -1 && (attributes & FILE_ATTR_READONLY) &&
      !still_wanted_read_only(OLDFILENAME, folder ? "Folder" : "File", "delete"))
    return 1;
  MZSTRING dir;
  const bool removed = folder ? join_path(OLDFILENAME, "\\", dir) && REMOVEDIR(dir, exact)
                              : DELETEFILE(OLDFILENAME, exact);
  if (!removed) {
    if (folder)
      ask("/hError/nCould not delete the folder/n/n ", name, "/n/nMaybe it still contains files,",
          "/nor maybe the folder is read-only or write-protected.");
    else
      delete_failed_message(-4, QMY, EXTRACTFILENAME(OLDFILENAME));
    return 1;
  }
  // The neighbour in the old listing becomes the name the new listing selects; the parent
  // entry is no neighbour.
  const MZINTEGER next = FILEP2 + 1 < FILECOUNT ? FILEP2 + 1 : FILEP2 - 1;
  rec.FILENAME = next >= 0 && next < FILECOUNT && !is_parent_entry(next) && next != FILEP2 ? entry_name(next)
                                                                                            : MZSTRING("");
  CLEARPREVIEW(1);
  return 0;
}

MZSTRING BrowseDialog::MYRENAMEFILE(const MZSTRING& OLDFILENAME, MZINTEGER FILET) {
  TBROWSEWND& rec = *WNDREC;
  const bool folder = FILET == KIND_FOLDER;
  CLEARWEDITS();
  WEDIT[1] = OLDFILENAME;
  for (;;) {
    const MZSTRING old_shown = FORMESSAGE(OLDFILENAME);
    const MZINTEGER answer =
        folder ? ask("/hRename Folder/nPlease enter the new name of the folder/n/nOld Name: ", old_shown,
                     MZSTRING("/e^New Name:/b&OK/b&Cancel#") + char(VK_ESCAPE))
               : ask("/hRename File/nPlease enter the new name of the file/n/nOld Filename: ", old_shown,
                     MZSTRING("/e^New Filename:/b&OK/b&Cancel#") + char(VK_ESCAPE));
    MZSTRING new_name = WEDIT[1];
    if (new_name == OLDFILENAME) return OLDFILENAME;
    if (answer != 1) {
      HATCHX1 = -1;
      return OLDFILENAME;
    }
    if (!plain_name(new_name)) {
      ask("/hError Renaming File/nThe name/n/n ", FORMESSAGE(new_name),
          " /n/ncannot be used: it must name one entry of this folder.");
      continue;
    }
    if (!folder) {
      const MZSTRING old_ext = EXTRACTFILEEXT(OLDFILENAME);
      if (EXTRACTFILEEXT(new_name).empty()) {
        MZSTRING longer;
        if (!join_path(new_name, old_ext, longer)) {
          path_too_long_message();
          continue;
        }
        new_name = longer;
      }
      if (ANSIUPPERCASE(EXTRACTFILEEXT(new_name)) != ANSIUPPERCASE(old_ext)) {
        const MZINTEGER sure = ask("/hRename/nOld Filename = " + FORMESSAGE(OLDFILENAME),
                                   "/nNew Filename = " + FORMESSAGE(new_name),
                                   "/n/nIf you change the filename extension, the file may become unusable.",
                                   MZSTRING("/nAre you sure you want to change it?/b&Yes/b&No#") + char(VK_ESCAPE));
        if (sure != 1) return OLDFILENAME;
      }
    }
    MZSTRING from, to;
    if (!join_path(rec.PATH, OLDFILENAME, from) || !join_path(rec.PATH, new_name, to)) {
      path_too_long_message();
      return OLDFILENAME;
    }
    if (clashes(rec.PATH, OLDFILENAME, new_name)) {
      ask("/hError Renaming File/nThe file/n/n ", FORMESSAGE(new_name),
          " /n/nalready exists in this folder. Please specify a unique name.");
      WEDIT[1] = new_name;
      continue;
    }
    // The old name exactly as listed: a vanished entry never means another one.
    if (!platform::rename_path(from.view(), to.view(), platform::Spelling::Exact)) {
      ask("/hError Renaming File/nThere was an error renaming the file./nMaybe the file is read-only or "
          "write-protected.",
          to.size() > 200 ? MZSTRING("/nMaybe the path+filename is too long.") : MZSTRING(""));
      return OLDFILENAME;
    }
    if (PREVLAST == from) PREVLAST = to;
    HATCHX1 = -1;
    return new_name;
  }
}

MZINTEGER BrowseDialog::PATHUP() {
  TBROWSEWND& rec = *WNDREC;
  QUELSOCURSOR(99);
  // The root "\" goes to the desktop folder; below it the path is cut after the backslash
  // before its last character, never shorter than the root.
  if (rec.PATH.size() <= 1) {
    rec.PATH = DESKDIR;
  } else {
    const std::string p = rec.PATH.str();
    const size_t cut = p.rfind('\\', p.size() - 2);
    rec.PATH = MZSTRING(cut == std::string::npos ? std::string("\\") : p.substr(0, cut + 1));
  }
  FILEVIEWY = 0;
  CLEARPREVIEW(1);
  return 0;
}
