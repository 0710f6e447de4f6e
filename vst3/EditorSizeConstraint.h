#pragma once

#include "platform/vst3sdk/ViewRect.h"

// The sizes an editor of logicalWidth x logicalHeight takes: its own proportions, from 1 to 4
// times its size, in whole hundredths of a scale. The rectangle keeps its left and top; its size
// becomes the largest such size that fits in it (the smallest when it is smaller than that).
vst::ViewRect ConstrainEditorSize(const vst::ViewRect& rect, int logicalWidth, int logicalHeight);
