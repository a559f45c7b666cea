// Error codes, the library's exception and the fatal-error routines.
#include "mz8suite/mz8error.h"

#include "mz8suite/mz8suite.h"

// Holds the texts for the library's error codes and the routines that raise its exception. The
// FATAL family throws EMZ8EXCEPTION with a message and a code; whoever handles it can look the
// code up in this table, as DESCRIBE_ERROR does. The lookup goes by ERRORCODE, so the order of
// rows matters just for duplicates. MZERROR_COUNT must match the rows: more would not compile, and
// fewer would leave entries with code 0 and a null text.
const TMZERRORDESC MZERROR_DESC[MZERROR_COUNT] = {
    {MZERROR_UNKNOWN, ""},
    {MZERROR_SELF_UNASSIGNED, "The \"Self\" referenced class has not been assigned."},
    {MZERROR_TARGET_UNASSIGNED, "The \"Target\" referenced clsas has not been assigned."},
    {MZERROR_AUDIO_UNSUPPORTED, "Audio output not available/supported."},
    {MZERROR_AUDIO_NOTOPEN, "Audio engine access attempted when audio has not been initialised."},
    {MZERROR_FILE_NOT_FOUND, "The specified file could not be found."},
    {MZERROR_FILE_UNSUPPORTED, "The specified file is of an unrecognised type."},
    {MZERROR_GRAPH_UNSUPPORTED, "The specified video mode is not supported by the display hardware."},
    {MZERROR_GRAPH_NOTOPEN, "Video access attempted when video mode has not been initialised."},
    {MZERROR_GRAPH_LFB_UNDER_NT,
     "Application denied access to Linear Framebuffer Video under Windows 2000/XP\n"
     "This operating system prevents direct access to video memory from DOS boxes."},
    {MZERROR_GRAPH_UNKNOWN, "An unknown error has occured in the mz8suite graphics subsystem."},
    {MZERROR_GRAPH_WINDOW_NOT_DX,
     "Application attempted to open a Windowed application when not utilising\n"
     "mz8suite DirectX GUI mode, or from an operating system other than Windows."},
    {MZERROR_GRAPH_NODRIVER,
     "Required graphical driver support not found or accessible.\n"
     "Check video card drivers, or operating system compatibility."},
    {MZERROR_GRAPH_NOT8BITWINDOW,
     "The application attempted to create a DirectX display on the desktop,\n"
     "but the desktop is not presently in High or True-colour mode.\n"
     "You must re-start the program to continue."},
    {MZERROR_IMAGE_INVALIDATED,
     "The image memory has been marked as invalidated, and there is no handler\n"
     "installed by the image to re-validate the memory."},
    {MZERROR_MEM_ALLOCFAILED, "The memory allocation request failed; check available memory."},
    {MZERROR_WEB_INVALIDURI,
     "The specified URI (Uniform Resource Locator) is invalid.\n"
     "Please ensure the URI is a full address (e.g. \"http://www.example.com/index.html\")"},
    {MZERROR_WEB_NOWINSOCK, "Unable to open compatible version of Winsock socket library."},
    {MZERROR_WEB_CANNOTRESOLVE,
     "Unable to resolve the host name. The host name may be invalid, or there\n"
     "may be a problem connecting to the DNS. (check Internet connection)"},
    {MZERROR_WEB_OPENSOCKETFAIL,
     "There was an error attempting to open the specified socket.\n"
     "Check to ensure the socket is not already open, or disabled."},
    {MZERROR_WEB_CONNECTIONFAIL,
     "Unable to establish a connection to the host.\n"
     "There may be a network problem, or the host may be unavailable or busy."},
    {MZERROR_WEB_SENDREQUEST, "Unable to send transfer request to the host."},
    {MZERROR_WEB_BADHTTPHEADER, "The server returned unexpected information,"},
};

namespace {
// The constructor runs during static initialisation, before main. mz8error_startup registers the
// same name and version, so both places have to change together.
struct Registration {
  Registration() { MZ8REGISTER("mz8error", MZ8VERSION(0, 73, 1)); }
} registration;
}  // namespace

// Throws rather than exits, so a caller may still catch it; under mz8_run_guarded an uncaught one
// ends in the crash report.
void FATAL(const MZSTRING& message) { throw EMZ8EXCEPTION(message, MZERROR_UNKNOWN); }

// The crash report puts the table text of the code ahead of the message, so the message need hold
// just the details.
void FATALCODE(const MZSTRING& message, MZRESULT code) { throw EMZ8EXCEPTION(message, code); }

// Builds a plain EMZ8EXCEPTION, so a derived type is not kept; unlike a bare throw, it needs no
// exception being handled at the time.
void RAISEMZ8(const EMZ8EXCEPTION& e) { throw EMZ8EXCEPTION(e.message(), e.MZERRORCODE); }

MZSTRING DESCRIBE_ERROR(MZRESULT code) {
  const char* text = nullptr;
  for (const auto& row : MZERROR_DESC)
    if (row.ERRORCODE == code) text = row.DESCRIPTION;
  // Covers a code without a row, such as MZ_OK, as well as MZERROR_UNKNOWN, whose row has an empty
  // text.
  if (!text || !*text) return "No error description available.";
  return text;
}
