// The browse window's modal dialog (TBROWSEWND::DOMODAL) and the globals of the facility: the
// path menu's folders, the cancel flag, the host's palette-profile hook.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mz8suite/mz8types.h"

struct BrowseDialog;
class TSTRLIST;

// The path menu holds at most this many items (PATHLIST and QM have slots 0..50).
constexpr int MAXPATHITEMS = 50;
// The folder of each path-menu item, item i in slot i (from 1), and how many were built.
extern MZSTRING PATHLIST[MAXPATHITEMS + 1];
extern MZINTEGER DRIVESUPTO;
// 0 while a dialog runs, 1 once one was cancelled.
extern MZINTEGER QFILEEVENT;
// The preview's palette-profile button calls it when a host has set it.
using GetDstColoursProc = void (*)();
extern GetDstColoursProc GETDSTCOLOURSP;

// Appends one path-menu item per drive (the root, the home folder, the mounted volumes) with
// its free space, numbering on from DRIVESUPTO.
void GETDRIVEPATHS();
// A drive item's text: its folder and its free bytes with commas ("   0 bytes free" unknown).
std::string drive_item_text(const MZSTRING& FOLDER, long long FREE);

// Called at the start of each pass of a running dialog's loop (after the toolkit's step), for
// tests and scripted hosts; nil none.
using BrowsePassHook = std::function<void(BrowseDialog&)>;
extern BrowsePassHook BROWSEPASSHOOK;
// The dialog now running, nil none.
extern BrowseDialog* ACTIVEBROWSE;

// TEXT written for a pop-up menu's description so that the item shows it and nothing else:
// "/", "&", "~" and "@" in their literal forms; the characters the description has no literal
// for ("#", "!", "|" and the mark bytes 1 to 3) shown as "?". Longer than TEXT when escaped.
std::string menu_literal(const MZSTRING& TEXT);
// Appends TEXT to a menu description in pieces that fit its strings.
void append_menu_text(TSTRLIST& LIST, const std::string& TEXT);
// The window shown when a folder and a name do not fit together.
void path_too_long_message();
