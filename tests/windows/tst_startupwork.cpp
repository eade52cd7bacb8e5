// What starting the program costs beyond drawing its window: nothing that
// the first window does not need may be loaded on the way.
#include "testapp.h"

#include <QFile>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <memory>

namespace {

QStringList MappedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.contains("/imageformats/"))
            plugins.append(QString::fromUtf8(line.mid(line.lastIndexOf(' ') + 1)));
    }
    plugins.removeDuplicates();
    return plugins;
}

QImage Pixels(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestStartUpWork : public QObject
{
    Q_OBJECT

private slots:
    // First, in a process that has done nothing else: the program's icon and
    // its menu bar used to make Qt load every image format plugin to find
    // out which one reads a PNG.
    void startUpLoadsNoImagePlugin()
    {
        QVERIFY(ShowProgram());
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(!Form1->windowIcon().isNull());
        QCOMPARE(MappedImagePlugins(), QStringList());
    }

    // The menu bar's overflow button still shows the style's own icon once
    // it is drawn, pixel for pixel.
    void overflowButtonKeepsTheStyleIcon()
    {
        StartProgram();
        const auto *proxy = qobject_cast<const QProxyStyle *>(QApplication::style());
        QVERIFY(proxy != nullptr);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(proxy->baseStyle()->name()));
        QVERIFY(plain != nullptr);
        const QImage expected
            = Pixels(plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
        QVERIFY(!expected.isNull());

        auto *button = Form1->menuWidget()->findChild<QToolButton *>(
            QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(button != nullptr);
        QCOMPARE(Pixels(button->icon()), expected);
        QCOMPARE(
            Pixels(QApplication::style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)),
            Pixels(plain->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton)));
        // Every other icon comes from the style as it is.
        QCOMPARE(Pixels(QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical)),
                 Pixels(plain->standardIcon(QStyle::SP_MessageBoxCritical)));
    }
};

DRILL_TEST_MAIN(TestStartUpWork)
#include "tst_startupwork.moc"
