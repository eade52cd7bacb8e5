#pragma once

#include "eventguard.h"
#include "tcolor.h"

#include <QMainWindow>

#include <memory>

class QScrollArea;
class TAnnouncer;
struct TScreenRoom;

// A top-level window built from its layout. The layout may set, as dynamic
// properties: Left/Top (outer top-left corner on the screen), ClientWidth/
// ClientHeight (size without frame and menu bar) or Width/Height (outer size),
// BorderStyle ("bsSingle" or "bsSizeable"), AutoScroll, KeepDesignedPlace
// (open at Left/Top even where the window reaches past the screen's edge;
// otherwise it is moved just enough to lie on the screen, and a larger
// outer size is cut to the screen's available area), and on each
// control TabStop and Anchors ("akLeft,akBottom"). The tab order is the
// layout's own. Building installs the window rules (window/) as event
// filters: the placement and outer size, the place kept across a window
// manager's restart, the fixed border's keeper, and on a window of its own
// (the main window) the follower that minimises its owned windows with it.
// A window without AutoScroll is rescaled to fit the screen's available
// area where its density would make it larger (see screenscale.h).
class TForm : public QMainWindow
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int ClientWidth READ ClientWidth WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ ClientHeight WRITE SetClientHeight)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(QString BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)
    Q_PROPERTY(bool KeepDesignedPlace READ KeepDesignedPlace WRITE SetKeepDesignedPlace)

public:
    // With a null owner, a window of its own. Otherwise the window is owned by
    // owner (destroyed with it) yet stays a separate top-level window.
    explicit TForm(QWidget *owner = nullptr);
    ~TForm() override;

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    // The program's own showing: make visible, restore from minimised, bring
    // to the front and activate. Qt's show() only makes visible, and leaves
    // a minimised window minimised and the activation where it was.
    void Show();
    // The program's own hiding, the same as Qt's hide(): the window stays
    // built, and shows again where it stood.
    void Hide();

    int Left() const { return m_left; }
    void SetLeft(int left) { m_left = left; }
    int Top() const { return m_top; }
    void SetTop(int top) { m_top = top; }
    int ClientWidth() const { return m_clientWidth; }
    void SetClientWidth(int width) { m_clientWidth = width; }
    int ClientHeight() const { return m_clientHeight; }
    void SetClientHeight(int height) { m_clientHeight = height; }
    int Width() const { return m_outerWidth; }
    void SetWidth(int width) { m_outerWidth = width; }
    int Height() const { return m_outerHeight; }
    void SetHeight(int height) { m_outerHeight = height; }
    QString BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(const QString &style) { m_borderStyle = style; }
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool autoScroll) { m_autoScroll = autoScroll; }
    bool KeepDesignedPlace() const { return m_keepDesignedPlace; }
    void SetKeepDesignedPlace(bool keep) { m_keepDesignedPlace = keep; }

    // The surface the controls lie on (inside the scroll area, if any).
    QWidget *ClientArea() const;

    // Says lines through the screen reader for this window; built with it.
    TAnnouncer *Announcer() const { return m_announcer; }

    // Builds the window hidden from its layout, then runs OnCreate. Throws
    // where the layout could not be built (a picture it names included).
    void Build();

    // Opens an owned secondary window: built on the first request and stored
    // in reference only once building has succeeded; shown on every request.
    // A failed build is reported in the standard error message box right
    // here, whichever event asked for the window, and leaves nothing behind.
    template <class T> void ShowOnDemand(T *&reference)
    {
        if (reference == nullptr) {
            std::unique_ptr<T> window;
            const bool built = RunEventHandler([&] {
                window = std::make_unique<T>(this);
                window->Build();
            });
            if (!built)
                return;
            reference = window.release();
        }
        reference->Show();
    }

signals:
    void OnCreate(QObject *sender);

protected:
    // Creates the controls from the layout (setupUi).
    virtual void BuildLayout() = 0;
    // What the screen reader says each time the program opens the window
    // (see TAnnouncer::SetOpeningLine); nothing where it is empty.
    virtual QString OpeningLine() const { return {}; }

    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void AdoptLayout();
    void PaintSurface();
    void AdoptDensity();
    TScreenRoom RoomOnScreen() const;
    void AdoptAnchors();
    void AdoptGeometry();

    TColor m_color = clBtnFace;
    int m_left = -1;
    int m_top = -1;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_outerWidth = 0;
    int m_outerHeight = 0;
    QString m_borderStyle = QStringLiteral("bsSizeable");
    bool m_autoScroll = false;
    bool m_keepDesignedPlace = false;
    bool m_buildingLayout = false;
    bool m_built = false;

    QScrollArea *m_scrollArea = nullptr;
    TAnnouncer *m_announcer = nullptr;
};
