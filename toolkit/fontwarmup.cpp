#include "fontwarmup.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>

#include <system_error>
#include <thread>

namespace {

std::thread g_warmup;

// With one processor the helper thread would only take turns with the GUI
// thread and the X server, and add its own start to theirs.
bool CanRunAlongside()
{
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof usable, &usable) != 0)
        return false;
    return CPU_COUNT(&usable) > 1;
}

} // namespace

void StartFontWarmup()
{
    if (g_warmup.joinable() || !CanRunAlongside())
        return;
    try {
        // FcInit loads the configuration that every later fontconfig call of
        // Qt's finds already in place. Should the GUI thread get to fontconfig
        // first, fontconfig installs one of the two configurations atomically
        // and drops the other: the work is done twice, never half seen.
        g_warmup = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to be had: Qt initialises fontconfig itself when it first
        // needs a font.
    }
}

void FinishFontWarmup()
{
    // Joined before the first window is built, that is before Qt's font
    // database is filled: from then on only the GUI thread uses fontconfig.
    if (g_warmup.joinable())
        g_warmup.join();
}
