#pragma once

#include "rename/renamesettings.h"

#include <QString>

namespace zov {

// After a click in one of the three selection boxes, the other boxes are adjusted so that no
// field is named twice.
void adjustAfterFirstSelection(RenameSettings &settings);
void adjustAfterSecondSelection(RenameSettings &settings);
void adjustAfterAutoSelection(RenameSettings &settings);

// The second status bar: the selected fields in order joined by " - ", then " - Comment" with
// append comment on and "  (Joliet)" with Joliet on. In the current language.
QString selectionOrderText(const RenameSettings &settings);

} // namespace zov
