#include "timage.h"

#include "picturerecord.h"

#include <QFile>
#include <QPainter>

#include <cmath>
#include <exception>
#include <utility>

namespace {

// Each pixel becomes a factor x factor block: at a whole device pixel ratio
// the picture is enlarged without any blur.
QImage Enlarge(const QImage &picture, int factor)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage result(source.width() * factor, source.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int row = 0; row < factor; ++row) {
            auto *to = reinterpret_cast<QRgb *>(result.scanLine(y * factor + row));
            for (int x = 0; x < source.width(); ++x)
                for (int column = 0; column < factor; ++column)
                    *to++ = from[x];
        }
    }
    result.setDevicePixelRatio(factor);
    return result;
}

} // namespace

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::SetPicture(const QString &path)
{
    try {
        LoadPictureFile(path);
        m_pictureFailure.clear();
    } catch (const std::exception &error) {
        m_pictureFailure = QString::fromUtf8(error.what());
    }
}

void TImage::LoadPictureFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        FailPicture(QStringLiteral("рисунок не найден в программе"),
                    QStringLiteral("ресурс «%1»: %2").arg(path, file.errorString()));
    try {
        LoadPicture(file.readAll());
    } catch (const EPictureError &error) {
        throw EPictureError(std::string(error.what()) + " [ресурс «" + path.toStdString() + "»]");
    }
    m_picturePath = path;
}

void TImage::LoadPicture(const QByteArray &record)
{
    m_stream = ReadPictureRecord(record);
    m_decoded = QImage();
    m_enlarged = QImage();
    m_decodeCount = 0;
    m_decodeFailed = false;
    update();
}

void TImage::DecodeOnce()
{
    if (m_decodeCount > 0)
        return;
    ++m_decodeCount;
    QImage image;
    if (image.loadFromData(m_stream, "JPEG"))
        m_decoded = std::move(image);
    else
        m_decodeFailed = true; // not retried: every later paint would fail the same way
}

const QImage &TImage::ImageForRatio(qreal ratio)
{
    if (m_enlarged.isNull() || m_enlarged.devicePixelRatio() != ratio)
        m_enlarged = Enlarge(m_decoded, static_cast<int>(ratio));
    return m_enlarged;
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_stream.isEmpty())
        return;
    DecodeOnce();

    QPainter painter(this);
    if (m_decodeFailed) {
        // Paint cannot report an error; LoadPicture has already checked the
        // stream, so this is the last resort: the box shows the window's colour.
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    // The picture's natural size at the box's top-left corner, in the box's
    // logical pixels; the painter clips it to the box.
    const QRect target(QPoint(0, 0), m_decoded.size());
    const qreal ratio = painter.device()->devicePixelRatioF();
    const qreal whole = std::round(ratio);
    if (ratio > 1 && qFuzzyCompare(ratio, whole)) {
        // Drawn 1:1 in device pixels, since its own ratio matches the device's.
        painter.drawImage(target.topLeft(), ImageForRatio(whole));
    } else {
        // At a fractional ratio, rows and columns of uneven height would
        // show; smooth scaling spreads the picture evenly instead.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 1);
        painter.drawImage(target, m_decoded);
    }
}
