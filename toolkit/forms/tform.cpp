#include "tform.h"

#include "controlpalette.h"
#include "designfont.h"
#include "layoutadoption.h"
#include "menubarkey.h"
#include "picturerecord.h"
#include "screenscale.h"
#include "serverfocus.h"
#include "tannouncer.h"
#include "tbottomanchors.h"
#include "tfixedsizekeeper.h"
#include "tframeplacekeeper.h"
#include "timage.h"
#include "tlabel.h"
#include "tmenuitem.h"
#include "townedwindowsfollower.h"
#include "twaylandoutersize.h"
#include "twindowplacement.h"
#include "x11desktop.h"

#include <QEvent>
#include <QScrollArea>

TForm::TForm(QWidget *owner)
    : QMainWindow(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Set up once, with the first window.
    FollowServerFocusOnly();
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
    PaintOwnSurface(this, ColorToQColor(m_color));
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
    m_buildingLayout = true;
    BuildLayout();
    m_buildingLayout = false;
    m_design = ReadDesignedWindow(this);
    // The layout's setters run inside Qt's property system, which no error
    // may unwind through: a picture that failed is reported from here.
    for (const TImage *picture : findChildren<TImage *>()) {
        if (!picture->PictureFailure().isEmpty())
            throw EPictureError(picture->PictureFailure().toStdString());
    }
    m_announcer = new TAnnouncer(this);
    m_announcer->SetOpeningLine([this] { return OpeningLine(); });
    AdoptLayout();
    m_built = true;
    // The window rules, once the layout's own size and place are taken.
    new TWindowPlacement(this, m_design);
    new TFramePlaceKeeper(this);
    TWaylandOuterSize::Keep(this, m_design.outerSize);
    if (m_design.fixedBorder)
        new TFixedSizeKeeper(this, size());
    // A window of its own (the main window) takes its owned windows along
    // when it is minimised.
    if (parentWidget() == nullptr) {
        new TOwnedWindowsFollower(this, [this] {
            QList<QWidget *> owned;
            for (TForm *window : findChildren<TForm *>(Qt::FindDirectChildrenOnly))
                owned.append(window);
            return owned;
        });
    }
    emit OnCreate(this);
}

void TForm::AdoptLayout()
{
    AdoptDesignFonts(this);
    AdoptDensity();
    if (QWidget *menu = menuWidget())
        KeepOwnWindowColor(menu);
    PaintSurface();
    // The captions fit their texts before the controls' extent is measured.
    for (TLabel *label : findChildren<TLabel *>())
        label->adjustSize();
    AdoptNavigation(this);
    ConnectMenuItems(this);
    OpenMenuBarByF10(this);
    AdoptAnchors();
    if (m_design.autoScroll)
        m_scrollArea = AdoptScrolling(this);
    AdoptGeometry();
}

void TForm::AdoptDensity()
{
    // Where Qt does not scale the window (its scaling turned off), a denser
    // screen renders the text larger: the controls' places and sizes and the
    // window's size grow with it. The designed place on the screen stays.
    // A window without scroll bars is kept within the screen's available
    // area where it would grow past it, with Qt's scaling too.
    TScreenScale rescale{1.0, LayoutScale(font(), this)};
    if (!m_design.autoScroll)
        rescale = ScaleForScreen(font(), this, m_design.clientSize, RoomOnScreen());
    if (!qFuzzyCompare(rescale.fontFactor, 1.0))
        ScaleFonts(this, rescale.fontFactor);
    const qreal scale = rescale.layoutScale;
    if (qFuzzyCompare(scale, 1.0))
        return;
    m_design.clientSize *= scale;
    m_design.outerSize *= scale;
    if (QWidget *client = centralWidget())
        ScaleControls(client, scale);
}

TScreenRoom TForm::RoomOnScreen() const
{
    TScreenRoom room;
    room.available = X11Desktop::AvailableArea(screen()).size();
    room.frame = [] { return X11Desktop::EstimatedFrameExtents(); };
    room.menuBarHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
    room.devicePixelRatio = devicePixelRatioF();
    return room;
}

void TForm::AdoptAnchors()
{
    QWidget *client = centralWidget();
    if (client != nullptr)
        new TBottomAnchors(client,
                           m_design.clientSize.height() > 0 ? m_design.clientSize.height()
                                                            : client->height());
}

void TForm::AdoptGeometry()
{
    if (!m_design.clientSize.isEmpty()) {
        const int menuHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
        resize(m_design.clientSize + QSize(0, menuHeight));
    }
    if (m_design.fixedBorder) {
        // A lower limit only: every window manager tried offers maximising
        // only to a window it may resize.
        setMinimumSize(size());
    }
}

bool TForm::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The grey is the desktop's, and the text colour follows the desktop's.
    if (event->type() == QEvent::ApplicationPaletteChange && m_built)
        PaintSurface();
    // Before the window is mapped: a secondary window gets no task bar entry
    // of its own, yet stays a top-level window of its own.
    if (event->type() == QEvent::Show && !event->spontaneous() && parentWidget() != nullptr)
        X11Desktop::SkipTaskbar(windowHandle());
    return handled;
}

void TForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_buildingLayout) {
        // The layout gives the window its font before it creates the
        // controls, and an input box lays out its text as it is created:
        // in the layout's face, that would cost a search for a look-alike
        // and a font at a size never shown.
        const QFont shown = DesignFont(font());
        if (shown != font())
            setFont(shown);
    }
}
