/*
 * Hands whatever a handler throws, of any type, to Application->ShowException, or back to the
 * caller while Application is null.
 */
#include "eventguard.h"

#include "tapplication.h"
#include "tform.h"

#include <exception>

bool RunEventHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        if (Application == nullptr)
            throw;
        Application->ShowException(std::current_exception());
        return false;
    }
}
