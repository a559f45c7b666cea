// One-frame overlays over the back buffer (mirror guides, XOR bars, an XOR rectangle, two
// selection frames) and the pulsing marker colours.
#pragma once

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TTIMER;

// Overlay slots, corners included; off while the first coordinate is the off value.
extern MZINTEGER HMIRRORX1, HMIRRORY1, HMIRRORX2, HMIRRORY2;
extern MZINTEGER VMIRRORX1, VMIRRORY1, VMIRRORX2, VMIRRORY2;
extern MZINTEGER AMIRRORX1, AMIRRORY1, AMIRRORX2, AMIRRORY2;
extern MZINTEGER BMIRRORX1, BMIRRORY1, BMIRRORX2, BMIRRORY2;
extern MZINTEGER XRECTX1, XRECTY1, XRECTX2, XRECTY2;
extern MZINTEGER XORRECTX1, XORRECTY1, XORRECTX2, XORRECTY2;
extern MZINTEGER XORRECT2X1, XORRECT2Y1, XORRECT2X2, XORRECT2Y2;
constexpr MZINTEGER OVERLAY_OFF = -1;
constexpr MZINTEGER FRAME_OFF = -1000000000;
// Frame handle size (back buffer width div 160) and the view rectangle frames are clipped to.
extern MZINTEGER N;
extern MZINTEGER VIEWX, VIEWY, VIEWW, VIEWH;

// Marker colours: levels, directions, rounded values and device colours.
extern double MARKERCOLOR2R, MARKERCOLORRR, MARKERCOLORGR, MARKERCOLORBR;
extern MZINTEGER MARKERCOLOR2D, MARKERCOLORRD, MARKERCOLORGD, MARKERCOLORBD;
extern MZINTEGER MARKERCOLOR2, MARKERCOLORR, MARKERCOLORG, MARKERCOLORB;
extern TCOLOUR MARKERCOLOR2RGB, MARKERCOLORRGB, MARKERCOLORRGB2, MARKERCOLORRGB3;
extern TTIMER* MARKERCOLORTIMER;

void DRAWXORRECT();
void DRAWXORRECT2();
void INCMARKERCOLOR(MZINTEGER MUL);
void STOREMARKERCOLOR();
void RESTOREMARKERCOLOR();

// Used by the present step: saves what lies under every slot that is on and draws it,
// then removes them byte-exact and switches every slot off.
void draw_overlays();
void remove_overlays();
void overlays_off();

