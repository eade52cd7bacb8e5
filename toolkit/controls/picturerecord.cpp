#include "picturerecord.h"

#include <QBuffer>
#include <QImageReader>
#include <QString>

namespace {

constexpr char kDecoderClass[] = "TJPEGImage";

// The bytes of a bad decoder name, readable and always valid UTF-8.
QString Printable(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x")
                + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
    }
    return text;
}

quint32 Le32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// Asks Qt's JPEG reader, without decoding any pixel, whether it will take
// the stream, so that a picture the first paint could not decode is refused
// while the window is being built, where the error can still be reported.
void CheckReadable(const QByteArray &stream)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    if (!reader.canRead() || !reader.size().isValid())
        FailPicture(QStringLiteral("программа не может прочитать JPEG"),
                    QStringLiteral("QImageReader: %1").arg(reader.errorString()));
}

} // namespace

void FailPicture(const QString &reason, const QString &detail)
{
    // One pass of arg(): a '%' inside the detail is not substituted again.
    const QString text = QStringLiteral("Не удаётся показать рисунок: %1 (%2)").arg(reason, detail);
    throw EPictureError(text.toStdString());
}

QByteArray ReadPictureRecord(const QByteArray &record)
{
    const qsizetype size = record.size();
    if (size == 0)
        FailPicture(QStringLiteral("запись рисунка пуста"), QStringLiteral("0 байт"));

    const qsizetype nameLength = static_cast<unsigned char>(record.at(0));
    if (nameLength == 0)
        FailPicture(QStringLiteral("в записи не указано имя декодера"), QStringLiteral("N = 0"));
    if (nameLength > size - 1)
        FailPicture(
            QStringLiteral("запись обрывается внутри имени декодера"),
            QStringLiteral("N = %1, после байта длины %2 байт").arg(nameLength).arg(size - 1));
    const QByteArray name = record.mid(1, nameLength);
    if (name != kDecoderClass)
        FailPicture(QStringLiteral("рисунок записан не в формате JPEG"),
                    QStringLiteral("декодер «%1», нужен «%2»")
                        .arg(Printable(name), QLatin1String(kDecoderClass)));

    const qsizetype lengthAt = 1 + nameLength;
    if (size - lengthAt < 4)
        FailPicture(QStringLiteral("запись обрывается перед длиной данных рисунка"),
                    QStringLiteral("для длины L нужно 4 байта, осталось %1").arg(size - lengthAt));
    const quint32 length = Le32(record, lengthAt);
    const qsizetype streamAt = lengthAt + 4;
    const qsizetype available = size - streamAt;
    // L may be up to 4 GiB - 1: compare as unsigned 64-bit, never add it to a position.
    const auto declared = quint64{length};
    const auto present = static_cast<quint64>(available);
    if (length == 0)
        FailPicture(QStringLiteral("в записи нет данных рисунка"), QStringLiteral("L = 0"));
    if (declared > present)
        FailPicture(QStringLiteral("запись короче, чем указано в ней"),
                    QStringLiteral("L = %1, после заголовка %2 байт").arg(length).arg(available));
    if (declared < present)
        FailPicture(QStringLiteral("после данных рисунка в записи лишние байты"),
                    QStringLiteral("L = %1, после заголовка %2 байт, лишних %3")
                        .arg(length)
                        .arg(available)
                        .arg(present - declared));

    QByteArray stream = record.mid(streamAt);
    CheckReadable(stream);
    return stream;
}
