#pragma once

#include "graphics/IEntryBox.h"
#include "graphics/IRectangle.h"
#include "graphics/ITextStyle.h"
#include "platform/kit/KIT_IBitmap.h"

// An entry box drawn by the editor itself, for window systems without an edit control: it covers
// area plus one pixel right and below (the size an edit control is given), filled with the
// style's entry background; the text in the style's font and entry foreground, aligned as the
// style says, first line at the top; the selection shown inverted; a one-pixel caret when nothing
// is selected. Clipped to the target.
void DrawEntryBox(KIT_IBitmap& target, const IEntryBox& box, ITextStyle& style,
                  const IRectangle& area);

// The part of the editor that DrawEntryBox covers.
IRectangle EntryBoxArea(const IRectangle& area);
