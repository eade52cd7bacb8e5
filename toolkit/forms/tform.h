#pragma once

#include "designedwindow.h"
#include "eventguard.h"
#include "tcolor.h"

#include <QMainWindow>

#include <memory>

class QScrollArea;
class TAnnouncer;
struct TScreenRoom;

// A top-level window built from its layout. The layout sets the window's
// place, size and border as dynamic properties (read once, see
// designedwindow.h): a window not told to keep its designed place is moved
// just enough to lie on the screen, and a larger outer size is cut to the
// screen's available area. On each control it may set TabStop and Anchors
// ("akLeft,akBottom"). The tab order is the
// layout's own. Building installs the window rules (window/) as event
// filters: the placement and outer size, the place kept across a window
// manager's restart, the fixed border's keeper, and on a window of its own
// (the main window) the follower that minimises its owned windows with it.
// A window without AutoScroll is rescaled to fit the screen's available
// area where its density would make it larger (see screenscale.h).
class TForm : public QMainWindow
{
    Q_OBJECT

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
    TDesignedWindow m_design;
    bool m_buildingLayout = false;
    bool m_built = false;

    QScrollArea *m_scrollArea = nullptr;
    TAnnouncer *m_announcer = nullptr;
};
