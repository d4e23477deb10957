#pragma once

#include "rename/renamesettings.h"

#include <QString>

namespace zov {

// After a click in one of the three selection boxes, the other boxes are adjusted so that no
// field is named twice.
void adjustAfterFirstSelection(RenameSettings &settings);
void adjustAfterSecondSelection(RenameSettings &settings);
void adjustAfterAutoSelection(RenameSettings &settings);

// "Joliet files" switched on or off (call it once per switch). Joliet names hold at most two
// fields: switched on, the automatic selection is held at None and the one it had goes into
// `remembered`; switched off, it comes back from there.
void switchJoliet(RenameSettings &settings, bool on, Field &remembered);
// Whether the automatic box takes a choice: not with Joliet on, not in user-defined mode.
bool automaticSelectionOpen(const RenameSettings &settings);

// The second status bar: the selected fields in order joined by " - ", then " - Comment" with
// append comment on and "  (Joliet)" with Joliet on. In the current language.
QString selectionOrderText(const RenameSettings &settings);

} // namespace zov
