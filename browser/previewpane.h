// The browse dialog's preview panes (methods of BrowseDialog): the selected file turned into a
// preview by the type key, fitted and captioned, or the reason it cannot be shown.
#pragma once

#include <string>
#include <vector>

#include "browser/browsedialog.h"
#include "mz8suite/mz8types.h"

// The caption of pane 1 for FILENAME's extension and an image of W x H, or "" for none.
MZSTRING preview_caption(const MZSTRING& FILENAME, MZINTEGER W, MZINTEGER H, MZINTEGER TW, MZINTEGER TH);

// Every text the panes wrote, in order: its place and words (for the tests).
struct PaneText {
  MZINTEGER x, y;
  std::string text;
};
std::vector<PaneText>& pane_text_log();
