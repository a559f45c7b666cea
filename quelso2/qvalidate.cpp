// Edit-value checks: file names, paths and numbers typed by the user, cleaned and explained.
#include "quelso2/qvalidate.h"

#include <cstring>

#include "mz8suite/convert.h"
#include "quelso2/qedit.h"
#include "quelso2/qfiles.h"
#include "quelso2/qreset.h"
#include <cstdint>
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qwindow.h"

// Cleans what the user typed and explains what was wrong with it. CHECKFILENAME and CHECKPATH work
// on a plain string and change it in place; the CHECKEDIT functions apply them, or a bound or
// character check, to the text of an edit field. Those return 1 when the value was refused and
// corrected, and 0 when it may stand or the field is null. The number checks share correct_edit,
// which shows the message, stores the new text and gives the focus back.
MZSTRING FILENAMENAME = "Filenames";

namespace {

const UnitState validate_state(quelso2_units(), FILENAMENAME);

// Centred on the screen, opening from the pointer.
constexpr MZINTEGER kCentredX = -3, kCentredY = -1;

// Beeps and shows TEXT centred.
void tell(const MZSTRING& text) {
  MESSAGEBEEP();
  QMESSAGEWND(kCentredX, kCentredY, text);
}

bool strip_trailing_stops(MZSTRING& s) {
  bool any = false;
  // Takes off the whole run: "name..." becomes "name", and a text of stops alone becomes empty.
  while (!s.empty() && s[s.size() - 1] == '.') {
    s.set_length(s.size() - 1);
    any = true;
  }
  return any;
}

bool ends_in_stop(const MZSTRING& s) { return !s.empty() && s[s.size() - 1] == '.'; }

void hatch_from(PEDIT P) {
  // The corners include the last pixel: X 40 and W 100 give HATCHX2 139. They are set before the
  // message opens.
  HATCHX1 = P->X;
  HATCHY1 = P->Y;
  HATCHX2 = P->X + P->W - 1;
  HATCHY2 = P->Y + P->H - 1;
}

// The end every corrected edit check shares: message under the field, the corrected text,
// and the field that was active made active again.
MZINTEGER correct_edit(PEDIT P, PEDIT remembered, const MZSTRING& message, const MZSTRING& corrected, bool beep) {
  hatch_from(P);
  if (beep) MESSAGEBEEP();
  // The refused text stays in the field while the message is up and is replaced afterwards. A
  // field at X 100, Y 50 with H 20 puts the message at 80, 67.
  QMESSAGEWND(P->X - 20, P->Y + P->H - 3, message);
  *P->S = corrected;
  // The field about to be made active is left to QEDITACTIVATE; a different one is redrawn here to
  // show its corrected text.
  if (P != remembered) QEDITREFRESH(P);
  QEDITACTIVATE(remembered);
  return 1;
}

// "Maximum Width = 5,000", or for a name starting with "*" "Width = 5000".
MZSTRING bound_message(const char* word, const MZSTRING& name, const MZSTRING& limit_text,
                       const MZSTRING& starred_limit_text) {
  // substr1 counts from 1, so starting at 2 skips the star; the leading word is left out as well.
  if (!name.empty() && name[0] == '*') return name.substr1(2, 255) + " = " + starred_limit_text;
  return MZSTRING(word) + name + " = " + limit_text;
}

using Keep = bool (*)(const MZSTRING& text, size_t i, bool& stop_seen);

MZINTEGER character_check(PEDIT P, Keep keep, const char* message) {
  if (!P) return 0;
  // Read before the message opens, because correct_edit makes this field active again at the end.
  PEDIT remembered = EACTIVE;
  const MZSTRING& t = *P->S;
  MZSTRING cleaned;
  bool refused = false, stop_seen = false;
  // KEEP gets the whole text, the index and a flag that lasts for one pass, so it can judge by
  // position or by what came earlier. With digits only, "1a2b" becomes "12".
  for (size_t i = 0; i < t.size(); ++i) {
    if (keep(t, i, stop_seen))
      cleaned += t[i];
    else
      refused = true;
  }
  if (!refused) return 0;
  return correct_edit(P, remembered, message, cleaned, true);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

MZBOOLEAN CHECKFILENAME(MZSTRING& S) {
  static const char kRefused[] = "\\/:*?\"<>|";
  MZSTRING cleaned;
  bool result = false;
  for (size_t i = 0; i < S.size(); ++i) {
    // The length leaves out the literal's closing zero, which memchr would otherwise count as a
    // refused character.
    if (std::memchr(kRefused, S[i], sizeof kRefused - 1))
      result = true;
    else
      cleaned += S[i];
  }
  if (result) tell(FILENAMENAME + " can't contain any of the following characters:/n/n  \\ // : * ? \" < > |");
  S = cleaned;
  // Tested on the cleaned text: "name.?" first loses the question mark, then the stop, and ends as
  // "name" after two messages.
  if (ends_in_stop(S)) {
    tell("You aren't allowed fullstops at the end of the " + ANSILOWERCASE(FILENAMENAME) + ".");
    strip_trailing_stops(S);
    result = true;
  }
  return result;
}

MZINTEGER CHECKPATH(MZSTRING& S) {
  static const char kRefused[] = "\"*<>?|";
  MZSTRING cleaned;
  MZINTEGER result = 0;
  bool changed = false, colon_seen = false;
  for (size_t i = 0; i < S.size(); ++i) {
    const char c = S[i];
    // One colon is let through, as a drive needs it: "c:/a:b" becomes "c:\ab" with result 1.
    if (std::memchr(kRefused, c, sizeof kRefused - 1) || (c == ':' && colon_seen)) {
      result = 1;
    } else if (c == '/') {
      cleaned += '\\';
      changed = true;
    } else {
      if (c == ':') colon_seen = true;
      cleaned += c;
    }
  }
  // A refused character outranks a converted slash, so 1 is kept here.
  if (changed && result == 0) result = 2;
  if (result == 1) tell("Paths can't contain any of the following characters:/n/n  : * ? \" < > |");
  S = cleaned;
  // Runs of backslashes become one.
  MZSTRING joined;
  for (size_t i = 0; i < S.size(); ++i) {
    // Skips a backslash that has another behind it, which keeps the last of a run. As slashes were
    // converted before, "a//b" also ends as "a\b", with result 2.
    if (S[i] == '\\' && i + 1 < S.size() && S[i + 1] == '\\') {
      if (result == 0) result = 2;
      continue;
    }
    joined += S[i];
  }
  S = joined;
  if (ends_in_stop(S)) {
    tell("You aren't allowed fullstops at the end of the path.");
    strip_trailing_stops(S);
    result = 2;
  }
  return result;
}

MZINTEGER CHECKEDITFILENAME(PEDIT P) {
  // CHECKFILENAME has already corrected the field's own text and shown its messages; what is left
  // is to put the user back into the field.
  if (!P || !CHECKFILENAME(*P->S)) return 0;
  QEDITACTIVATE(P);
  return 1;
}

MZINTEGER CHECKEDITPATH(PEDIT P) {
  if (!P) return 0;
  // Result 1 sends the user back to the field. Result 2 only redraws it and counts as accepted:
  // "c:/a" turns into "c:\a" and 0 is returned.
  switch (CHECKPATH(*P->S)) {
    case 1: QEDITACTIVATE(P); return 1;
    case 2: QEDITREFRESH(P); return 0;
    default: return 0;
  }
}

MZINTEGER CHECKEDITUPPERINT(PEDIT P, int64_t I, const MZSTRING& S2) {
  if (!P) return 0;
  PEDIT remembered = EACTIVE;
  // The bound itself is allowed: with I 5000, 5000 passes and 5001 is replaced by 5000.
  if (S2I(*P->S) <= I) return 0;
  // The thousands separator is for the message; the field gets plain digits.
  return correct_edit(P, remembered, bound_message("Maximum ", S2, COMMAINT(I), I2S(I)), I2S(I), true);
}

MZINTEGER CHECKEDITUPPERREAL(PEDIT P, double I, const MZSTRING& S2) {
  if (!P) return 0;
  PEDIT remembered = EACTIVE;
  // The negated test lets a value that cannot be compared, such as NaN, pass as not above the
  // bound.
  if (!(S2R(*P->S) > I)) return 0;
  return correct_edit(P, remembered, bound_message("Maximum ", S2, MYR2S(I), MYR2S(I)), MYR2S(I), true);
}

MZINTEGER CHECKEDITLOWERINT(PEDIT P, MZINTEGER I, const MZSTRING& S2) {
  if (!P) return 0;
  PEDIT remembered = EACTIVE;
  // With I 10, 10 passes and 9 is replaced by 10.
  if (S2I(*P->S) >= I) return 0;
  return correct_edit(P, remembered, bound_message("Minimum ", S2, I2S(I), I2S(I)), I2S(I), true);
}

MZINTEGER CHECKEDITLOWERREAL(PEDIT P, double I, const MZSTRING& S2) {
  if (!P) return 0;
  PEDIT remembered = EACTIVE;
  // Equality passes here too: with I 0.5, 0.5 stays and 0.25 is replaced by the text of 0.5.
  if (!(S2R(*P->S) < I)) return 0;
  return correct_edit(P, remembered, bound_message("Minimum ", S2, MYR2S(I), MYR2S(I)), MYR2S(I), false);
}

MZINTEGER CHECKEDITPOSITIVEINT(PEDIT P) {
  // A minus is dropped like a letter, so "-5" becomes "5"; an empty text has nothing to refuse and
  // returns 0.
  return character_check(
      P, [](const MZSTRING& t, size_t i, bool&) { return is_digit(t[i]); },
      "You can only enter positive numbers here!");
}

MZINTEGER CHECKEDITPOSITIVEREAL(PEDIT P) {
  return character_check(
      P,
      [](const MZSTRING& t, size_t i, bool& stop_seen) {
        if (is_digit(t[i])) return true;
        // The first stop is kept and later ones go: "1.2.3" becomes "1.23".
        if (t[i] != '.' || stop_seen) return false;
        stop_seen = true;
        return true;
      },
      "You can only enter positive numbers or decimals here!");
}

MZINTEGER CHECKEDITNUMBER(PEDIT P) {
  // The index is that of the typed text, not the cleaned one: "-5-3" becomes "-53", but "a-5"
  // becomes "5".
  return character_check(
      P, [](const MZSTRING& t, size_t i, bool&) { return is_digit(t[i]) || (t[i] == '-' && i == 0); },
      "You can only enter positive numbers here!");
}
