/*
 * Holds the constant case table and the lookup into it.
 */
#include "world/MetaballDefs.h"

namespace {
using P = MetaballPoint;
// The edge tag tells March which coordinate to replace, x for T and B, y for L and R; the 0 here
// is just the edge's midpoint.
constexpr P T{0, 1, P::Top}, R{1, 0, P::Right}, B{0, -1, P::Bottom}, L{-1, 0, P::Left};
constexpr P TL{-1, 1, P::Corner}, TR{1, 1, P::Corner}, BR{1, -1, P::Corner}, BL{-1, -1, P::Corner};

// The row number is the case: bottom-left and bottom-right inside give 1 + 2 = 3, with four points
// and two triangles that share points 1 and 2.
const MetaballCase kCases[16] = {
    {0, {}, 0, {}},
    {3, {L, B, BL}, 1, {0, 1, 2}},
    {3, {B, R, BR}, 1, {0, 1, 2}},
    {4, {L, R, BL, BR}, 2, {0, 1, 2, 1, 2, 3}},
    {3, {T, R, TR}, 1, {0, 1, 2}},
    {6, {L, B, BL, T, R, TR}, 2, {0, 1, 2, 5, 4, 3}},
    {4, {T, B, TR, BR}, 2, {0, 1, 2, 1, 2, 3}},
    {5, {L, T, TR, BR, BL}, 3, {0, 4, 3, 0, 1, 3, 1, 2, 3}},
    {3, {L, T, TL}, 1, {0, 1, 2}},
    {4, {T, B, TL, BL}, 2, {0, 1, 2, 1, 2, 3}},
    {6, {B, R, BR, L, T, TL}, 2, {0, 1, 2, 3, 4, 5}},
    {5, {T, R, TL, BL, BR}, 3, {0, 2, 3, 0, 3, 1, 1, 3, 4}},
    {4, {L, R, TL, TR}, 2, {0, 1, 2, 1, 2, 3}},
    {5, {B, R, TL, TR, BL}, 3, {2, 3, 1, 2, 1, 0, 2, 0, 4}},
    {5, {L, B, TL, TR, BR}, 3, {0, 2, 3, 0, 3, 1, 1, 3, 4}},
    {4, {TL, TR, BR, BL}, 2, {0, 1, 3, 1, 2, 3}},
};
} // namespace

// Masking keeps the read inside the 16 rows; 17 would give row 1.
const MetaballCase& MetaballDefs::Case(int index) { return kCases[index & 15]; }
