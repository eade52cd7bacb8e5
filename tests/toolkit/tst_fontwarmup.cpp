// The start-up's font warm-up: where it keeps the GUI thread, and that every
// thread of the process gets its processors back afterwards.
#include "fontwarmup.h"

#include <QTest>

#include <fontconfig/fontconfig.h>

#include <dirent.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

cpu_set_t Affinity(pid_t thread = 0)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(thread, sizeof set, &set) != 0)
        qFatal("sched_getaffinity failed");
    return set;
}

void SetAffinity(const cpu_set_t &set, pid_t thread = 0)
{
    if (sched_setaffinity(thread, sizeof set, &set) != 0)
        qFatal("sched_setaffinity failed");
}

std::vector<int> Processors(const cpu_set_t &set)
{
    std::vector<int> processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(static_cast<std::size_t>(processor), &set))
            processors.push_back(processor);
    }
    return processors;
}

cpu_set_t Only(const std::vector<int> &processors)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int processor : processors)
        CPU_SET(static_cast<std::size_t>(processor), &set);
    return set;
}

int ThreadCount()
{
    int count = 0;
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (const dirent *task = readdir(tasks))
            count += task->d_name[0] != '.' ? 1 : 0;
        closedir(tasks);
    }
    return count;
}

// A thread that starts while the GUI thread is held, as Qt's X event reader
// does inside the application object's constructor, and waits until told.
class WaitingThread
{
public:
    WaitingThread()
        : m_thread([this] {
            m_id = static_cast<pid_t>(syscall(SYS_gettid));
            m_started = true;
            m_started.notify_one();
            m_stop.wait(false);
        })
    {
        m_started.wait(false);
    }
    ~WaitingThread()
    {
        m_stop = true;
        m_stop.notify_one();
        m_thread.join();
    }
    WaitingThread(const WaitingThread &) = delete;
    WaitingThread &operator=(const WaitingThread &) = delete;

    pid_t Id() const { return m_id; }

private:
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_stop{false};
    pid_t m_id = 0;
    std::thread m_thread;
};

} // namespace

class TestFontWarmup : public QObject
{
    Q_OBJECT

private slots:
    // The helper loaded fontconfig's configuration, and no font database of
    // Qt's owns it here: given back, so that the leak checker sees none.
    void cleanupTestCase() { FcFini(); }

    void init() { m_original = Affinity(); }
    void cleanup()
    {
        FinishFontWarmup();
        ReleaseGuiProcessor();
        SetAffinity(m_original);
    }

    // The data: the processors the process may use when the program starts,
    // all of them or a choice made with taskset.
    void heldOnOneProcessorThenReleased_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::newRow("every processor") << 0;
        QTest::newRow("two of them, as taskset -c would") << 2;
    }
    void heldOnOneProcessorThenReleased()
    {
        QFETCH(int, allowed);
        std::vector<int> usable = Processors(m_original);
        if (usable.size() < 2)
            QSKIP("needs two usable processors");
        if (allowed > 0) {
            usable.resize(static_cast<std::size_t>(allowed));
            SetAffinity(Only(usable));
        }
        const cpu_set_t start = Affinity();

        StartFontWarmup();
        const std::vector<int> held = Processors(Affinity());
        QCOMPARE(held.size(), std::size_t{1});
        QVERIFY(CPU_ISSET(static_cast<std::size_t>(held.front()), &start));

        // Qt's own threads start inside the application object's constructor,
        // while the GUI thread is held; one more was given a processor of its
        // own and must keep it.
        WaitingThread inherited;
        WaitingThread placed;
        const cpu_set_t own
            = Only({usable.front() != held.front() ? usable.front() : usable.back()});
        SetAffinity(own, placed.Id());
        QCOMPARE(Processors(Affinity(inherited.Id())), held);

        // Joining the helper before the first window is built does not let go
        // yet: the window's build and show are held too.
        FinishFontWarmup();
        QCOMPARE(Processors(Affinity()), held);

        ReleaseGuiProcessor();
        QCOMPARE(Processors(Affinity()), Processors(start));
        QCOMPARE(Processors(Affinity(inherited.Id())), Processors(start));
        QCOMPARE(Processors(Affinity(placed.Id())), Processors(own));
    }

    // With one usable processor there is nothing to overlap: no thread is
    // started and nothing is held.
    void oneProcessorStartsNothing()
    {
        const std::vector<int> current = {sched_getcpu()};
        QVERIFY(current.front() >= 0);
        SetAffinity(Only(current));
        const int threads = ThreadCount();

        StartFontWarmup();
        QCOMPARE(ThreadCount(), threads);
        FinishFontWarmup();
        ReleaseGuiProcessor();
        QCOMPARE(Processors(Affinity()), current);
    }

private:
    cpu_set_t m_original{};
};

QTEST_APPLESS_MAIN(TestFontWarmup)
#include "tst_fontwarmup.moc"
