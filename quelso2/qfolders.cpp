// Folder utilities of the toolkit: whether a folder can be entered, and making a file's folder
// level by level after telling the user.
#include "quelso2/qfolders.h"

#include "platform/platform.h"
#include "quelso2/qfiles.h"
#include "quelso2/qvideo_globals.h"

MZBOOLEAN DIREXISTS(const MZSTRING& S) {
  const std::string before = platform::working_folder();
  const bool entered = SETCURRENTDIR(S);
  platform::set_working_folder(before);
  return entered;
}

void QCREATEDIRECTORY(const MZSTRING& S) {
  if (DIREXISTS(S)) return;
  // The name goes through FORMESSAGE: a "/" in it must not be read as markup.
  (void)QMESSAGEWND5(-1, -1,
                     "/hFolder Not Found/nThe folder where the file was located no longer exists./nWould "
                     "you like to create the folder:/n/n ",
                     FORMESSAGE(S), MZSTRING(), MZSTRING(), MZSTRING());
  // Each prefix before a separator ("/" is one at the platform boundary too), then S itself;
  // a drive name or an existing level fails harmlessly.
  for (size_t i = 0; i < S.size(); ++i)
    if (S[i] == '\\' || S[i] == '/') (void)CREATEDIR(MZSTRING(S.view().substr(0, i)));
  (void)CREATEDIR(S);
}
