// The system font of edit-field text: font handles made from LOGFONT records, and the font
// behind a handle.
#include "quelso2/qsysfont.h"

#include <cstdlib>
#include <map>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qreset.h"

namespace {

// The system's face, as the data tree holds it.
constexpr const char* kFace = "fonts\\Lucida_1.ttf";
constexpr int32_t kDefaultHeight = 16;

std::map<uintptr_t, TFONT*> g_fonts;  // nil: the handle draws with the built-in font
uintptr_t g_next = 0;

void free_handles() {
  for (auto& [handle, font] : g_fonts) delete font;
  g_fonts.clear();
}

const UnitReset sysfont_teardown(quelso2_units(), free_handles);
const UnitState sysfont_state(quelso2_units(), g_next);

TFONT* builtin() {
  mz8fonts_init();
  return FONT_SYSTEM;
}

}  // namespace

uintptr_t CreateFontIndirect(const LOGFONT& LF) {
  const int32_t h = LF.LFHEIGHT == 0 ? kDefaultHeight : std::abs(LF.LFHEIGHT);
  const int32_t w = LF.LFWIDTH == 0 ? h : std::abs(LF.LFWIDTH);
  TFONT* f = LOADFONT(MAINDIR + kFace, w, h);
  if (f) f->SETFONTFLAGS(FONT_ANTIALIAS, true);
  g_fonts[++g_next] = f;
  return g_next;
}

void DeleteObject(uintptr_t HANDLE) {
  auto it = g_fonts.find(HANDLE);
  if (it == g_fonts.end()) return;
  delete it->second;
  g_fonts.erase(it);
}

TFONT* system_font_of(uintptr_t HANDLE) {
  auto it = g_fonts.find(HANDLE);
  return it != g_fonts.end() && it->second ? it->second : builtin();
}
