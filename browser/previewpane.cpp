// The browse dialog's preview panes and the design-file preview's messages.
#include "browser/previewpane.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "browser/breset.h"
#include "browser/browsewnd.h"
#include "browser/designfile.h"
#include "browser/dstpreview.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qimgload.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qprogress.h"
#include "quelso2/qrecover.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace {

// Keeps the position and text of what pane_text was asked to write, in order. Clearing a pane does
// not empty it.
std::vector<PaneText> text_log;
void clear_log() { text_log.clear(); }
const UnitReset pane_teardown(browser_units(), clear_log);

// Writes S in black at (X, Y) on the back buffer with FONT (nothing drawn without the font).
void pane_text(TFONT* FONT, MZINTEGER X, MZINTEGER Y, const MZSTRING& S) {
  // Logged before the font and video are tested, so the text is recorded even when nothing can be
  // drawn.
  text_log.push_back(PaneText{X, Y, S.str()});
  if (FONT && VIDEO123) FONT->WRITEIMAGE(VIDEO123, X, Y, S, QBLACK);
}

// Looks the slot up on each call, so a font replaced later is picked up; the result can be null,
// which pane_text and fitted_lines allow for.
TFONT* slot95() { return TTF[95]; }

// LINES broken at spaces so that each fits WIDTH in FONT; a word wider than WIDTH keeps a line of
// its own. Without the font they stay as they are.
std::vector<MZSTRING> fitted_lines(TFONT* FONT, const std::vector<MZSTRING>& LINES, MZINTEGER WIDTH) {
  if (!FONT) return LINES;
  std::vector<MZSTRING> out;
  for (const MZSTRING& line : LINES) {
    std::string rest = line.str();
    while (FONT->TEXTWIDTH(MZSTRING(rest)) > WIDTH) {
      size_t cut = rest.rfind(' ');
      // Starts at the last space and steps back until the part before it fits. With "one two
      // three", if "one two" fits it becomes a line and "three" is measured next. The test for cut
      // > 0 keeps cut - 1 from wrapping round.
      while (cut != std::string::npos && cut > 0 && FONT->TEXTWIDTH(MZSTRING(rest.substr(0, cut))) > WIDTH)
        cut = rest.rfind(' ', cut - 1);
      if (cut == std::string::npos || cut == 0) break;
      out.push_back(MZSTRING(rest.substr(0, cut)));
      // The space at the break goes too, so the next line does not begin with it; rest gets
      // shorter on each pass, which ends the loop.
      rest.erase(0, cut + 1);
    }
    out.push_back(MZSTRING(rest));
  }
  return out;
}

// The record owns the picture. Clearing the pointer makes a second call harmless and tells
// SHOWPREVIEW that there is nothing to draw.
void free_image1(TBROWSEWND* rec) {
  delete rec->IMAGE1;
  rec->IMAGE1 = nullptr;
}

}  // namespace

std::vector<PaneText>& pane_text_log() { return text_log; }

// The first two values are plain differences: L = 10 and R = 110 give 100.
MYTYPEOFRECT make_rect(MZINTEGER L, MZINTEGER T, MZINTEGER R, MZINTEGER B) {
  return MYTYPEOFRECT{R - L, B - T, L, T, R, B};
}

// W and H are the picture's own size, TW and TH the size read from a design. "photo.jpe" at 640 by
// 480 gives "JPEG 640x480", whereas a .QMVD name uses TW and TH alone. An extension not named here
// gives an empty caption, which CENTERPREVIEW does not draw.
MZSTRING preview_caption(const MZSTRING& FILENAME, MZINTEGER W, MZINTEGER H, MZINTEGER TW, MZINTEGER TH) {
  const MZSTRING ext = ANSIUPPERCASE(EXTRACTFILEEXT(FILENAME));
  const MZSTRING size = I2S(W) + "x" + I2S(H);
  for (const char* e : {".JPG", ".JPEG", ".JPE", ".JFIF", ".JIF"})
    if (ext == e) return "JPEG " + size;
  if (ext == ".GIF") return "GIF " + size;
  if (ext == ".BMP") return "BMP " + size;
  if (ext == ".PCX") return "PCX " + size;
  if (ext == ".TTF") return "True Type Font";
  if (ext == ".QFT") return "Stitched Font";
  for (const char* e : {".QMVC", ".QMVL", ".QMVD", ".QMVI"})
    if (ext == e) return I2S(TW) + "x" + I2S(TH);
  return "";
}

// The trailing space is part of the result, because DISPLAYUNKNOWNMESSAGE joins the next word
// straight on: "Unknown " + "Shape " + "File Format".
MZSTRING BrowseDialog::TYPEINFO() const {
  const MZSTRING& key = WNDREC->EXTENSION;
  if (key == "shape") return "Shape ";
  if (key == "qmvdesign") return "Design ";
  if (key == "clipbit") return "Clipbit ";
  if (key == "dst") return "DST File ";
  return "File ";
}

void BrowseDialog::DISPLAYUNKNOWNMESSAGE() {
  const MZSTRING t = TYPEINFO();
  const MZINTEGER x = PREVIEWRECT.L + 10, y = PREVIEWRECT.T;
  pane_text(slot95(), x, y + 15, "Unknown " + t + "File Format");
  pane_text(slot95(), x, y + 30, "If the file contains " + t + "data,");
  pane_text(slot95(), x, y + 45, "rename it with the correct extension");
}

// Wipes a pane only while its PREVDRAWN flag is off; with the flag on, the pane, its button and
// PREVLAST all stay as they are.
void BrowseDialog::CLEARPREVIEW(MZINTEGER WHICH) {
  if (WHICH == 1 && !PREVDRAWN[1]) {
    if (PBUTTON b = QBUTTONOF(PALETTE_PROFILE_EVENT)) QCLEARBUTTON(b);
    const MYTYPEOFRECT& r = PREVIEWRECT;
    if (VIDEO123) {
      VIDEO123->BAR(r.L, r.T, r.R, r.B, PREVIEWBACKCOLOR);
      // The caption is written 14 pixels above the pane, outside the first bar, so its strip is
      // wiped separately.
      VIDEO123->BAR(r.L + 80, r.T - 14, r.R, r.T - 1, DESKTOPCOLOR);
    }
    // Forgetting the last path makes the next SHOWPREVIEW load again. For the same reason
    // SHOWPREVIEW sets PREVLAST after its loading branches, which call this method.
    PREVLAST = "";
  } else if (WHICH == 2 && !PREVDRAWN[2]) {
    const MYTYPEOFRECT& r = PREVIEWRECT2;
    if (VIDEO123) VIDEO123->BAR(r.L, r.T, r.R, r.B, PREVIEWBACKCOLOR);
  }
}

// Draws the record's picture for the pane, scaled to fit and centred. It neither wipes the pane
// nor sets PREVDRAWN; SHOWPREVIEW does the wiping around it.
void BrowseDialog::CENTERPREVIEW(MZINTEGER WHICH) {
  if (WHICH != 1 && WHICH != 2) return;
  if (PREVDRAWN[WHICH]) return;
  TIMAGE* src = WHICH == 1 ? WNDREC->IMAGE1 : WNDREC->IMAGE2;
  const MYTYPEOFRECT& r = WHICH == 1 ? PREVIEWRECT : PREVIEWRECT2;
  if (!src) {
    QRUNTIMEERROR("centerPreview -> no image to show");
    return;
  }
  // Leaves a margin of 5 pixels on each side; a pane too small for that shows nothing.
  const MZINTEGER fw = r.R - r.L - 10, fh = r.B - r.T - 10;
  if (fw <= 0 || fh <= 0 || !VIDEO123) return;
  const MZINTEGER w = src->MYWIDTH, h = src->MYHEIGHT;
  // The side that needs more shrinking decides: 800x400 into 200x200 gives a scale of 4 and a
  // picture of 200x100. A scale below 1 enlarges, so 50x50 fills the same space at 0.25.
  const double SCALE = std::max(double(w) / fw, double(h) / fh);
  // Must come before the divisions by SCALE and before a picture of that size is made.
  if (SCALE == 0 || w <= 0 || h <= 0) {
    ClipScope keep = ClipScope::following(VIDEO123);
    keep.set(r.L, r.T, r.R, r.B);
    pane_text(F1, r.L + 10, r.T + 15, "Error Displaying Preview:");
    pane_text(F1, r.L + 10, r.T + 25, "Width or Height=0");
    return;
  }
  // A very thin picture keeps a side of one pixel rather than vanishing.
  const MZINTEGER nw = std::max(1, MZINTEGER(std::trunc(w / SCALE))), nh = std::max(1, MZINTEGER(std::trunc(h / SCALE)));
  auto* fitted = new TIMAGE(nw, nh);
  // The scaled copy starts out filled with its own transparent colour, so pixels the scaling
  // leaves untouched count as transparent when the copy is pasted on the pane.
  if (src->MYIMAGEFLAGS & IMAGE_TRANSPARENT) {
    fitted->TRANSPARENT = DESKTOPCOLOR;
    MYCLS(fitted, DESKTOPCOLOR);
    fitted->SETFLAG(IMAGE_TRANSPARENT, true);
  } else {
    fitted->SETFLAG(IMAGE_TRANSPARENT, false);
  }
  // Corners are inclusive, hence the - 1 on each side of both pictures.
  src->PASTE_SCALE(0, 0, w - 1, h - 1, fitted, 0, 0, nw - 1, nh - 1);
  fitted->PASTE(VIDEO123, (r.L + r.R) / 2 - nw / 2, (r.T + r.B) / 2 - nh / 2);
  delete fitted;
  if (WHICH == 1) {
    // Passes the original width and height, not the scaled ones.
    const MZSTRING caption = preview_caption(WNDREC->FILENAME, w, h, TW, TH);
    if (!caption.empty()) pane_text(F1, (r.L + r.R) / 2 - 30, r.T - 14, caption);
  }
  VIDEOMYUPDATE();
}

void BrowseDialog::SHOWPREVIEW(MZINTEGER WHICH) {
  QUELSOCURSOR(99);
  ClipScope keep = ClipScope::following(VIDEO123);
  TBROWSEWND* rec = WNDREC;
  if (WHICH == 2) {
    // Pane 2 is drawn once; later calls do nothing until PREVDRAWN[2] is reset.
    if (!PREVDRAWN[2]) {
      keep.set(PREVIEWRECT2.L, PREVIEWRECT2.T - 14, PREVIEWRECT2.R, PREVIEWRECT2.B);
      CLEARPREVIEW(2);
      CENTERPREVIEW(2);
      PREVDRAWN[2] = true;
    }
    return;
  }
  const MYTYPEOFRECT& r = PREVIEWRECT;
  // The clip reaches 14 pixels above the pane so that the caption and its strip can be drawn.
  keep.set(r.L, r.T - 14, r.R, r.B);
  // A path that does not fit whole shows nothing, as a missing file does: cut, it names another.
  // A listed name is reached exactly as listed; one that cannot be spelled as its file reaches
  // none, and the pane says so.
  MZSTRING S;
  if (!rec->FILENAME.empty() && !mappable(rec->FILENAME)) {
    CLEARPREVIEW(1);
    // The text starts 10 pixels in, and taking 20 off the width leaves the same margin on the
    // right.
    const std::vector<MZSTRING> t = fitted_lines(slot95(), name_not_usable_text(rec->FILENAME), r.R - r.L - 20);
    for (size_t i = 0; i < t.size(); ++i) pane_text(slot95(), r.L + 10, r.T + 15 + 15 * MZINTEGER(i), t[i]);
  } else if (rec->FILENAME.empty() || !join_path(rec->PATH, rec->FILENAME, S) ||
             !platform::file_info(S.view(), spelling_of(rec->FILENAME)).exists) {
    CLEARPREVIEW(1);
  } else {
    bool make_button = false;
    // The same path with its picture still in memory is not loaded again. A failed load leaves
    // IMAGE1 null, so it is tried again on the next call.
    if (!(S == PREVLAST && rec->IMAGE1)) {
      const MZSTRING& key = rec->EXTENSION;
      const MZINTEGER x = r.L + 10, y = r.T + 15;
      if (key == "*") {
        CLEARPREVIEW(1);
        pane_text(F1, x, y, "Loading Image ...");
        VIDEOMYUPDATE();
        // The old picture has to be freed here, since the loader's result overwrites the pointer.
        free_image1(rec);
        // Emptied before loading, so that an error text below cannot be one left by an earlier
        // file.
        JPEG_MY_ERROR_BUFFER = "";
        rec->IMAGE1 = MYLOADIMAGE(S);
        // Wipes the "Loading Image ..." line before the picture or an error message takes its
        // place.
        CLEARPREVIEW(1);
        if (rec->IMAGE1) {
          CENTERPREVIEW(1);
        } else if (MYLOADIMAGEERROR == MYLOAD_EXTENSION) {
          pane_text(slot95(), x, y, "Unsupported File Extension");
          pane_text(slot95(), x, r.T + 35, EXTRACTFILEEXT(S));
        } else {
          pane_text(slot95(), x, y, "Error Loading Image");
          pane_text(slot95(), x, r.T + 35,
                    JPEG_MY_ERROR_BUFFER.empty() ? MZSTRING("unknown error occured") : JPEG_MY_ERROR_BUFFER);
        }
      } else if (design_kind(key) != DesignKind::None) {
        CLEARPREVIEW(1);
        pane_text(F1, x, y,
                  key == "shape"     ? "Loading Shape ..."
                  : key == "clipbit" ? "Loading Clipbit ..."
                                     : "Loading Design ...");
        VIDEOMYUPDATE();
        free_image1(rec);
        // The result is not needed here: on an error this call writes its own message and leaves
        // IMAGE1 null, so nothing is drawn over that message further down.
        SHOWTAPPREVIEW(S);
      } else if (key == "dst") {
        CLEARPREVIEW(1);
        pane_text(F1, x, y, "Loading DST File ...");
        free_image1(rec);
        // The DST reader finds its file through DSTWND: name the selected file there.
        DSTWND.PATH = rec->PATH;
        DSTWND.FILENAME = rec->FILENAME;
        const MZINTEGER E = LOADDSTPREVIEW(rec->IMAGE1);
        // The progress box stood in the middle of the screen, over the dialog beside the pane.
        put_back_progress_background();
        CLEARPREVIEW(1);
        if (E != 0) {
          pane_text(slot95(), x, y, "Error #" + I2S(E) + " Loading DST File");
          pane_text(slot95(), x, r.T + 35, "The file may be corrupt");
          // Drops whatever the reader may have left, so the drawing below does not cover the error
          // text.
          free_image1(rec);
        } else {
          CENTERPREVIEW(1);
          VIDEOMYUPDATE();
        }
        make_button = true;
      }
      // Comes after the branches because their CLEARPREVIEW calls empty PREVLAST.
      PREVLAST = S;
    }
    // This is where a design's picture gets drawn, as SHOWTAPPREVIEW loads it without centring it.
    if (!PREVDRAWN[1] && rec->IMAGE1) CENTERPREVIEW(1);
    // The button goes on after the last drawing of the pane, which would cover it.
    if (make_button) {
      const ButtonStyleScope style;
      QCOLOR = QBLACK;
      BUTTONFONT = 100;
      QBUTTON(PALETTE_PROFILE_EVENT, 1, r.R - 170, r.T + 25, 160, 20, "Create Palette Profile");
    }
  }
  COUNT2PREVBOOL = false;
}

// Reads the design into IMAGE1, TW and TH. A result above zero from the reader is an error,
// explained in the pane; zero or below returns at once with the pane wiped and no message.
MZINTEGER BrowseDialog::SHOWTAPPREVIEW(const MZSTRING& FNAME) {
  TBROWSEWND* rec = WNDREC;
  DesignHead head;
  free_image1(rec);
  MZINTEGER result = read_design_file(FNAME, rec->EXTENSION, rec->FILENAME, rec->IMAGE1, TW, TH, head);
  CLEARPREVIEW(1);
  if (result <= 0) return result;
  // A picture left behind by a failed read would be drawn over the message by SHOWPREVIEW.
  free_image1(rec);
  // The check may replace the reader's error by its own. Case -1 below can only come from here,
  // because a reader result of zero or less has already returned.
  result = design_version_check(result, head);
  const MYTYPEOFRECT& r = PREVIEWRECT;
  ClipScope keep = ClipScope::following(VIDEO123);
  keep.set(r.L, r.T, r.R, r.B);
  if (result == 5) {
    DISPLAYUNKNOWNMESSAGE();
    return result;
  }
  std::vector<MZSTRING> lines = {"Error #" + I2S(result) + " Loading Design"};
  switch (result) {
    case -1:
      lines.push_back("This file was created with version " + head.VERSIONTEXT);
      lines.push_back("of " + PROGRAMNAME + " please download the newer");
      lines.push_back("version from our website.");
      lines.push_back(WEBSITENAME);
      break;
    case 4: lines.push_back("This file may be corrupt"); break;
    case 12:
    case 13:
      lines.push_back("Corrupt data encountered");
      lines.push_back("Bad Colour Info");
      break;
    case 141:
      lines.push_back("Too Many Colours");
      lines.push_back("The file may be corrupt");
      break;
    default: lines.push_back("Corrupt data encountered"); break;
  }
  // One offset for each line. The version message is the longest with the heading and four more,
  // which uses all five; a longer message needs more offsets here.
  const MZINTEGER ys[5] = {15, 30, 45, 60, 75};
  for (size_t i = 0; i < lines.size(); ++i) pane_text(slot95(), r.L + 10, r.T + ys[i], lines[i]);
  return result;
}
