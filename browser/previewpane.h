// The browse dialog's preview panes: the selected file turned into a preview by the type key,
// fitted and captioned, or the reason it cannot be shown; the design-file preview's messages.
#pragma once

#include <string>
#include <vector>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TIMAGE;
struct TBROWSEWND;

// A rectangle: left L, top T, right R, bottom B; W = R - L, H = B - T.
struct MYTYPEOFRECT {
  MZINTEGER W = 0, H = 0, L = 0, T = 0, R = 0, B = 0;
};
MYTYPEOFRECT make_rect(MZINTEGER L, MZINTEGER T, MZINTEGER R, MZINTEGER B);

// Event of the pane's "Create Palette Profile" button.
constexpr MZINTEGER PALETTE_PROFILE_EVENT = 21;

// The state of a running browse dialog that the preview procedures share, under the dialog's names.
struct BrowseDialog {
  TBROWSEWND* WNDREC = nullptr;  // the record the dialog runs for
  MYTYPEOFRECT PREVIEWRECT, PREVIEWRECT2;
  MZBOOLEAN PREVDRAWN[3] = {false, false, false};  // 1..2
  MZSTRING PREVLAST;
  TCOLOUR PREVIEWBACKCOLOR = 0;
  MZBOOLEAN COUNT2PREVBOOL = false;
  MZINTEGER TW = 0, TH = 0;

  // Pane 1: previews PATH + FILENAME by the type key; pane 2: shows IMAGE2.
  void SHOWPREVIEW(MZINTEGER WHICH);
  void CLEARPREVIEW(MZINTEGER WHICH);
  void CENTERPREVIEW(MZINTEGER WHICH);
  MZSTRING TYPEINFO() const;
  void DISPLAYUNKNOWNMESSAGE();
  // Reads a design file of the type key's family into IMAGE1 and shows its error, if any.
  MZINTEGER SHOWTAPPREVIEW(const MZSTRING& FNAME);
};

// The caption of pane 1 for FILENAME's extension and an image of W x H, or "" for none.
MZSTRING preview_caption(const MZSTRING& FILENAME, MZINTEGER W, MZINTEGER H, MZINTEGER TW, MZINTEGER TH);

// Every text the panes wrote, in order: its place and words (for the tests).
struct PaneText {
  MZINTEGER x, y;
  std::string text;
};
std::vector<PaneText>& pane_text_log();
