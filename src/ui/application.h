#pragma once

namespace zov {

// The names the application gives the desktop. No display name: Qt would append it to the
// title of every window and dialog, which carry their own.
void setUpApplication();

} // namespace zov
