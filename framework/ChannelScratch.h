#pragma once

#include <vector>

// Makes a channel's scratch buffer `frames` zeros (negative counts as 0). A slot that
// pointed at the old scratch buffer (or at nothing) follows the new one, so no slot is
// left pointing at freed memory. False, with an empty scratch, when the memory cannot
// be had.
bool ResizeChannelScratch(std::vector<double>& scratch, double** slot, int frames);
