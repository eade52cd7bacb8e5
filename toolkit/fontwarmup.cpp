#include "fontwarmup.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace {

std::thread g_warmup;

} // namespace

void StartFontWarmup()
{
    if (g_warmup.joinable())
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
