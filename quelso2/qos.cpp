// qos: the toolkit's file-size query and system message-box wrapper.
#include "quelso2/qos.h"

#include "mz8suite/mz8os.h"
#include "platform/platform.h"

// Asks the platform layer two things: how big the first entry matching a name is, and which button
// the user picked in a system message box. Neither function keeps state; each only converts
// between the toolkit's values and the platform's.
int64_t GETHUGEFILESIZE(const MZFILEPATH& FILENAME) {
  platform::DirEntry found;
  if (!os_find_first_entry(FILENAME.view(), found) || found.is_dir) return 0;
  // The entry's size is unsigned, so a value above INT64_MAX is capped here instead of turning
  // negative in the cast.
  return found.size > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(found.size);
}

MZINTEGER QWINMESSAGEBOX(intptr_t, const MZSTRING& STR, const MZSTRING& TITLE, uint32_t BUTTONS) {
  using platform::MessageButtons;
  using platform::MessageIcon;
  // The low four bits pick the buttons and the next four the icon: 0x24 gives YesNo with Question.
  // An unlisted code keeps Ok, or no icon.
  MessageButtons buttons = MessageButtons::Ok;
  switch (BUTTONS & 0x0F) {
    case MB_OKCANCEL: buttons = MessageButtons::OkCancel; break;
    case MB_ABORTRETRYIGNORE: buttons = MessageButtons::AbortRetryIgnore; break;
    case MB_YESNOCANCEL: buttons = MessageButtons::YesNoCancel; break;
    case MB_YESNO: buttons = MessageButtons::YesNo; break;
    case MB_RETRYCANCEL: buttons = MessageButtons::RetryCancel; break;
    default: break;
  }
  MessageIcon icon = MessageIcon::None;
  switch (BUTTONS & 0xF0) {
    case MB_ICONHAND: icon = MessageIcon::Error; break;
    case MB_ICONQUESTION: icon = MessageIcon::Question; break;
    case MB_ICONEXCLAMATION: icon = MessageIcon::Warning; break;
    case MB_ICONASTERISK: icon = MessageIcon::Information; break;
    default: break;
  }
  return platform::message_box(TITLE.view(), STR.view(), buttons, icon);
}
