#include "tform.h"

#include "controlpalette.h"
#include "designfont.h"
#include "focusnavigator.h"
#include "fontwarmup.h"
#include "tapplication.h"
#include "tlabel.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <algorithm>

TForm::TForm(QWidget *Owner)
    : QMainWindow(Owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    FinishFontWarmup();
}

TForm::~TForm() = default;

void TForm::SetColor(TColor Color)
{
    if (Color == m_color)
        return;
    m_color = Color;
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
    if (QWidget *menu = menuWidget())
        KeepOwnWindowColor(menu);
    PaintSurface();
    for (TLabel *label : findChildren<TLabel *>())
        label->StartAutoSize();
    AdoptNavigation();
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
}

void TForm::AdoptNavigation()
{
    QList<QWidget *> controls;
    for (QWidget *control : findChildren<QWidget *>()) {
        if (control->property("TabOrder").isValid() && !control->isWindow())
            controls.append(control);
    }
    std::stable_sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) {
        return a->property("TabOrder").toInt() < b->property("TabOrder").toInt();
    });
    // Qt's own chain decides the first focus on activation; keep it in step.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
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
    if (m_borderStyle == QLatin1String("bsSingle"))
        setMinimumSize(size());
    m_outerSizePending = m_outerWidth > 0 && m_outerHeight > 0;
    if (m_left >= 0 && m_top >= 0)
        move(m_left, m_top); // move() places the outer frame, as designed
}

void TForm::ApplyOuterSize()
{
    if (!m_outerSizePending || windowHandle() == nullptr)
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return; // the window manager has not framed the window yet
    m_outerSizePending = false;
    resize(m_outerWidth - frame.left() - frame.right(),
           m_outerHeight - frame.top() - frame.bottom());
}

void TForm::KeepFixedSize()
{
    // A fixed border: the window may be maximised, but in its normal state it
    // keeps the designed size whatever the edges are dragged to.
    if (m_borderStyle != QLatin1String("bsSingle") || !m_built)
        return;
    if (windowState() != Qt::WindowNoState)
        return;
    if (size() == minimumSize()) {
        m_refusedSize = QSize();
        return;
    }
    // A window manager that insists on its size (a tiling one) gets it
    // after one attempt, rather than an endless tug of war.
    if (size() == m_refusedSize)
        return;
    m_refusedSize = size();
    resize(minimumSize());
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
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        FollowBottomAnchors();
    return QMainWindow::eventFilter(watched, event);
}

bool TForm::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Expose:
        ApplyOuterSize();
        break;
    case QEvent::Resize:
        KeepFixedSize();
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
    for (TForm *owned : findChildren<TForm *>(Qt::FindDirectChildrenOnly)) {
        if (owned->isVisible()) {
            m_hiddenWithMinimize.append(owned);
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
    for (const auto &window : owned) {
        if (!window)
            continue;
        const bool quiet = window->testAttribute(Qt::WA_ShowWithoutActivating);
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    // Once the window manager has mapped them again, the main window that
    // the user restored is the active one.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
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
