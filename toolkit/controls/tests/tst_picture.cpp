// The picture record reader and the picture box TImage. Every function runs
// at whatever device pixel ratio QT_SCALE_FACTOR gives (CMake runs the
// binary at 1, 1.5 and 2) and checks what that ratio calls for.

#include "picturerecord.h"
#include "timage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

const QByteArray kJpegClass = QByteArrayLiteral("TJPEGImage");
// The error text every EPictureError starts with.
const QString kLead = QStringLiteral("Не удаётся показать рисунок: ");
// What follows it when Qt's JPEG reader refuses the stream.
const QString kUnreadable = QStringLiteral("программа не может прочитать JPEG (QImageReader: ");
// The picture box of the About window and its picture.
constexpr QSize kBox(169, 193);
constexpr QSize kEmblem(174, 199);

QByteArray Encode(const QImage &image, int quality = 100, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write a JPEG fixture: %s", qPrintable(writer.errorString()));
    return bytes;
}

QByteArray RecordWithLength(const QByteArray &stream, quint32 length,
                            const QByteArray &name = kJpegClass)
{
    QByteArray record;
    record.append(static_cast<char>(name.size()));
    record.append(name);
    for (int shift = 0; shift < 32; shift += 8)
        record.append(static_cast<char>(length >> shift & 0xFF));
    record.append(stream);
    return record;
}

QByteArray Record(const QByteArray &stream, const QByteArray &name = kJpegClass)
{
    return RecordWithLength(stream, static_cast<quint32>(stream.size()), name);
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

QByteArray Patched(QByteArray bytes, qsizetype at, std::initializer_list<int> values)
{
    for (const int value : values)
        bytes[at++] = static_cast<char>(value);
    return bytes;
}

QByteArray Inserted(QByteArray bytes, qsizetype at, const QByteArray &what)
{
    return bytes.insert(at, what);
}

unsigned ByteAt(const QByteArray &bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes.at(at));
}

// Offset of a segment's marker in a stream as Qt writes it: none of its
// segments holds an FF byte, so the first FF and the code are the marker.
qsizetype SegmentAt(const QByteArray &jpeg, unsigned marker)
{
    const qsizetype at = jpeg.indexOf(Bytes({0xFF, static_cast<int>(marker)}));
    if (at < 0)
        qFatal("fixture has no segment FF%02X", marker);
    return at;
}

// Smooth colours with one sharp vertical edge at column 80, all of them dark.
QRgb Dark(int x, int y)
{
    return x < 80 ? qRgb(40 + x / 2, 30 + y / 2, 120) : qRgb(130 - (x - 80) / 2, 30 + y / 2, 20);
}

// Like the About window's emblem: 174x199, and the box shows its top-left
// 169x193. The right-most 5 columns and the bottom 6 rows are white, a colour
// that appears nowhere else in the picture.
QImage EmblemLike()
{
    QImage image(kEmblem, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(
                x, y, x >= kBox.width() || y >= kBox.height() ? qRgb(255, 255, 255) : Dark(x, y));
    return image;
}

QImage Colour(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, Dark(x * 7 % kBox.width(), y * 5 % kBox.height()));
    return image;
}

QImage Grey(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 9, x * 9, x * 9));
    return image;
}

bool IsWhite(QRgb colour)
{
    return qRed(colour) > 220 && qGreen(colour) > 220 && qBlue(colour) > 220;
}

bool IsWholeRatio(qreal ratio)
{
    return std::abs(ratio - std::round(ratio)) < 1e-9;
}

QImage DeviceImage(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// Device pixels whose colour is settled: at a fractional ratio the last row
// and column lie only partly inside the box and mix with what is beyond it.
QRect Settled(const QImage &device, qreal ratio)
{
    const QRect all(QPoint(0, 0), device.size());
    return IsWholeRatio(ratio) ? all : all.adjusted(0, 0, -1, -1);
}

// What the box must show of the picture in the logical rectangle (0,0,size):
// at a whole ratio k every picture pixel as an exact k x k block (k = 1: the
// picture's top-left itself, lossless); at a fractional ratio a smooth
// enlargement, which nearest-pixel scaling (uneven rows) would not give.
QString CheckShowsPicture(const QImage &device, qreal ratio, const QImage &decoded, QSize size)
{
    const QImage picture
        = decoded.copy(QRect(QPoint(0, 0), size)).convertToFormat(QImage::Format_RGB32);
    if (IsWholeRatio(ratio)) {
        const int k = static_cast<int>(std::round(ratio));
        if (device.width() < size.width() * k || device.height() < size.height() * k)
            return QStringLiteral("grab %1x%2 is smaller than %3x%4 x %5")
                .arg(device.width())
                .arg(device.height())
                .arg(size.width())
                .arg(size.height())
                .arg(k);
        for (int y = 0; y < size.height() * k; ++y)
            for (int x = 0; x < size.width() * k; ++x)
                if (device.pixel(x, y) != picture.pixel(x / k, y / k))
                    return QStringLiteral("device pixel %1,%2 is %3, picture pixel %4,%5 is %6")
                        .arg(x)
                        .arg(y)
                        .arg(device.pixel(x, y), 8, 16)
                        .arg(x / k)
                        .arg(y / k)
                        .arg(picture.pixel(x / k, y / k), 8, 16);
        return {};
    }

    QSet<QRgb> pictureColours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            pictureColours.insert(picture.pixel(x, y));
    const QRect settled = Settled(device, ratio)
                              .intersected(QRect(0, 0, static_cast<int>(size.width() * ratio),
                                                 static_cast<int>(size.height() * ratio)));
    qint64 difference = 0;
    qint64 blended = 0;
    for (int y = settled.top(); y <= settled.bottom(); ++y) {
        for (int x = settled.left(); x <= settled.right(); ++x) {
            const QRgb shown = device.pixel(x, y);
            const QRgb nearest
                = picture.pixel(std::min(static_cast<int>(x / ratio), size.width() - 1),
                                std::min(static_cast<int>(y / ratio), size.height() - 1));
            difference += std::abs(qRed(shown) - qRed(nearest))
                + std::abs(qGreen(shown) - qGreen(nearest))
                + std::abs(qBlue(shown) - qBlue(nearest));
            blended += pictureColours.contains(shown) ? 0 : 1;
        }
    }
    const qint64 pixels = qint64{settled.width()} * settled.height();
    // Smooth scaling stays close to the picture everywhere, yet mixes
    // neighbouring pixels into colours the picture does not have.
    if (difference > 4 * 3 * pixels)
        return QStringLiteral("mean difference %1 per channel from the picture")
            .arg(static_cast<double>(difference) / static_cast<double>(3 * pixels));
    if (blended == 0)
        return QStringLiteral("every device pixel is a picture pixel: not smoothly scaled");
    return {};
}

// Every settled device pixel has this one colour.
QString CheckFilled(const QImage &device, qreal ratio, QRgb colour)
{
    const QRect settled = Settled(device, ratio);
    for (int y = settled.top(); y <= settled.bottom(); ++y)
        for (int x = settled.left(); x <= settled.right(); ++x)
            if (device.pixel(x, y) != colour)
                return QStringLiteral("device pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(device.pixel(x, y), 8, 16)
                    .arg(colour, 8, 16);
    return {};
}

// A window laid out like the About window around its picture box.
struct TBoxWindow {
    QWidget Window;
    TImage *Box;

    TBoxWindow()
        : Box(new TImage(&Window))
    {
        Window.resize(329, 357);
        Box->setGeometry(QRect(QPoint(64, 96), kBox));
    }

    bool Show()
    {
        Window.show();
        return QTest::qWaitForWindowExposed(&Window);
    }

    // The box as the window shows it, background included, in device pixels.
    QImage GrabBox() { return DeviceImage(Window.grab(Box->geometry())); }
};

} // namespace

class TestPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Reading a record
    void record_accepted_data();
    void record_accepted();
    void record_rejected_data();
    void record_rejected();
    void record_everyCutRejected();

    // The picture box
    void box_decodesOnce();
    void box_drawsTopLeftClipped();
    void box_smallPictureNotStretched();
    void box_newPictureReplacesOld();
    void box_failedLoadKeepsPicture();
    void box_decodeFailureShowsWindowColour();
    void box_pictureProperty();
    void box_takesNoFocus();
};

void TestPicture::initTestCase()
{
    QVERIFY2(QImageReader::supportedImageFormats().contains("jpeg"), "Qt's JPEG plugin is missing");
    qInfo("device pixel ratio %g", qApp->devicePixelRatio());
}

void TestPicture::record_accepted_data()
{
    QTest::addColumn<QByteArray>("stream");

    const QByteArray colour = Encode(Colour(24, 16));
    const qsizetype sos = SegmentAt(colour, 0xDA);
    const qsizetype scanData = sos + 2 + (ByteAt(colour, sos + 2) << 8 | ByteAt(colour, sos + 3));

    QTest::newRow("colour 174x199, like the emblem") << Encode(EmblemLike());
    QTest::newRow("grey, one component") << Encode(Grey(8, 8), 50);
    QTest::newRow("metadata: APP1 and a comment") << Inserted(
        colour, 2,
        Bytes({0xFF, 0xE1, 0x00, 0x06, 'E', 'x', 'i', 'f', 0xFF, 0xFE, 0x00, 0x04, 'h', 'i'}));
    QTest::newRow("fill bytes before a marker")
        << Inserted(colour, SegmentAt(colour, 0xDB), Bytes({0xFF, 0xFF}));
    QTest::newRow("restart interval segment")
        << Inserted(colour, sos, Bytes({0xFF, 0xDD, 0x00, 0x04, 0x00, 0x10}));
    QTest::newRow("stuffed FF and restart marker in scan data")
        << Inserted(colour, scanData + 1, Bytes({0xFF, 0x00, 0xFF, 0xD0}));
    QTest::newRow("extended sequential frame (SOF1)")
        << Patched(colour, SegmentAt(colour, 0xC0) + 1, {0xC1});
    QTest::newRow("progressive frame") << Encode(Colour(24, 16), 100, true);
}

void TestPicture::record_accepted()
{
    QFETCH(QByteArray, stream);

    try {
        QCOMPARE(ReadPictureRecord(Record(stream)), stream);
    } catch (const EPictureError &error) {
        QFAIL(error.what());
    }
}

void TestPicture::record_rejected_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("fault");

    const QByteArray jpeg = Encode(Colour(24, 16));
    const auto length = static_cast<quint32>(jpeg.size());
    const qsizetype sof = SegmentAt(jpeg, 0xC0);
    const qsizetype dqt = SegmentAt(jpeg, 0xDB);
    const qsizetype app0 = SegmentAt(jpeg, 0xE0);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Colour(24, 16).save(&buffer, "PNG");
    }
    const QString total = QString::number(jpeg.size());

    // The record's own fields
    QTest::newRow("empty record") << QByteArray()
                                  << QStringLiteral("запись рисунка пуста (0 байт)");
    QTest::newRow("N = 0") << Bytes({0}) + Record(jpeg).mid(1) << QStringLiteral("(N = 0)");
    QTest::newRow("N larger than the data")
        << QByteArray("\x0ATJPEG") << QStringLiteral("N = 10, после байта длины 5 байт");
    QTest::newRow("class TBitmap")
        << Record(jpeg, "TBitmap") << QStringLiteral("декодер «TBitmap», нужен «TJPEGImage»");
    QTest::newRow("class TJPEGImagf")
        << Record(jpeg, "TJPEGImagf") << QStringLiteral("«TJPEGImagf»");
    QTest::newRow("class in lower case")
        << Record(jpeg, "tjpegimage") << QStringLiteral("«tjpegimage»");
    QTest::newRow("class with a NUL after it")
        << Record(jpeg, QByteArray("TJPEGImage\0", 11)) << QStringLiteral("«TJPEGImage\\x00»");
    QTest::newRow("no room for L") << Bytes({0x0A}) + kJpegClass + Bytes({0x01, 0x02})
                                   << QStringLiteral("нужно 4 байта, осталось 2");
    QTest::newRow("L larger than the data")
        << RecordWithLength(jpeg, length + 1)
        << QStringLiteral("L = %1, после заголовка %2 байт").arg(length + 1).arg(total);
    QTest::newRow("L smaller: trailing bytes")
        << RecordWithLength(jpeg + "abc", length) << QStringLiteral("лишних 3");
    QTest::newRow("L = 0, nothing after") << RecordWithLength({}, 0) << QStringLiteral("(L = 0)");
    QTest::newRow("L = 0, stream after") << RecordWithLength(jpeg, 0) << QStringLiteral("(L = 0)");
    QTest::newRow("L = 0x80000000")
        << RecordWithLength(jpeg, 0x80000000u) << QStringLiteral("L = 2147483648,");
    QTest::newRow("L = 0xFFFFFFFF")
        << RecordWithLength(jpeg, 0xFFFFFFFFu) << QStringLiteral("L = 4294967295,");

    // Streams Qt's JPEG reader refuses from their header alone, so that the
    // window that holds the picture is refused while it is being built.
    // What only decoding could find (a cut or damaged scan, bad tables)
    // shows at the first paint, as far as libjpeg gets.
    QTest::newRow("stream not starting with FFD8")
        << Record(Patched(jpeg, 1, {0xD9})) << kUnreadable;
    QTest::newRow("PNG stream under the JPEG name") << Record(png) << kUnreadable;
    QTest::newRow("EOI before any scan") << Record(Bytes({0xFF, 0xD8, 0xFF, 0xD9})) << kUnreadable;
    QTest::newRow("damaged header: cut inside a segment")
        << Record(jpeg.first(dqt + 20)) << kUnreadable;
    QTest::newRow("damaged header: segment length past the end")
        << Record(Patched(jpeg, app0 + 2, {0xFF, 0xFF})) << kUnreadable;
    QTest::newRow("damaged header: frame length off by one")
        << Record(Patched(jpeg, sof + 3, {0x12})) << kUnreadable;
    QTest::newRow("damaged header: width 0")
        << Record(Patched(jpeg, sof + 7, {0, 0})) << kUnreadable;
    QTest::newRow("12-bit samples") << Record(Patched(jpeg, sof + 4, {12})) << kUnreadable;
}

void TestPicture::record_rejected()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, fault);

    try {
        ReadPictureRecord(record);
    } catch (const EPictureError &error) {
        const QString message = QString::fromUtf8(error.what());
        QVERIFY2(message.startsWith(kLead), qPrintable(message));
        QVERIFY2(message.contains(fault), qPrintable(message));
        return;
    }
    QFAIL("the record was accepted");
}

// Whatever the point a record is cut at, the reader must refuse it, and
// never read beyond the bytes it has; and with L following the cut, so must
// Qt's reader wherever the cut leaves the stream without its first scan.
void TestPicture::record_everyCutRejected()
{
    const QByteArray jpeg = Encode(Grey(8, 8), 50);
    const QByteArray whole = Record(jpeg);
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        const QByteArray piece = whole.first(cut);
        QVERIFY_THROWS_EXCEPTION(EPictureError, ReadPictureRecord(piece));
    }
    for (qsizetype cut = 0; cut < SegmentAt(jpeg, 0xDA); ++cut)
        QVERIFY_THROWS_EXCEPTION(EPictureError, ReadPictureRecord(Record(jpeg.first(cut))));
}

void TestPicture::box_decodesOnce()
{
    TBoxWindow window;
    window.Box->LoadPicture(Record(Encode(EmblemLike())));
    QCOMPARE(window.Box->DecodeCount(), 0);
    QVERIFY(window.Box->Decoded().isNull());

    QVERIFY(window.Show());
    QTRY_COMPARE(window.Box->DecodeCount(), 1);
    QCOMPARE(window.Box->Decoded().size(), kEmblem);
    const qint64 key = window.Box->Decoded().cacheKey();

    window.Box->repaint();
    QCOMPARE(window.Box->DecodeCount(), 1);
    window.Window.hide();
    QVERIFY(window.Show());
    window.Box->update();
    QCoreApplication::processEvents();
    QCOMPARE(window.Box->DecodeCount(), 1);
    window.GrabBox();
    window.Box->grab();
    QCOMPARE(window.Box->DecodeCount(), 1);
    // The very image decoded at the first paint, not a new one.
    QCOMPARE(window.Box->Decoded().cacheKey(), key);
}

void TestPicture::box_drawsTopLeftClipped()
{
    TBoxWindow window;
    window.Box->LoadPicture(Record(Encode(EmblemLike())));
    QVERIFY(window.Show());

    const qreal ratio = window.Box->devicePixelRatioF();
    const QImage shown = DeviceImage(window.Box->grab());
    if (IsWholeRatio(ratio))
        QCOMPARE(shown.size(), kBox * ratio);
    const QString fault = CheckShowsPicture(shown, ratio, window.Box->Decoded(), kBox);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The white right-most columns and bottom rows lie outside the box:
    // a picture scaled to fit, centred or shifted would show some of them.
    const QRect settled = Settled(shown, ratio);
    for (int y = settled.top(); y <= settled.bottom(); ++y)
        for (int x = settled.left(); x <= settled.right(); ++x)
            QVERIFY2(!IsWhite(shown.pixel(x, y)),
                     qPrintable(QStringLiteral("white at %1,%2").arg(x).arg(y)));
}

void TestPicture::box_smallPictureNotStretched()
{
    const QSize small(100, 50);
    TBoxWindow window;
    window.Box->LoadPicture(Record(Encode(Colour(small.width(), small.height()))));
    QVERIFY(window.Show());

    const qreal ratio = window.Box->devicePixelRatioF();
    const QImage shown = window.GrabBox();
    const QString fault = CheckShowsPicture(shown, ratio, window.Box->Decoded(), small);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Beyond the picture the window's background shows, untouched.
    const QRgb background = window.Window.palette().color(QPalette::Window).rgb();
    const QRect pictureArea(0, 0, static_cast<int>(small.width() * ratio),
                            static_cast<int>(small.height() * ratio));
    const QRect settled = Settled(shown, ratio);
    for (int y = settled.top(); y <= settled.bottom(); ++y)
        for (int x = settled.left(); x <= settled.right(); ++x)
            if (!pictureArea.contains(x, y))
                QVERIFY2(shown.pixel(x, y) == background,
                         qPrintable(QStringLiteral("device pixel %1,%2 is %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(shown.pixel(x, y), 8, 16)));
}

void TestPicture::box_newPictureReplacesOld()
{
    TBoxWindow window;
    window.Box->LoadPicture(Record(Encode(Colour(40, 30))));
    QVERIFY(window.Show());
    QTRY_COMPARE(window.Box->DecodeCount(), 1);

    window.Box->LoadPicture(Record(Encode(EmblemLike())));
    QCOMPARE(window.Box->DecodeCount(), 0);
    QTRY_COMPARE(window.Box->DecodeCount(), 1);
    QCOMPARE(window.Box->Decoded().size(), kEmblem);
    const QString fault
        = CheckShowsPicture(DeviceImage(window.Box->grab()), window.Box->devicePixelRatioF(),
                            window.Box->Decoded(), kBox);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestPicture::box_failedLoadKeepsPicture()
{
    TBoxWindow window;
    const QByteArray good = Record(Encode(Colour(40, 30)));
    window.Box->LoadPicture(good);
    QVERIFY_THROWS_EXCEPTION(EPictureError, window.Box->LoadPicture(good.chopped(1)));
    QVERIFY(window.Show());
    QTRY_COMPARE(window.Box->DecodeCount(), 1);
    QCOMPARE(window.Box->Decoded().size(), QSize(40, 30));
}

// LoadPicture has asked the reader about the stream, so a decode failure at
// the first paint is rare; it is forced here by the reader's memory limit.
void TestPicture::box_decodeFailureShowsWindowColour()
{
    TBoxWindow window;
    QPalette palette = window.Box->palette();
    palette.setColor(QPalette::Window, QColor(200, 0, 200));
    window.Box->setPalette(palette);
    window.Box->LoadPicture(Record(Encode(Colour(700, 700), 50)));

    const int limit = QImageReader::allocationLimit();
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    QImageReader::setAllocationLimit(1); // MiB; the picture needs almost 2

    QVERIFY(window.Show());
    QTRY_COMPARE(window.Box->DecodeCount(), 1);
    QVERIFY(window.Box->Decoded().isNull());
    const qreal ratio = window.Box->devicePixelRatioF();
    QString fault = CheckFilled(window.GrabBox(), ratio, qRgb(200, 0, 200));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // Not retried at later paints, even once decoding would succeed.
    QImageReader::setAllocationLimit(limit);
    window.Box->repaint();
    fault = CheckFilled(window.GrabBox(), ratio, qRgb(200, 0, 200));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(window.Box->DecodeCount(), 1);
}

// The layout sets the picture as uic writes it: setProperty("Picture", path).
void TestPicture::box_pictureProperty()
{
    const QString path = QStringLiteral(":/fixtures/small.picture");
    QFile resource(path);
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QImage expected = QImage::fromData(ReadPictureRecord(resource.readAll()), "JPEG");

    TImage box;
    QVERIFY(box.setProperty("Picture", path));
    QCOMPARE(box.Picture(), path);
    QCOMPARE(box.property("Picture").toString(), path);
    QCOMPARE(box.DecodeCount(), 0);
    box.grab();
    QCOMPARE(box.DecodeCount(), 1);
    QCOMPARE(box.Decoded().size(), expected.size());

    QVERIFY(box.PictureFailure().isEmpty());

    // Through Qt's property system nothing may be thrown: the failure is
    // kept for the form's build to report, and the picture stays.
    QTemporaryFile damaged;
    QVERIFY(damaged.open());
    damaged.write(Record(QByteArrayLiteral("\xFF\xD8\xFF\xD9")));
    damaged.close();
    const struct {
        QString path;
        QString why;
    } failures[] = {
        {QStringLiteral(":/fixtures/missing.picture"), kLead},
        {damaged.fileName(), kUnreadable},
    };
    for (const auto &failure : failures) {
        try {
            QVERIFY(box.setProperty("Picture", failure.path));
        } catch (...) {
            QFAIL(qPrintable(QStringLiteral("the setter threw for %1").arg(failure.path)));
        }
        const QString message = box.PictureFailure();
        QVERIFY2(message.contains(failure.why) && message.contains(failure.path),
                 qPrintable(message));
        QCOMPARE(box.Picture(), path);
        QCOMPARE(box.DecodeCount(), 1);

        // Loaded from code, the same failure is thrown.
        try {
            box.LoadPictureFile(failure.path);
            QFAIL("a picture that cannot be used was accepted");
        } catch (const EPictureError &error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
    }

    // A picture that loads again clears the failure.
    QVERIFY(box.setProperty("Picture", path));
    QVERIFY(box.PictureFailure().isEmpty());
}

void TestPicture::box_takesNoFocus()
{
    TBoxWindow window;
    auto *edit = new QLineEdit(&window.Window);
    edit->setGeometry(10, 10, 100, 20);
    window.Box->LoadPicture(Record(Encode(Colour(40, 30))));
    QVERIFY(window.Show());
    window.Window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.Window));
    edit->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), edit);

    QCOMPARE(window.Box->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(window.Box, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!window.Box->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(!window.Box->hasFocus());
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
