// Where a dialog goes to sit in the middle of the desktop.
#pragma once

// The left (or top) edge that centres a window of size between low and high, with C's integer
// division, as the dialogs place themselves.
inline int centredEdge(int low, int high, int size) { return low + (high - size - low) / 2; }
