#include "tform.h"

#include "controlpalette.h"
#include "designfont.h"
#include "focusnavigator.h"
#include "menubarkey.h"
#include "screenfit.h"
#include "tapplication.h"
#include "tlabel.h"
#include "tmenuitem.h"
#include "x11desktop.h"

#include <QCloseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

namespace {

// How long a size the window manager set waits before the fixed border
// answers it: long enough for the window manager's own state change (a
// maximise announced after its new size) to arrive first.
constexpr int FixedSizeDelayMs = 150;

// How long a secondary window waits for its frame before its outer size is
// taken as its client size (no window manager, or one that never reports a
// frame).
constexpr int FrameWaitMs = 500;

} // namespace

TForm::TForm(QWidget *owner)
    : QMainWindow(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_fixedSizeCheck = new QTimer(this);
    m_fixedSizeCheck->setSingleShot(true);
    m_fixedSizeCheck->setInterval(FixedSizeDelayMs);
    connect(m_fixedSizeCheck, &QTimer::timeout, this, &TForm::RestoreFixedSize);
    m_outerSizeFallback = new QTimer(this);
    m_outerSizeFallback->setSingleShot(true);
    m_outerSizeFallback->setInterval(FrameWaitMs);
    connect(m_outerSizeFallback, &QTimer::timeout, this, [this] {
        if (!m_outerSizePending || !isVisible())
            return;
        m_outerSizePending = false;
        const QMargins frame
            = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
        resize(m_outerWidth - frame.left() - frame.right(),
               m_outerHeight - frame.top() - frame.bottom());
        PlaceExactly(true);
    });
}

TForm::~TForm() = default;

void TForm::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    PaintSurface();
}

void TForm::PaintSurface()
{
    QPalette surface = palette();
    surface.setColor(QPalette::Window, ColorToQColor(m_color));
    setPalette(surface);
}

void TForm::Show()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TForm::Hide()
{
    hide();
}

QWidget *TForm::ClientArea() const
{
    if (m_scrollArea != nullptr)
        return m_scrollArea->widget();
    return centralWidget();
}

void TForm::Build()
{
    BuildLayout();
    AdoptLayout();
    m_built = true;
    emit OnCreate(this);
}

void TForm::AdoptLayout()
{
    AdoptFonts();
    AdoptDensity();
    if (QWidget *menu = menuWidget())
        KeepOwnWindowColor(menu);
    PaintSurface();
    // The captions fit their texts before the controls' extent is measured.
    for (TLabel *label : findChildren<TLabel *>())
        label->adjustSize();
    AdoptNavigation();
    ConnectMenuItems(this);
    OpenMenuBarByF10(this);
    AdoptAnchors();
    AdoptScrolling();
    AdoptGeometry();
}

void TForm::AdoptFonts()
{
    setFont(DesignFont(font()));
    for (QWidget *control : findChildren<QWidget *>()) {
        if (control->testAttribute(Qt::WA_SetFont) && !control->isWindow())
            control->setFont(DesignFont(control->font()));
    }
    // The menu bar is Qt's own text, in the desktop's font as its menus are.
    if (QWidget *menu = menuWidget())
        menu->setFont(QApplication::font(menu));
}

void TForm::AdoptDensity()
{
    // Where Qt does not scale the window (its scaling turned off), a denser
    // screen renders the text larger: the controls' places and sizes and the
    // window's size grow with it. The designed place on the screen stays.
    const qreal scale = LayoutScale(font(), this);
    if (qFuzzyCompare(scale, 1.0))
        return;
    const auto scaled = [scale](int pixels) { return qRound(pixels * scale); };
    m_clientWidth = scaled(m_clientWidth);
    m_clientHeight = scaled(m_clientHeight);
    m_outerWidth = scaled(m_outerWidth);
    m_outerHeight = scaled(m_outerHeight);
    QWidget *client = centralWidget();
    if (client == nullptr)
        return;
    // The layout's controls are the client area's direct children.
    for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow())
            continue;
        const QRect designed = control->geometry();
        control->setGeometry(scaled(designed.x()), scaled(designed.y()), scaled(designed.width()),
                             scaled(designed.height()));
    }
}

void TForm::AdoptNavigation()
{
    // The layout's tab order is Qt's focus chain: uic sets it from the
    // layout's tab stops. Navigation visits the controls that take the focus
    // and those that say whether they are tab stops (captions, groups).
    QList<QWidget *> controls;
    for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        const bool navigable = w->focusPolicy() != Qt::NoFocus || w->property("TabStop").isValid();
        if (navigable && !w->isWindow() && w->window() == this)
            controls.append(w);
    }
    new TFocusNavigator(this, controls);
}

void TForm::AdoptAnchors()
{
    QWidget *client = centralWidget();
    if (client == nullptr)
        return;
    const int designedHeight = m_clientHeight > 0 ? m_clientHeight : client->height();
    for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->property("Anchors").toString().contains(QLatin1String("akBottom"))) {
            m_bottomAnchors.append({control, designedHeight - control->geometry().bottom() - 1});
        }
    }
    if (!m_bottomAnchors.isEmpty())
        client->installEventFilter(this);
}

void TForm::AdoptScrolling()
{
    if (!m_autoScroll)
        return;
    QWidget *content = takeCentralWidget();
    if (content == nullptr)
        return;
    // The controls' extent: scroll bars appear once the client area is smaller.
    QRect extent;
    for (QWidget *control : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        extent = extent.united(control->geometry());
    content->setMinimumSize(extent.right() + 1, extent.bottom() + 1);

    // Scroll bars bring context menus of Qt's own.
    if (Application != nullptr)
        Application->UseQtTranslations();
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("AutoScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll area is plumbing: it must neither take the focus nor be a tab stop.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setWidget(content);
    setCentralWidget(m_scrollArea);
}

void TForm::AdoptGeometry()
{
    if (m_clientWidth > 0 && m_clientHeight > 0) {
        const int menuHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
        resize(m_clientWidth, m_clientHeight + menuHeight);
    }
    if (m_borderStyle == QLatin1String("bsSingle")) {
        m_fixedSize = size();
        // A lower limit only: every window manager tried offers maximising
        // only to a window it may resize.
        setMinimumSize(size());
    }
    m_outerSizePending = m_outerWidth > 0 && m_outerHeight > 0;
    if (m_left >= 0 && m_top >= 0)
        move(FromScreenPixels(QPoint(m_left, m_top))); // move() places the outer frame, as designed
}

QPoint TForm::FromScreenPixels(QPoint position) const
{
    // The designed place is in the screen's own pixels at any density; Qt
    // places windows in device-independent ones.
    const QScreen *where = screen();
    const qreal ratio = where != nullptr ? where->devicePixelRatio() : 1.0;
    return QPoint(qRound(position.x() / ratio), qRound(position.y() / ratio));
}

bool TForm::QtPlacesExactly() const
{
    // Where the designed place is a whole number of Qt's pixels (always at
    // the usual density), Qt's own move() already lands on it, and the first
    // paint need not wait for a correction.
    const QScreen *where = screen();
    const qreal ratio = where != nullptr ? where->devicePixelRatio() : 1.0;
    const QPoint placed = FromScreenPixels(QPoint(m_left, m_top));
    return qFuzzyCompare(placed.x() * ratio + 1, m_left + 1.0)
        && qFuzzyCompare(placed.y() * ratio + 1, m_top + 1.0);
}

void TForm::ApplyOuterSize()
{
    if (!m_outerSizePending || windowHandle() == nullptr)
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) {
        // Not framed yet, or never framed: wait a little, then take the
        // outer size as it is.
        if (!X11Desktop::WindowManagerRunning())
            m_outerSizeFallback->start(0);
        else if (!m_outerSizeFallback->isActive())
            m_outerSizeFallback->start();
        return;
    }
    m_outerSizePending = false;
    m_outerSizeFallback->stop();
    resize(m_outerWidth - frame.left() - frame.right(),
           m_outerHeight - frame.top() - frame.bottom());
    PlaceExactly(true);
}

void TForm::PlaceExactly(bool afterOwnResize)
{
    // Once mapped and framed, the first time, after any size of its own
    // (Qt's resize asks for its own idea of the place again): exactly at the
    // designed screen pixels, which Qt's placement misses by one at some
    // densities, or on the screen where the designed place is off it.
    if (m_placed || m_left < 0 || m_top < 0)
        return;
    m_placed = true;
    windowHandle()->removeEventFilter(this);
    const QPoint place = PlaceOnScreen();
    if (!afterOwnResize && place == QPoint(m_left, m_top) && QtPlacesExactly())
        return; // Qt's own move() has put it there
    X11Desktop::PlaceFrameAt(windowHandle(), place);
}

QPoint TForm::PlaceOnScreen() const
{
    const QPoint designed(m_left, m_top);
    if (m_keepDesignedPlace)
        return designed;
    // The outer size in screen pixels: the client size as Qt asks the X
    // server for it, and the frame's own pixels, which do not scale.
    const qreal ratio = devicePixelRatio();
    const QMargins frame = X11Desktop::FrameExtents(windowHandle());
    const QSize outer(qRound(width() * ratio) + frame.left() + frame.right(),
                      qRound(height() * ratio) + frame.top() + frame.bottom());
    return PlaceInside(QRect(designed, outer), X11Desktop::AvailableArea(windowHandle()));
}

void TForm::KeepFixedSize(bool fromWindowManager)
{
    // A fixed border: the window may be maximised, but in its normal state it
    // keeps the designed size whatever the edges are dragged to.
    if (m_borderStyle != QLatin1String("bsSingle") || !m_built)
        return;
    if (size() == m_fixedSize) {
        m_refusedRequests = 0;
        return;
    }
    if (windowState() != Qt::WindowNoState)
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

void TForm::RememberFixedPlace()
{
    // Where the window stands in its designed size: a window manager that
    // enlarges it also shifts it to keep it on the screen, or moves the
    // dragged left or top edge; both go back with the size.
    if (m_borderStyle != QLatin1String("bsSingle") || !isVisible())
        return;
    if (windowState() == Qt::WindowNoState && size() == m_fixedSize
        && !m_fixedSizeCheck->isActive()) {
        m_fixedPlace = pos();
        m_fixedPlaceKnown = true;
    }
}

void TForm::RestoreFixedSize()
{
    if (windowState() != Qt::WindowNoState || !isVisible())
        return;
    if (X11Desktop::PointerButtonHeld()) {
        m_fixedSizeCheck->start(); // the user is still dragging an edge
        return;
    }
    const QSize onServer = X11Desktop::ServerSize(windowHandle());
    const QSize wanted(qRound(m_fixedSize.width() * devicePixelRatio()),
                       qRound(m_fixedSize.height() * devicePixelRatio()));
    if (onServer.isValid() ? onServer == wanted : size() == m_fixedSize) {
        if (m_fixedPlaceKnown && pos() != m_fixedPlace)
            move(m_fixedPlace);
        return;
    }
    AskForFixedSize();
}

void TForm::AskForFixedSize()
{
    // A window manager that insists on its size (a tiling one) gets it
    // after two attempts, rather than an endless tug of war.
    if (m_refusedRequests >= 2)
        return;
    ++m_refusedRequests;
    if (X11Desktop::IsActive()) {
        // Asked of the X server directly, so that Qt does not assume the
        // size granted before the window manager has answered: a refused
        // request would leave part of the window unpainted.
        X11Desktop::RequestServerSize(windowHandle(),
                                      QSize(qRound(m_fixedSize.width() * devicePixelRatio()),
                                            qRound(m_fixedSize.height() * devicePixelRatio())));
        m_fixedSizeCheck->start();
        return;
    }
    resize(m_fixedSize);
}

void TForm::FollowBottomAnchors()
{
    QWidget *client = centralWidget();
    if (client == nullptr)
        return;
    for (const BottomAnchor &anchor : std::as_const(m_bottomAnchors)) {
        QWidget *control = anchor.control.data();
        if (control != nullptr)
            control->move(control->x(), client->height() - anchor.distance - control->height());
    }
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched != windowHandle())
        TakeActivationOnceMapped(watched);
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()
        && !m_outerSizePending)
        PlaceExactly(false);
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        FollowBottomAnchors();
    return QMainWindow::eventFilter(watched, event);
}

bool TForm::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // Before the window is mapped: a secondary window gets no task bar
        // entry of its own, yet stays a top-level window of its own.
        if (!event->spontaneous() && parentWidget() != nullptr)
            X11Desktop::SkipTaskbar(windowHandle());
        // Once framed, the window is checked against the screen's edges;
        // Qt's own move() may also have missed the designed pixels.
        if (!m_placed && m_left >= 0 && m_top >= 0 && windowHandle() != nullptr)
            windowHandle()->installEventFilter(this);
        ApplyOuterSize();
        break;
    case QEvent::Move:
        RememberFixedPlace();
        [[fallthrough]];
    case QEvent::Expose:
        ApplyOuterSize();
        // Without a frame Qt knows of, it has only the window manager's
        // word for the window's place.
        if (windowHandle() != nullptr && windowHandle()->frameMargins().isNull())
            X11Desktop::CorrectReportedPosition(windowHandle());
        break;
    case QEvent::Resize:
        KeepFixedSize(event->spontaneous());
        break;
    default:
        break;
    }
    return handled;
}

void TForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_built) {
        // The layout gives the window its font before it creates the
        // controls, and an input box lays out its text as it is created:
        // in the layout's face, that would cost a search for a look-alike
        // and a font at a size never shown.
        const QFont shown = DesignFont(font());
        if (shown != font())
            setFont(shown);
        return;
    }
    if (event->type() != QEvent::WindowStateChange || !IsMainForm())
        return;
    if (isMinimized())
        MinimizeOwnedWindows();
    else
        RestoreOwnedWindows();
}

void TForm::MinimizeOwnedWindows()
{
    for (const QPointer<QWindow> &handle : std::exchange(m_awaitingMapping, {})) {
        if (handle)
            handle->removeEventFilter(this);
    }
    for (TForm *owned : findChildren<TForm *>(Qt::FindDirectChildrenOnly)) {
        if (owned->isVisible() && !owned->isMinimized()) {
            // The outer position is kept here: some window managers report
            // a withdrawn window at its frame's origin.
            m_hiddenWithMinimize.append({owned, owned->pos()});
            owned->hide();
        }
    }
}

void TForm::RestoreOwnedWindows()
{
    if (m_hiddenWithMinimize.isEmpty())
        return;
    const auto owned = std::exchange(m_hiddenWithMinimize, {});
    // Shown again without taking the activation away from the main window.
    for (const auto &[window, position] : owned) {
        if (!window)
            continue;
        window->move(position);
        // Qt reads the attribute into the window only when it creates it;
        // the window's own property is what it reads on each mapping (a
        // user time of 0, so that the window manager gives no focus).
        QWindow *handle = window->windowHandle();
        const QVariant quiet = handle->property("_q_showWithoutActivating");
        handle->setProperty("_q_showWithoutActivating", true);
        window->show();
        handle->setProperty("_q_showWithoutActivating", quiet);
        if (!m_awaitingMapping.contains(handle)) {
            m_awaitingMapping.append(handle);
            handle->installEventFilter(this);
        }
    }
    TakeActivationOnceMapped(nullptr);
}

void TForm::TakeActivationOnceMapped(QObject *mapped)
{
    // Once the window manager has mapped every secondary window shown again
    // (some answer a mapping with a focus change of their own), the main
    // window that the user restored is the active one. Asked right then, not
    // after a while: a window the user activates later keeps the activation.
    if (auto *window = qobject_cast<QWindow *>(mapped)) {
        if (!window->isExposed() || !m_awaitingMapping.removeOne(window))
            return;
        window->removeEventFilter(this);
    }
    m_awaitingMapping.removeIf([](const QPointer<QWindow> &handle) { return handle.isNull(); });
    if (!m_awaitingMapping.isEmpty())
        return;
    raise();
    activateWindow();
}

void TForm::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    event->accept();
    // Closing the main window ends the program; any other window only hides.
    if (IsMainForm())
        Application->Terminate();
}

bool TForm::IsMainForm() const
{
    return Application != nullptr && Application->MainForm() == this;
}
