// At a denser screen the window grows uniformly: the layout stays in 96-dpi
// pixels and Qt scales it as a whole. Run with QT_SCALE_FACTOR=1.5.
#include "testapp.h"

#include <cmath>

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(ShowProgram()); }
    void cleanup() { StopProgram(); }

    void windowAndControlsGrowUniformly()
    {
        const qreal ratio = Form1->devicePixelRatioF();
        QCOMPARE(ratio, 1.5);
        // The layout's own pixels are untouched...
        QCOMPARE(Form1->ClientArea()->size(), QSize(499, 363));
        QCOMPARE(Form1->Button1->geometry(), QRect(384, 168, 89, 33));
        QCOMPARE(Form1->Edit1->geometry(), QRect(112, 176, 177, 21));
        QCOMPARE(QFontInfo(Form1->Label2->font()).pixelSize(), 56);
        // ...and every one of them becomes 1.5 device pixels.
        const QImage shot = Form1->ClientArea()->grab().toImage();
        QCOMPARE(shot.size(), QSize(749, 545)); // 499 x 363 times 1.5, rounded up
        for (QWidget *control : {static_cast<QWidget *>(Form1->Button1),
                                 static_cast<QWidget *>(Form1->RadioButton2),
                                 static_cast<QWidget *>(Form1->Label2)}) {
            const QImage part = control->grab().toImage();
            QCOMPARE(part.width(), static_cast<int>(std::ceil(control->width() * ratio)));
            QCOMPARE(part.height(), static_cast<int>(std::ceil(control->height() * ratio)));
        }
    }
};

DRILL_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
