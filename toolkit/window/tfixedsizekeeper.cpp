#include "tfixedsizekeeper.h"

#include "x11desktop.h"
#include "x11server.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// How long a size the window manager set waits before the fixed border
// answers it: long enough for the window manager's own state change (a
// maximise announced after its new size) to arrive first.
constexpr int FixedSizeDelayMs = 150;

} // namespace

TFixedSizeKeeper::TFixedSizeKeeper(QWidget *window, QSize fixedSize)
    : QObject(window)
    , m_window(window)
    , m_fixedSize(fixedSize)
{
    m_fixedSizeCheck = new QTimer(this);
    m_fixedSizeCheck->setSingleShot(true);
    m_fixedSizeCheck->setInterval(FixedSizeDelayMs);
    connect(m_fixedSizeCheck, &QTimer::timeout, this, &TFixedSizeKeeper::RestoreFixedSize);
    window->installEventFilter(this);
}

bool TFixedSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Move)
            RememberFixedPlace();
        else if (event->type() == QEvent::Resize)
            KeepFixedSize(event->spontaneous());
    }
    return QObject::eventFilter(watched, event);
}

QSize TFixedSizeKeeper::InScreenPixels(QSize size) const
{
    const qreal ratio = m_window->devicePixelRatio();
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

void TFixedSizeKeeper::KeepFixedSize(bool fromWindowManager)
{
    if (m_window->size() == m_fixedSize) {
        m_refusedRequests = 0;
        return;
    }
    if (m_window->windowState() != Qt::WindowNoState)
        return;
    if (fromWindowManager) {
        // Answered once the window manager is done: it ignores size
        // requests during its own interactive resize, and some announce a
        // maximise only after the maximised size.
        m_fixedSizeCheck->start();
        return;
    }
    AskForFixedSize();
}

void TFixedSizeKeeper::RememberFixedPlace()
{
    // Where the window stands in its fixed size: a window manager that
    // enlarges it also shifts it to keep it on the screen, or moves the
    // dragged left or top edge; both go back with the size.
    if (!m_window->isVisible())
        return;
    if (m_window->windowState() == Qt::WindowNoState && m_window->size() == m_fixedSize
        && !m_fixedSizeCheck->isActive()) {
        m_fixedPlace = m_window->pos();
        m_fixedPlaceKnown = true;
    }
}

void TFixedSizeKeeper::RestoreFixedSize()
{
    if (m_window->windowState() != Qt::WindowNoState || !m_window->isVisible())
        return;
    if (X11Server::PointerButtonHeld()) {
        m_fixedSizeCheck->start(); // the user is still dragging an edge
        return;
    }
    const QSize onServer = X11Server::ServerSize(m_window->windowHandle());
    if (onServer.isValid() ? onServer == InScreenPixels(m_fixedSize)
                           : m_window->size() == m_fixedSize) {
        // The X server has the fixed size, but a configure notice that the
        // window manager sent before it gave that size back can come after
        // it and leave Qt with the dragged size: the controls anchored to
        // the bottom would stay where that size put them.
        if (m_window->size() != m_fixedSize)
            m_window->resize(m_fixedSize);
        if (m_fixedPlaceKnown && m_window->pos() != m_fixedPlace)
            m_window->move(m_fixedPlace);
        return;
    }
    AskForFixedSize();
}

void TFixedSizeKeeper::AskForFixedSize()
{
    // A window manager that insists on its size (a tiling one) gets it
    // after two attempts, rather than an endless tug of war.
    if (m_refusedRequests >= 2)
        return;
    ++m_refusedRequests;
    if (X11Server::IsActive()) {
        // Asked of the X server directly, so that Qt does not assume the
        // size granted before the window manager has answered: a refused
        // request would leave part of the window unpainted.
        X11Desktop::RequestServerSize(m_window->windowHandle(), InScreenPixels(m_fixedSize));
        m_fixedSizeCheck->start();
        return;
    }
    m_window->resize(m_fixedSize);
}
