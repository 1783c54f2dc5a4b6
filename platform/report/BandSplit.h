#pragma once

#include "platform/report/BandLayout.h"

// A laid-out band cut in two where a page ends: the part that goes on this
// page and the rest, which starts at the top of its own (rest's) coordinates.
struct TBandSplit {
    TLaidOutBand First;
    TLaidOutBand Rest;
};

// Splits `band` no lower than `available` mm from its top. The cut moves up so
// that no text line, picture or line shape is cut through. When only the top
// is such a cut, `mayCutPieces` says what happens: cut (clip) them at
// `available`, or leave the first part empty. Frames and fills that cross the
// cut continue in the rest, open at the cut.
TBandSplit SplitBand(const TLaidOutBand& band, double available, bool mayCutPieces);
