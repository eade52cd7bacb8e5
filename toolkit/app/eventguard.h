#pragma once

#include <exception>
#include <functional>

// Runs one of the program's event handlers. An error escaping it is shown in
// the standard error message box right here, so that it never unwinds
// through Qt's own frames (built without exception support), and the event
// loop goes on. Returns false when the handler failed.
bool RunEventHandler(const std::function<void()> &handler);

// How an error that escaped a handler reaches the user; the application
// object sets it for its whole life. Without one, the error goes on to the
// caller.
void SetEventErrorReport(std::function<void(std::exception_ptr)> report);
