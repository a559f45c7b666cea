// The level editor's help page: its mouse and key controls and how to edit each layer.
#pragma once

// Shows the page until EXIT, Esc or a close request (which stays set for the editor).
void SHOWEDITHELP();
// Builds the page into VIDEO123 with its EXIT button (also after a screen change).
void build_edit_help();
