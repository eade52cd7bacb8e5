#include "twindowplacement.h"

#include "screenfit.h"
#include "x11desktop.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// How long a window waits for its frame before its outer size is taken as
// its client size (no window manager, or one that never reports a frame).
constexpr int FrameWaitMs = 500;

} // namespace

TWindowPlacement::TWindowPlacement(QWidget *window, const TDesignedWindow &design)
    : QObject(window)
    , m_window(window)
    , m_design(design)
{
    m_outerSizePending = design.outerSize.width() > 0 && design.outerSize.height() > 0;
    m_outerSizeFallback = new QTimer(this);
    m_outerSizeFallback->setSingleShot(true);
    m_outerSizeFallback->setInterval(FrameWaitMs);
    connect(m_outerSizeFallback, &QTimer::timeout, this, [this] {
        if (!m_outerSizePending || !m_window->isVisible())
            return;
        QWindow *handle = m_window->windowHandle();
        const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
        TakeOuterSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    });
    if (HasDesignedPlace()) // move() places the outer frame, as designed
        m_window->move(FromScreenPixels(m_design.place));
    window->installEventFilter(this);
}

bool TWindowPlacement::HasDesignedPlace() const
{
    return m_design.place.x() >= 0 && m_design.place.y() >= 0;
}

bool TWindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *handle = m_window->windowHandle();
    if (watched == handle && handle != nullptr) {
        if (event->type() == QEvent::Expose && handle->isExposed() && !m_outerSizePending)
            PlaceExactly(false);
        return QObject::eventFilter(watched, event);
    }
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Show:
        // Once framed, the window is checked against the screen's edges;
        // Qt's own move() may also have missed the designed pixels.
        if (!m_placed && HasDesignedPlace() && handle != nullptr)
            handle->installEventFilter(this);
        ApplyOuterSize();
        break;
    case QEvent::Move:
    case QEvent::Expose:
        ApplyOuterSize();
        // Without a frame Qt knows of, it has only the window manager's
        // word for the window's place.
        if (handle != nullptr && handle->frameMargins().isNull())
            X11Desktop::CorrectReportedPosition(handle);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QPoint TWindowPlacement::FromScreenPixels(QPoint position) const
{
    // The designed place is in the screen's own pixels at any density; Qt
    // places windows in device-independent ones.
    const QScreen *where = m_window->screen();
    const qreal ratio = where != nullptr ? where->devicePixelRatio() : 1.0;
    return QPoint(qRound(position.x() / ratio), qRound(position.y() / ratio));
}

bool TWindowPlacement::QtPlacesExactly() const
{
    // Where the designed place is a whole number of Qt's pixels (always at
    // the usual density), Qt's own move() already lands on it, and the first
    // paint need not wait for a correction.
    const QScreen *where = m_window->screen();
    const qreal ratio = where != nullptr ? where->devicePixelRatio() : 1.0;
    const QPoint placed = FromScreenPixels(m_design.place);
    return qFuzzyCompare(placed.x() * ratio + 1, m_design.place.x() + 1.0)
        && qFuzzyCompare(placed.y() * ratio + 1, m_design.place.y() + 1.0);
}

void TWindowPlacement::ApplyOuterSize()
{
    QWindow *handle = m_window->windowHandle();
    if (!m_outerSizePending || handle == nullptr)
        return;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) {
        // Not framed yet, or never framed: wait a little, then take the
        // outer size as it is.
        if (!X11Desktop::WindowManagerRunning())
            m_outerSizeFallback->start(0);
        else if (!m_outerSizeFallback->isActive())
            m_outerSizeFallback->start();
        return;
    }
    m_outerSizeFallback->stop();
    TakeOuterSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

void TWindowPlacement::TakeOuterSize(int frameWidth, int frameHeight)
{
    m_outerSizePending = false;
    QSize client(m_design.outerSize.width() - frameWidth,
                 m_design.outerSize.height() - frameHeight);
    if (!m_design.keepDesignedPlace)
        client = client.boundedTo(LargestClientOnScreen());
    m_window->resize(client);
    PlaceExactly(true);
}

QSize TWindowPlacement::LargestClientOnScreen() const
{
    // The frame's own pixels do not scale; the client's are Qt's.
    QWindow *handle = m_window->windowHandle();
    const QRect area = X11Desktop::AvailableArea(handle);
    if (area.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QMargins frame = X11Desktop::FrameExtents(handle);
    const qreal ratio = m_window->devicePixelRatio();
    return QSize(int((area.width() - frame.left() - frame.right()) / ratio),
                 int((area.height() - frame.top() - frame.bottom()) / ratio));
}

void TWindowPlacement::PlaceExactly(bool afterOwnResize)
{
    // Once mapped and framed, the first time, after any size of its own
    // (Qt's resize asks for its own idea of the place again): exactly at the
    // designed screen pixels, which Qt's placement misses by one at some
    // densities, or on the screen where the designed place is off it.
    if (m_placed || !HasDesignedPlace())
        return;
    m_placed = true;
    QWindow *handle = m_window->windowHandle();
    handle->removeEventFilter(this);
    const QPoint place = PlaceOnScreen();
    if (!afterOwnResize && place == m_design.place && QtPlacesExactly())
        return; // Qt's own move() has put it there
    X11Desktop::PlaceFrameAt(handle, place);
}

QPoint TWindowPlacement::PlaceOnScreen() const
{
    if (m_design.keepDesignedPlace)
        return m_design.place;
    // The outer size in screen pixels: the client size as Qt asks the X
    // server for it, and the frame's own pixels, which do not scale.
    const qreal ratio = m_window->devicePixelRatio();
    QWindow *handle = m_window->windowHandle();
    const QMargins frame = X11Desktop::FrameExtents(handle);
    const QSize outer(qRound(m_window->width() * ratio) + frame.left() + frame.right(),
                      qRound(m_window->height() * ratio) + frame.top() + frame.bottom());
    return PlaceInside(QRect(m_design.place, outer), X11Desktop::AvailableArea(handle));
}
