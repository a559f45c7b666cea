// Sorted name trees: file and folder names with their numbers, read back by position.
#include "quelso2/afile.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "quelso2/qreset.h"

// Keeps two height-balanced binary trees of names, one for folders and one for files, and answers
// requests by position. An insertion descends by name_goes_left, hangs a new leaf and rebalances
// back up to the root, while the subtree counts it refreshes let a walk go straight to the wanted
// position. The walks share GETCOUNT and GETREF: AGET, AGETN and ASET set them through find, but
// GET2, GETN2 and SET2 use the values they find there.
PNAME PFILELIST = nullptr;
PNAME PPATHLIST = nullptr;
MZINTEGER GETCOUNT = 0;
MZINTEGER GETREF = 0;
MZSTRING SETSTR;

namespace {

// The trees are freed before the values go back.
const UnitReset name_trees_teardown(quelso2_units(), CLEARNAMES);
const UnitState name_trees_state(quelso2_units(), PFILELIST, PPATHLIST, GETCOUNT, GETREF, SETSTR);

int height(PNAME p) { return p ? p->height : 0; }
MZINTEGER count(PNAME p) { return p ? p->count : 0; }

// Reads only the direct children, so their height and count must already be right.
void update(PNAME p) {
  p->height = 1 + std::max(height(p->LEFT), height(p->RIGHT));
  p->count = 1 + count(p->LEFT) + count(p->RIGHT);
}

// Rotations keep the in-order sequence, so the order of equal names stays that of insertion.
void rotate_right(PNAME& link) {
  PNAME p = link, l = p->LEFT;
  p->LEFT = l->RIGHT;
  l->RIGHT = p;
  // p now hangs below l, so its figures must be refreshed first.
  update(p);
  update(l);
  link = l;
}

void rotate_left(PNAME& link) {
  PNAME p = link, r = p->RIGHT;
  p->RIGHT = r->LEFT;
  r->LEFT = p;
  update(p);
  update(r);
  link = r;
}

// Expects both subtrees to be balanced already, which is why insertion calls it from the bottom
// up.
void rebalance(PNAME& link) {
  PNAME p = link;
  update(p);
  int bal = height(p->LEFT) - height(p->RIGHT);
  if (bal > 1) {
    // When the inner grandchild is the taller one, a single rotation would only move the excess to
    // the other side; this turns it outward first.
    if (height(p->LEFT->LEFT) < height(p->LEFT->RIGHT)) rotate_left(p->LEFT);
    rotate_right(link);
  } else if (bal < -1) {
    if (height(p->RIGHT->RIGHT) < height(p->RIGHT->LEFT)) rotate_right(p->RIGHT);
    rotate_left(link);
  }
}

// The node at position GETREF within P, counting on from GETCOUNT; nil on a miss, after which
// GETCOUNT has passed all of P.
PNAME walk(PNAME p) {
  MZINTEGER k = GETREF - GETCOUNT;  // wanted position inside p, from 1
  if (k < 1 || k > count(p)) {
    GETCOUNT += count(p);
    return nullptr;
  }
  while (p) {
    MZINTEGER l = count(p->LEFT);
    if (k <= l) {
      p = p->LEFT;
    } else if (k == l + 1) {
      GETCOUNT = GETREF;
      return p;
    } else {
      k -= l + 1;
      p = p->RIGHT;
    }
  }
  return nullptr;
}

PNAME find(MZINTEGER n) {
  GETCOUNT = 0;
  GETREF = n;
  PNAME p = walk(PPATHLIST);
  // With 3 folders and n = 5, the first walk misses and leaves GETCOUNT at 3, so this one looks
  // for position 2 among the files.
  if (!p) p = walk(PFILELIST);
  return p;
}

}  // namespace

// Equal names return false and so go right, behind those inserted earlier.
bool name_goes_left(const MZSTRING& T, const MZSTRING& M) {
  size_t common = std::min(T.size(), M.size());
  for (size_t i = 0; i < common; ++i) {
    unsigned char t = static_cast<unsigned char>(T[i]);
    unsigned char m = static_cast<unsigned char>(M[i]);
    if (t >= 'a' && t <= 'z') t = static_cast<unsigned char>(t - 32);
    if (m >= 'a' && m <= 'z') m = static_cast<unsigned char>(m - 32);
    if (t != m) return t < m;
  }
  return M.size() > T.size();
}

// The path holds the addresses of the links, not the nodes, so that a rotation can replace the
// child in its parent, or the root P itself.
void INSERTNAME2(const MZSTRING& S, MZINTEGER N, PNAME& P) {
  std::vector<PNAME*> path;
  PNAME* link = &P;
  while (*link) {
    path.push_back(link);
    link = name_goes_left(S, (*link)->NAME) ? &(*link)->LEFT : &(*link)->RIGHT;
  }
  PNAME node = new TNAME;
  node->NAME = S;
  node->N = N;
  *link = node;
  for (auto it = path.rbegin(); it != path.rend(); ++it) rebalance(**it);
}

void INSERTNAME(const MZSTRING& S, MZINTEGER N) { INSERTNAME2(S, N, PFILELIST); }
void INSERTPATH(const MZSTRING& S, MZINTEGER N) { INSERTNAME2(S, N, PPATHLIST); }

// The fixed width makes text order match numeric order: I = 5 gives 0999999999999999995, ahead of
// 1000000000000000000 for I = 0.
MZSTRING INSERTNO(int64_t I, MZINTEGER N) {
  constexpr int64_t kTop = 1000000000000000000LL;  // 10^18
  I = std::clamp<int64_t>(I, 0, kTop);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%019lld", static_cast<long long>(kTop - I));
  MZSTRING key(buf);
  INSERTNAME(key, N);
  return key;
}

void CLEARNAMES2(PNAME& P) {
  std::vector<PNAME> stack;
  if (P) stack.push_back(P);
  while (!stack.empty()) {
    PNAME p = stack.back();
    stack.pop_back();
    // The children must be stacked before the node is deleted.
    if (p->LEFT) stack.push_back(p->LEFT);
    if (p->RIGHT) stack.push_back(p->RIGHT);
    delete p;
  }
  P = nullptr;
}

void CLEARNAMES() {
  CLEARNAMES2(PFILELIST);
  CLEARNAMES2(PPATHLIST);
}

MZSTRING GET2(PNAME P) {
  PNAME p = walk(P);
  return p ? p->NAME : MZSTRING();
}

MZINTEGER GETN2(PNAME P) {
  PNAME p = walk(P);
  return p ? p->N : 0;
}

MZSTRING SET2(PNAME P) {
  PNAME p = walk(P);
  if (!p) return MZSTRING();
  p->NAME = SETSTR;
  return "end";
}

MZSTRING AGET(MZINTEGER N) {
  PNAME p = find(N);
  return p ? p->NAME : MZSTRING();
}

MZINTEGER AGETN(MZINTEGER N) {
  PNAME p = find(N);
  return p ? p->N : 0;
}

MZSTRING ASET(MZINTEGER N, const MZSTRING& S) {
  SETSTR = S;
  PNAME p = find(N);
  if (!p) return MZSTRING();
  p->NAME = SETSTR;
  return "end";
}
