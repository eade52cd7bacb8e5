/*
 * Runs a handler inside a catch-all and hands what escapes to one process-wide report, or rethrows
 * it when none is set.
 */
#include "eventguard.h"

#include <utility>

namespace {

std::function<void(std::exception_ptr)> &ErrorReport()
{
    static std::function<void(std::exception_ptr)> report;
    return report;
}

} // namespace

bool RunEventHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        // Calling an empty std::function would itself throw std::bad_function_call and hide the
        // handler's error.
        if (!ErrorReport())
            throw;
        ErrorReport()(std::current_exception());
        return false;
    }
}

void SetEventErrorReport(std::function<void(std::exception_ptr)> report)
{
    ErrorReport() = std::move(report);
}
