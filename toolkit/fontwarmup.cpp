#include "fontwarmup.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>

#include <cstddef>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace {

std::thread g_warmup;

// The processors the process may use, and the one the GUI thread is held on
// while the helper runs; g_held is false when nothing is held.
cpu_set_t g_usable;
cpu_set_t g_guiProcessor;
bool g_held = false;

cpu_set_t OnlyProcessor(std::size_t processor)
{
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(processor, &only);
    return only;
}

// The processor after `from` that the process may use (`from` itself when
// it is the only one).
std::size_t NextUsableProcessor(const cpu_set_t &usable, std::size_t from)
{
    for (std::size_t step = 1; step < CPU_SETSIZE; ++step) {
        const std::size_t processor = (from + step) % CPU_SETSIZE;
        if (CPU_ISSET(processor, &usable))
            return processor;
    }
    return from;
}

// Threads started while the GUI thread was held (Qt's X event reader, its
// D-Bus thread) inherited its processor: they are let go with it. A thread
// given other processors since is left as it is.
void ReleaseHeldThreads()
{
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (const dirent *task = readdir(tasks)) {
            char *end = nullptr;
            const long id = std::strtol(task->d_name, &end, 10);
            if (end == task->d_name || *end != '\0')
                continue;
            cpu_set_t current;
            if (sched_getaffinity(static_cast<pid_t>(id), sizeof current, &current) == 0
                && CPU_EQUAL(&current, &g_guiProcessor))
                sched_setaffinity(static_cast<pid_t>(id), sizeof g_usable, &g_usable);
        }
        closedir(tasks);
    }
    // The GUI thread itself, should the task list have been unreadable.
    sched_setaffinity(0, sizeof g_usable, &g_usable);
}

} // namespace

void StartFontWarmup()
{
    if (g_warmup.joinable() || sched_getaffinity(0, sizeof g_usable, &g_usable) != 0)
        return;
    // With one processor the helper thread would only take turns with the
    // GUI thread and the X server, and add its own start to theirs.
    const int current = sched_getcpu();
    if (CPU_COUNT(&g_usable) < 2 || current < 0 || current >= CPU_SETSIZE)
        return;
    const auto guiProcessor = static_cast<std::size_t>(current);
    if (!CPU_ISSET(guiProcessor, &g_usable))
        return;
    const std::size_t helperProcessor = NextUsableProcessor(g_usable, guiProcessor);
    try {
        // FcInit loads the configuration that every later fontconfig call of
        // Qt's finds already in place. Should the GUI thread get to fontconfig
        // first, fontconfig installs one of the two configurations atomically
        // and drops the other: the work is done twice, never half seen.
        g_warmup = std::thread([helperProcessor] {
            const cpu_set_t helper = OnlyProcessor(helperProcessor);
            sched_setaffinity(0, sizeof helper, &helper);
            FcInit();
        });
    } catch (const std::system_error &) {
        // No thread to be had: Qt initialises fontconfig itself when it first
        // needs a font.
        return;
    }
    // Left free to move between processors while the helper ran, the GUI
    // thread took 3 to 5 ms longer over the application object's start (the
    // X connection, mostly waiting for the server's replies) than with no
    // helper at all: about what the helper saved. Held where it is, with the
    // helper on another processor, it takes no longer than alone, and the
    // main window's build and show that follow are faster held too (measured
    // with scripts/measure-startup.sh).
    g_guiProcessor = OnlyProcessor(guiProcessor);
    g_held = sched_setaffinity(0, sizeof g_guiProcessor, &g_guiProcessor) == 0;
}

void FinishFontWarmup()
{
    // Joined before the first window is built, that is before Qt's font
    // database is filled: from then on only the GUI thread uses fontconfig.
    if (g_warmup.joinable())
        g_warmup.join();
}

void ReleaseGuiProcessor()
{
    if (g_held) {
        g_held = false;
        ReleaseHeldThreads();
    }
}
