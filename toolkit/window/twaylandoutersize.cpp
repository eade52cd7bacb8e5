#include "twaylandoutersize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

void TWaylandOuterSize::Keep(QWidget *window, QSize outerSize)
{
    if (outerSize.width() <= 0 || outerSize.height() <= 0
        || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    new TWaylandOuterSize(window, outerSize);
}

TWaylandOuterSize::TWaylandOuterSize(QWidget *window, QSize outerSize)
    : QObject(window)
    , m_window(window)
    , m_outerSize(outerSize)
{
    // The sizes the window may have before any frame is known: its layout's,
    // and the outer size itself, taken where no frame has been reported.
    m_framedSizes = {window->size(), outerSize};
    window->installEventFilter(this);
}

bool TWaylandOuterSize::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *handle = m_window->windowHandle();
    if (handle == nullptr)
        return QObject::eventFilter(watched, event);
    if (watched == m_window && event->type() == QEvent::Show) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        // Only while shown: Qt drops its own frame when the window is hidden.
        FollowFrame();
    }
    return QObject::eventFilter(watched, event);
}

void TWaylandOuterSize::FollowFrame()
{
    const QMargins frame = m_window->windowHandle()->frameMargins();
    const QSize framed(m_outerSize.width() - frame.left() - frame.right(),
                       m_outerSize.height() - frame.top() - frame.bottom());
    if (!m_framedSizes.contains(framed))
        m_framedSizes.append(framed);
    if (m_window->size() != framed && m_framedSizes.contains(m_window->size()))
        m_window->resize(framed);
}
