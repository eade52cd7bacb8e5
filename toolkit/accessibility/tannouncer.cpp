#include "tannouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

// The carrier paints nothing, takes no input and lies under every control.
class TNotificationCarrier : public QWidget
{
    Q_OBJECT

public:
    explicit TNotificationCarrier(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ScreenReaderNotification"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, 1, 1);
        lower();
    }

    QString Text;

protected:
    void paintEvent(QPaintEvent * /*event*/) override { }
};

namespace {

class NotificationInterface : public QAccessibleWidget
{
public:
    explicit NotificationInterface(TNotificationCarrier *carrier)
        : QAccessibleWidget(carrier, QAccessible::Notification)
    { }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name)
            return static_cast<TNotificationCarrier *>(widget())->Text;
        return QAccessibleWidget::text(type);
    }
};

QAccessibleInterface *NotificationFactory(const QString & /*className*/, QObject *object)
{
    if (auto *carrier = qobject_cast<TNotificationCarrier *>(object))
        return new NotificationInterface(carrier);
    return nullptr;
}

QWidget *SurfaceOf(QWidget *window)
{
    // On a form the carrier lies on the client area, among the controls.
    if (auto *form = qobject_cast<QMainWindow *>(window); form && form->centralWidget())
        return form->centralWidget();
    return window;
}

// The window system's focus, not the toolkit's active window: hiding drops
// the latter at once, while the focus may come straight back.
bool HoldsFocus(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle != nullptr && QGuiApplication::focusWindow() == handle;
}

// A window shown without taking the activation, such as one that comes back
// with its restored owner, is brought back rather than opened.
bool ShownQuietly(QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return window->testAttribute(Qt::WA_ShowWithoutActivating)
        || (handle != nullptr && handle->property("_q_showWithoutActivating").toBool());
}

} // namespace

TAnnouncer::TAnnouncer(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool TAnnouncer::Listening()
{
    return QAccessible::isActive();
}

void TAnnouncer::Announce(const QString &text)
{
    if (!Listening() || text.isEmpty())
        return;
    if (!m_carrier) {
        static const bool installed = [] {
            QAccessible::installFactory(NotificationFactory);
            return true;
        }();
        (void)installed;
        m_carrier = new TNotificationCarrier(SurfaceOf(m_window));
    }
    m_carrier->Text = text;
    // The screen reader speaks a notification each time it becomes showing.
    m_carrier->hide();
    m_carrier->show();
}

void TAnnouncer::SetOpeningLine(std::function<QString()> line)
{
    m_openingLine = std::move(line);
}

void TAnnouncer::SayOpeningLine()
{
    if (!m_openingUnsaid || !m_window->isVisible())
        return;
    m_openingUnsaid = false;
    if (m_openingLine && Listening())
        Announce(m_openingLine());
}

bool TAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // The window system's own show events come with restoring or mapping
        // a window that was already open; only the program opens it.
        if (event->type() == QEvent::Show && !event->spontaneous() && !ShownQuietly(m_window)) {
            m_openingUnsaid = true;
            // Hidden and shown again before the window system took the focus
            // away, the window keeps it and no activation may follow: say the
            // line once the showing is done. A line sent while the window is
            // being shown is lost.
            if (HoldsFocus(m_window))
                QMetaObject::invokeMethod(this, &TAnnouncer::SayOpeningLine, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide) {
            if (!event->spontaneous())
                m_openingUnsaid = false;
            // Else the last line would become showing, and be said, again
            // with the window.
            if (m_carrier)
                m_carrier->hide();
        } else if (event->type() == QEvent::WindowActivate) {
            // Sent once the window is active: the screen reader knows it.
            SayOpeningLine();
        }
    }
    return QObject::eventFilter(watched, event);
}

#include "tannouncer.moc"
