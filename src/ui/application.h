#pragma once

#include <QString>

namespace zov {

// The names the application gives the desktop. No display name: Qt would append it to the
// title of every window and dialog, which carry their own.
void setUpApplication();

// The program's name as the user reads it, "ZOV": the title of the message boxes and of a
// window that has no caption of its own (the desktop would show the lower-case application
// name there).
QString programName();

} // namespace zov
