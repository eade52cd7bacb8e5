#include "tapplication.h"

#include "eventguard.h"
#include "platformchoice.h"
#include "tstyle.h"
#include "waylandexit.h"

#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>

#include <exception>

TApplication *Application = nullptr;

namespace {

// QApplication keeps references to argc and argv for its whole life. The
// program takes no arguments, so Qt sees only the program's name.
int g_argc = 1;
char g_programName[] = "multiplication-drill";
char *g_argv[] = {g_programName, nullptr};

// A PNG of the program's own, read by Qt's built-in reader. Left to find the
// format itself, Qt would first load every image format plugin installed and
// ask each of them.
QPixmap OwnPng(const QString &resource)
{
    QImageReader reader(resource, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The program's icon, "MAINICON". On a denser screen the same drawing is
// added at the sizes that screen needs, so that it is never shown enlarged.
QIcon ProgramIcon()
{
    QIcon icon(OwnPng(QStringLiteral(":/icon/mainicon.png")));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        for (int size : {24, 48, 64}) {
            if (size == qRound(16 * ratio) || size == qRound(32 * ratio))
                icon.addPixmap(
                    OwnPng(QStringLiteral(":/icon/hicolor/%1x%1/apps/drill.png").arg(size)));
        }
    }
    return icon;
}

} // namespace

TApplication::TApplication()
    // The platform is chosen first; the theme, the palette and the font of
    // Qt's own texts are the desktop's, as Qt finds them.
    : QApplication((PreferX11WhereBothExist(), g_argc), g_argv)
{
    Application = this;
    LoadQtTranslations();
    SetEventErrorReport([this](std::exception_ptr error) { ShowException(error); });
    setStyle(new TStyle(style()));
    setWindowIcon(ProgramIcon());
    // The program's own name, whatever the binary was renamed to: the window
    // class the desktop entry matches, and the error box's title.
    setApplicationName(QString::fromLatin1(g_programName));
    setDesktopFileName(QStringLiteral("org.drillteam.MultiplicationDrill"));
}

void TApplication::LoadQtTranslations()
{
    // The program speaks Russian whatever the desktop's language, and so do
    // the texts of Qt's own that a user can see: message box buttons, the
    // context menus of the input box and the scroll bars. Loaded with the
    // application object: put off until first needed, they gained nothing
    // measurable at start-up.
    auto *qtTexts = new QTranslator(this);
    if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    else
        delete qtTexts;
}

TApplication::~TApplication()
{
    // The main window is destroyed with everything it owns before the
    // application object goes.
    delete m_mainForm.data();
    SetEventErrorReport({});
    if (Application == this)
        Application = nullptr;
}

QWidget *TApplication::MainForm() const
{
    return m_mainForm.data();
}

void TApplication::SetMainForm(QWidget *form)
{
    m_mainForm = form;
    form->installEventFilter(this);
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the main window ends the program; any other window only hides.
    if (event->type() == QEvent::Close && watched == m_mainForm)
        quit();
    return QApplication::eventFilter(watched, event);
}

void TApplication::Initialize()
{ }

void TApplication::Run()
{
    if (m_mainForm == nullptr)
        return;
    m_mainForm->show();
    m_mainForm->activateWindow();
    exec();
    if (m_mainForm)
        m_mainForm->hide();
    EndNowOnWayland(0);
}

void TApplication::ShowException(std::exception_ptr error)
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &known) {
        message = QString::fromUtf8(known.what());
    } catch (...) {
        message = QStringLiteral("Неизвестная ошибка");
    }
    QMessageBox::critical(activeWindow(), applicationName(), message);
}
