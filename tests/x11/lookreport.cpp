// Prints, as one line of JSON for every line read on standard input, what a
// learner sees of the desktop's theme in a main window with a menu bar: the
// palette, the colour of the window's surface as painted, the fonts of the
// menu bar, its menus and a message box, and the input timings.
//
//   look-report bare      a bare Qt Widgets window of the same kind
//   look-report program   the program's own main window
#include "Unit1.h"
#include "tapplication.h"

#include <QApplication>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QTextStream>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

QJsonObject FontReport(const QFont &font)
{
    // What fontconfig gave for the font, not only what was asked for.
    const QFontInfo shown(font);
    return {{QStringLiteral("family"), shown.family()},
            {QStringLiteral("pixelSize"), shown.pixelSize()},
            {QStringLiteral("bold"), shown.bold()}};
}

QJsonObject PaletteReport(const QPalette &palette)
{
    static const std::pair<const char *, QPalette::ColorRole> roles[] = {
        {"Window", QPalette::Window},
        {"WindowText", QPalette::WindowText},
        {"Base", QPalette::Base},
        {"Text", QPalette::Text},
        {"Button", QPalette::Button},
        {"ButtonText", QPalette::ButtonText},
        {"Highlight", QPalette::Highlight},
        {"HighlightedText", QPalette::HighlightedText},
        {"ToolTipBase", QPalette::ToolTipBase},
        {"ToolTipText", QPalette::ToolTipText},
    };
    static const std::pair<const char *, QPalette::ColorGroup> groups[] = {
        {"active", QPalette::Active},
        {"inactive", QPalette::Inactive},
        {"disabled", QPalette::Disabled},
    };
    QJsonObject report;
    for (const auto &[groupName, group] : groups) {
        QJsonObject colours;
        for (const auto &[roleName, role] : roles)
            colours.insert(QLatin1String(roleName), palette.color(group, role).name());
        report.insert(QLatin1String(groupName), colours);
    }
    return report;
}

QString StyleName()
{
    const QStyle *style = QApplication::style();
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style->name();
}

// The colour a caption's text is drawn in.
QString LabelText(const QWidget *window)
{
    const auto *label = window->findChild<QLabel *>();
    return label != nullptr ? label->palette().color(label->foregroundRole()).name() : QString();
}

QJsonObject Report(QMainWindow *window)
{
    QMenuBar *bar = window->menuBar();
    QMenu *menu = bar->actions().value(0) != nullptr ? bar->actions().value(0)->menu() : nullptr;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Проверка"), QStringLiteral("Текст"),
                    QMessageBox::Ok);
    // The surface as it is painted, away from the controls.
    const QImage painted = window->grab().toImage();
    const QPoint away(painted.width() - 3, painted.height() - 3);
    const QStyleHints *hints = QGuiApplication::styleHints();
    return {
        {QStringLiteral("style"), StyleName()},
        {QStringLiteral("palette"), PaletteReport(QApplication::palette())},
        {QStringLiteral("surface"), painted.pixelColor(away).name()},
        {QStringLiteral("menuBarText"), bar->palette().color(bar->foregroundRole()).name()},
        {QStringLiteral("labelText"), LabelText(window)},
        {QStringLiteral("applicationFont"), FontReport(QApplication::font())},
        {QStringLiteral("menuBarFont"), FontReport(bar->font())},
        {QStringLiteral("menuFont"), menu != nullptr ? FontReport(menu->font()) : QJsonObject()},
        {QStringLiteral("messageBoxFont"), FontReport(box.font())},
        {QStringLiteral("doubleClickInterval"), hints->mouseDoubleClickInterval()},
        {QStringLiteral("cursorFlashTime"), hints->cursorFlashTime()},
        {QStringLiteral("startDragDistance"), hints->startDragDistance()},
    };
}

// Answers every line on standard input with a report, until it closes.
void AnswerRequests(QMainWindow *window)
{
    auto *requests = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, window);
    QObject::connect(requests, &QSocketNotifier::activated, window, [window] {
        char line[256];
        const ssize_t got = read(STDIN_FILENO, line, sizeof line);
        if (got <= 0) {
            QApplication::quit();
            return;
        }
        const QByteArray json = QJsonDocument(Report(window)).toJson(QJsonDocument::Compact);
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

int RunBare(int argc, char **argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(300, 200);
    window.menuBar()->addMenu(QStringLiteral("Опции"))->addAction(QStringLiteral("Свойства"));
    window.setCentralWidget(new QLabel(QStringLiteral("Всего ответов: 0")));
    window.show();
    AnswerRequests(&window);
    return application.exec();
}

int RunProgram()
{
    TApplication application;
    Application->CreateForm(Form1);
    Form1->show();
    AnswerRequests(Form1);
    return application.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0)
        return RunBare(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "program") == 0)
        return RunProgram();
    std::fputs("usage: look-report bare|program\n", stderr);
    return 2;
}
