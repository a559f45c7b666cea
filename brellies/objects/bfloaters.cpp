// Floating texts (points and pickup names rising from where they were won) and explosions playing their images once.
#include "brellies/objects/bfloaters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bmodes.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/mzround.h"

namespace {

// Advances and draws two kinds of short-lived pool objects, each update moving its slot first,
// then either freeing it or painting it. Texts use BITZV as an age counter, while explosions use
// BITZ as the current image, stepped by BITZV. Both are also freed on reaching row 480.
constexpr MZINTEGER kTextLife = 50;  // removed at this age: drawn at ages 1 to 49

}  // namespace

MZSTRING floating_text(int64_t B) {
  // Points such as 12500 show as 12,500; the range check below keeps a code from being cut to a
  // different one by the narrowing cast.
  if (B >= 0) return COMMAINT(B);
  const PickupKind* p = B >= INT32_MIN ? pickup_named_by(MZINTEGER(B)) : nullptr;
  if (!p) return MZSTRING();
  return p->name_extras && GAMELEVELMODE >= MODE_ENEMY_INVASION ? p->name_extras : p->name;
}

void update_text(MZINTEGER N) {
  BITY[N] += BITYV[N];
  BITZV[N] += 1;
  // The age test is for equality, so ages must start at a whole number below 50 and rise by one.
  if (BITZV[N] == kTextLife || std::trunc(BITY[N]) >= 480) {
    remove_object(N);
    return;
  }
  if (!F1 || !VIDEO123) return;
  const MZSTRING text = floating_text(BITB[N]);
  const TCOLOUR colour = BITB[N] >= 0 ? VIDEO123->RGB(255, 255, 255) : VIDEO123->RGB(250, 200, 150);
  const MZINTEGER w = F1->TEXTWIDTH(text);
  MZINTEGER x = trunc_to_int(BITX[N]) - w / 2;
  x = std::max(x, 0);
  // With x 630 and width 60 the centred start 600 becomes 580, keeping the text's end on screen.
  x = std::min(x, 640 - w);
  F1->WRITEIMAGE(VIDEO123, x, trunc_to_int(BITY[N]), text, colour);
}

void update_explosion(MZINTEGER N) {
  BITZ[N] += BITZV[N];
  BITX[N] += BITXV[N];
  BITY[N] += BITYV[N];
  if (bit_kind(N) > KIND_EXPLOSION_LAST || std::trunc(BITY[N]) >= 480) {
    remove_object(N);
    return;
  }
  paste_sprite(bit_kind(N), BITX[N], BITY[N]);
}

void explode_centred(MZINTEGER N, MZINTEGER KIND, double XV, double YV) {
  NEWOBJ(KIND_EXPLOSION, trunc_to_int(BITX[N]) - (sprite_w(KIND_EXPLOSION) - sprite_w(KIND)) / 2,
         trunc_to_int(BITY[N]) - (sprite_h(KIND_EXPLOSION) - sprite_h(KIND)) / 2, XV, YV, 0);
}
