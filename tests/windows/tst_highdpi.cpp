// At a denser screen the window grows uniformly: the layout stays in 96-dpi
// pixels and Qt scales it as a whole. Run with QT_SCALE_FACTOR=1.5 or 2.
#include "testapp.h"

#include <cmath>

namespace {

QImage Pixels(const QImage &image)
{
    // Pixmaps hold premultiplied alpha; compare both sides in that form.
    QImage plain = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    plain.setDevicePixelRatio(1.0);
    return plain;
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(ShowProgram()); }
    void cleanup() { StopProgram(); }

    void windowAndControlsGrowUniformly()
    {
        const qreal ratio = Form1->devicePixelRatioF();
        const qreal requested = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        QVERIFY2(requested > 1, "run with QT_SCALE_FACTOR above 1");
        QCOMPARE(ratio, requested);
        // The layout's own pixels are untouched...
        QCOMPARE(Form1->ClientArea()->size(), QSize(499, 363));
        QCOMPARE(Form1->Button1->geometry(), QRect(384, 168, 89, 33));
        QCOMPARE(Form1->Edit1->geometry(), QRect(112, 176, 177, 21));
        QCOMPARE(QFontInfo(Form1->Label2->font()).pixelSize(), 56);
        // ...and every one of them becomes that many device pixels.
        const QImage shot = Form1->ClientArea()->grab().toImage();
        QCOMPARE(shot.size(),
                 QSize(static_cast<int>(std::ceil(499 * ratio)),
                       static_cast<int>(std::ceil(363 * ratio))));
        for (QWidget *control :
             {static_cast<QWidget *>(Form1->Button1), static_cast<QWidget *>(Form1->RadioButton2),
              static_cast<QWidget *>(Form1->Label2)}) {
            const QImage part = control->grab().toImage();
            QCOMPARE(part.width(), static_cast<int>(std::ceil(control->width() * ratio)));
            QCOMPARE(part.height(), static_cast<int>(std::ceil(control->height() * ratio)));
        }
    }

    void captionIconIsNeverUpscaled()
    {
        // The caption asks for a 32-pixel icon; at a ratio of 1.5 or 2 it gets
        // a rendering made for that many device pixels, not an enlarged 32.
        const qreal ratio = Form1->devicePixelRatioF();
        const int devicePixels = static_cast<int>(std::ceil(32 * ratio));
        const QPixmap shown = Form1->windowIcon().pixmap(QSize(32, 32), ratio);
        QVERIFY(shown.width() >= devicePixels);
        // A rendering of each size that a ratio of 1.5 or 2 asks for is
        // bundled; without it the caption would show a resampled one.
        const QString name
            = QStringLiteral(":/icon/hicolor/%1x%1/apps/drill.png").arg(shown.width());
        const QImage exact(name);
        QVERIFY2(!exact.isNull(), qPrintable(name + QStringLiteral(" is not bundled")));
        QCOMPARE(Pixels(shown.toImage()), Pixels(exact));
        // The same picture as the 32-pixel window icon, only finer.
        const QImage small = Form1->windowIcon().pixmap(QSize(32, 32), 1.0).toImage();
        QCOMPARE(Pixels(small), Pixels(QImage(QStringLiteral(":/icon/mainicon.png"))));
    }
};

DRILL_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
