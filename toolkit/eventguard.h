#pragma once

#include <functional>

// Runs one of the program's event handlers. An error escaping it is shown in
// the standard error message box right here, so that it never unwinds
// through Qt's own frames (built without exception support), and the event
// loop goes on. Returns false when the handler failed.
bool RunEventHandler(const std::function<void()> &handler);
