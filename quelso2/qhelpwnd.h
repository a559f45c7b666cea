// The toolkit's help window (the quick help, script pages read from the data tree and plain text
// pages) and the two-step tutorial.
#pragma once

#include "mz8suite/mz8types.h"

// Entry 1: the page topic or first text line ("*" the quick help); entries 2 to 5 further text
// lines; entry 2 "Normal" selects the large box. Entry 0 is unused.
constexpr int HELPTIPSTR_COUNT = 10;
extern MZSTRING HELPTIPSTR[HELPTIPSTR_COUNT + 1];
// 0 while the quick-help page is shown, -1 on every other page.
extern MZINTEGER STATE;
// The quick help's "Show this Help at Startup" check box: 0 or 1.
extern MZINTEGER SHOWHELPATSTARTUP;

// Topics of the script pages, and the file each is read from (under data\Parvelle\js\).
constexpr int HELP_TOPIC_COUNT = 17;
extern const char* const HELP_TOPICS[HELP_TOPIC_COUNT];
MZSTRING help_script_name(const MZSTRING& TOPIC);

// The quick-help window.
void HELPTIPCURRENT();
// Runs the help window for the page HELPTIPSTR describes until it is closed; the screen, the
// widget level and the clip rectangle are as before, QEVENT 0, and the click that closed it
// is handed back to the screen beneath.
void HELPTIP();

// Tutorial steps as message windows placed by B (-1 centred, -3 centred growing from the
// pointer); Next and Previous move TUTNAME.
void SHOWTUT1(MZINTEGER B);
void SHOWTUT2(MZINTEGER B);
