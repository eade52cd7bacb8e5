/*
 * Takes a picture record apart and passes its JPEG stream on only if the whole of it has a form
 * the decoder can show. The record is a name length byte, the decoder's name, a four-byte
 * little-endian stream length, and the stream, which must fill the rest exactly. ReadPictureRecord
 * checks this wrapper, then runs TJpegChecker over the stream in place. The checker goes through
 * the segments in file order and remembers the frame, the tables and the scans, so each scan is
 * held against what came before it. The first fault throws EPictureError, and no partial result is
 * returned.
 */
#include "picturerecord.h"

#include <algorithm>
#include <array>

namespace {

// Compared byte for byte with the name in the record, letter case included.
constexpr char kDecoderClass[] = "TJPEGImage";

// The box shows 169x193 pixels. A much larger frame only costs memory, since
// the stream is decoded at full size: 4096x4096 is 64 MiB, under the 128 MiB
// that Qt's image reader allows by default.
constexpr unsigned kMaxSide = 4096;

// Never returns, so the code after a failed check can rely on its condition. The reads through
// TByteView depend on this.
[[noreturn]] void Fail(const QString &reason, const QString &detail)
{
    // One pass of arg(): a '%' inside the detail is not substituted again.
    const QString text = QStringLiteral("Не удаётся показать рисунок: %1 (%2)").arg(reason, detail);
    // toStdString() encodes as UTF-8, which keeps the Cyrillic text intact.
    throw EPictureError(text.toStdString());
}

// A fault inside one segment: where names the segment and its offset.
[[noreturn]] void FailIn(const QString &reason, const QString &where, const QString &what)
{
    Fail(reason, where + QStringLiteral(": ") + what);
}

QString Hex2(unsigned value)
{
    // Small values get a leading zero: 10 becomes "0A", so a marker's name has four digits in all.
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

QString MarkerName(unsigned code)
{
    return QStringLiteral("FF") + Hex2(code);
}

// The bytes of a bad decoder name, readable and always valid UTF-8.
QString Printable(const QByteArray &bytes)
{
    QString text;
    // The cast to unsigned char matters where char is signed: byte 0xE9 would otherwise be
    // negative and turn into a huge number in Hex2, instead of "\xE9".
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x") + Hex2(byte);
    }
    return text;
}

// Read-only bytes with their length. Every caller compares a position with
// Size() before reading it; the assertion states that contract.
class TByteView
{
public:
    // The view owns nothing: the buffer must outlive it and all views cut from it with Sub.
    TByteView(const char *data, qsizetype size)
        : m_data(reinterpret_cast<const unsigned char *>(data))
        , m_size(size)
    { }

    qsizetype Size() const { return m_size; }

    unsigned At(qsizetype i) const
    {
        // Q_ASSERT is compiled out when Qt's debug checks are off, so the callers' own length
        // checks have to hold without it.
        Q_ASSERT(i >= 0 && i < m_size);
        return m_data[i];
    }

    // JPEG stores its numbers high byte first: 01 F3 is 0x01F3 = 499. Both bytes must lie inside
    // the view.
    unsigned Be16(qsizetype i) const { return At(i) << 8 | At(i + 1); }

    quint32 Le32(qsizetype i) const
    {
        // The record's length is stored low byte first, unlike the numbers within the JPEG: 10 27
        // 00 00 is 0x2710 = 10000. Unsigned operands keep a top byte of 0x80 or more from
        // overflowing a signed shift.
        return quint32{At(i)} | quint32{At(i + 1)} << 8 | quint32{At(i + 2)} << 16
            | quint32{At(i + 3)} << 24;
    }

    TByteView Sub(qsizetype from, qsizetype length) const
    {
        // Compares length with what is left after from, not from + length with the size, so no sum
        // can overflow.
        Q_ASSERT(from >= 0 && length >= 0 && length <= m_size - from);
        return TByteView(m_data + from, length);
    }

private:
    TByteView(const unsigned char *data, qsizetype size)
        : m_data(data)
        , m_size(size)
    { }

    const unsigned char *m_data;
    qsizetype m_size;
};

// One colour component as the frame header declares it. CheckFrame fills it in, CheckScan marks it
// as coded, and CheckEnd requires that mark on each one.
struct TComponent {
    // The number the file gives the component, not its index in m_components; scans refer to it by
    // this number.
    unsigned Id = 0;
    unsigned H = 0;
    unsigned V = 0;
    // Limited to 0..3 by CheckFrame. Whether the table exists is asked only at the scan, as its
    // DQT segment may follow the frame header.
    unsigned QuantTable = 0;
    bool Scanned = false;
};

// Walks a JPEG stream marker by marker (ITU-T T.81, Annex B) and stops at the
// first fault. Only what our decoder can show passes: one sequential
// Huffman-coded frame (SOF0 or SOF1) of 8-bit samples.
class TJpegChecker
{
public:
    explicit TJpegChecker(TByteView stream)
        : m_s(stream)
    { }

    void Run();

    int Width() const { return static_cast<int>(m_width); }
    int Height() const { return static_cast<int>(m_height); }

private:
    void CheckFrame(unsigned marker, qsizetype at, TByteView seg);
    void CheckQuantTables(qsizetype at, TByteView seg);
    void CheckHuffmanTables(qsizetype at, TByteView seg);
    void CheckScan(qsizetype at, TByteView seg);
    void CheckEnd(qsizetype at, qsizetype end) const;
    qsizetype SkipEntropyData(qsizetype from, qsizetype scanAt) const;
    TComponent *FindComponent(unsigned id);

    TByteView m_s;
    bool m_haveFrame = false;
    unsigned m_frameMarker = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
    // Three places are enough, since CheckFrame refuses a component count other than 1 or 3.
    std::array<TComponent, 3> m_components{};
    // Grows while CheckFrame reads the components, so FindComponent sees only entries already
    // filled in.
    qsizetype m_componentCount = 0;
    // Bit i set: table i has been defined.
    unsigned m_quantTables = 0;
    unsigned m_dcTables = 0;
    unsigned m_acTables = 0;
    int m_scanCount = 0;
};

void TJpegChecker::Run()
{
    // At the top of each turn of the loop below, pos is where the next marker has to begin. Each
    // segment moves it past its own end, and a scan also past its entropy-coded data.
    const qsizetype size = m_s.Size();
    if (size < 2 || m_s.At(0) != 0xFF || m_s.At(1) != 0xD8) {
        QString first;
        for (qsizetype i = 0; i < size && i < 4; ++i)
            first += (i ? QStringLiteral(" ") : QString()) + Hex2(m_s.At(i));
        Fail(QStringLiteral("данные рисунка не являются файлом JPEG"),
             QStringLiteral("нет маркера SOI (FFD8) в начале, первые байты: %1").arg(first));
    }

    qsizetype pos = 2;
    for (;;) {
        if (pos >= size)
            Fail(QStringLiteral("данные JPEG обрываются"),
                 QStringLiteral("нет маркера EOI (FFD9) в конце, поток кончился на смещении %1")
                     .arg(pos));
        if (m_s.At(pos) != 0xFF)
            Fail(QStringLiteral("данные JPEG повреждены"),
                 QStringLiteral("на смещении %1 байт %2 вместо маркера FFxx")
                     .arg(pos)
                     .arg(Hex2(m_s.At(pos))));
        // Any marker may be preceded by fill bytes FF.
        while (pos < size && m_s.At(pos) == 0xFF)
            ++pos;
        // Fill bytes may run up to the end of the stream, so the bound is needed again before the
        // marker code is read.
        if (pos >= size)
            Fail(QStringLiteral("данные JPEG обрываются"),
                 QStringLiteral("нет маркера EOI (FFD9) в конце, поток кончился байтами FF"));
        // pos is now on the code byte, so the marker starts one byte earlier, at the last FF. With
        // fill at 20, FF at 21 and the code at 22, at is 21 and pos moves on to 23.
        const qsizetype at = pos - 1;
        const unsigned marker = m_s.At(pos++);

        // EOI, SOI and the restart markers have no length field, so they must be dealt with before
        // a length is read.
        if (marker == 0xD9) {
            CheckEnd(at, pos);
            return;
        }
        if (marker == 0xD8)
            Fail(QStringLiteral("данные JPEG повреждены"),
                 QStringLiteral("второй маркер SOI (FFD8) на смещении %1").arg(at));
        // Restart markers inside a scan are consumed by SkipEntropyData, so one that turns up here
        // stands between segments.
        if (marker >= 0xD0 && marker <= 0xD7)
            Fail(QStringLiteral("данные JPEG повреждены"),
                 QStringLiteral("маркер перезапуска %1 на смещении %2 вне данных развёртки")
                     .arg(MarkerName(marker))
                     .arg(at));
        // Decides whether the marker is acceptable at all before its length is read, so an
        // unsupported frame type is reported as such even if its length is damaged too.
        switch (marker) {
        case 0xC2:
        case 0xC3:
        case 0xC5:
        case 0xC6:
        case 0xC7:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCD:
        case 0xCE:
        case 0xCF:
            Fail(QStringLiteral("поддерживается только последовательный JPEG с кодами Хаффмана"),
                 QStringLiteral("кадр %1 на смещении %2 (нужен SOF0 FFC0 или SOF1 FFC1)")
                     .arg(MarkerName(marker))
                     .arg(at));
        case 0xC0:
        case 0xC1:
        case 0xC4:
        case 0xDA:
        case 0xDB:
        case 0xDD:
        case 0xFE:
            break;
        default:
            // Codes not listed above end here, among them arithmetic conditioning (FFCC) and DNL
            // (FFDC).
            if (marker < 0xE0 || marker > 0xEF) // APPn carry metadata only
                Fail(QStringLiteral("в данных JPEG неподдерживаемый маркер"),
                     QStringLiteral("%1 на смещении %2").arg(MarkerName(marker)).arg(at));
        }

        if (size - pos < 2)
            Fail(QStringLiteral("данные JPEG обрываются"),
                 QStringLiteral("у сегмента %1 на смещении %2 обрезана длина")
                     .arg(MarkerName(marker))
                     .arg(at));
        // The length counts its own two bytes but not the marker's, so the smallest valid value is
        // 2, an empty segment. Anything less would make the payload size below negative.
        const qsizetype length = m_s.Be16(pos);
        if (length < 2)
            Fail(QStringLiteral("данные JPEG повреждены"),
                 QStringLiteral("сегмент %1 на смещении %2: длина %3 меньше 2")
                     .arg(MarkerName(marker))
                     .arg(at)
                     .arg(length));
        // pos still stands on the length field, so size - pos includes the two length bytes, just
        // as length does.
        if (length > size - pos)
            Fail(QStringLiteral("данные JPEG обрываются"),
                 QStringLiteral("сегмент %1 на смещении %2 длиной %3 выходит за конец потока "
                                "(до конца %4 байт)")
                     .arg(MarkerName(marker))
                     .arg(at)
                     .arg(length)
                     .arg(size - pos));
        // The payload alone, without the length field; this is why the messages in the checks add
        // 2 to seg.Size(). pos goes to the segment's end, which for SOS is where the entropy-coded
        // data begins.
        const TByteView seg = m_s.Sub(pos + 2, length - 2);
        pos += length;

        switch (marker) {
        case 0xC0:
        case 0xC1:
            CheckFrame(marker, at, seg);
            break;
        case 0xC4:
            CheckHuffmanTables(at, seg);
            break;
        case 0xDB:
            CheckQuantTables(at, seg);
            break;
        case 0xDD:
            // Two bytes of restart interval and two of length make 4. The interval itself is not
            // compared with the restart markers found in the scans.
            if (seg.Size() != 2)
                Fail(QStringLiteral("данные JPEG повреждены"),
                     QStringLiteral("сегмент DRI (FFDD) на смещении %1 длиной %2, нужна 4")
                         .arg(at)
                         .arg(length));
            break;
        case 0xDA:
            // The header has to pass first; only then is the data after it skipped, up to the
            // marker the loop reads next.
            CheckScan(at, seg);
            pos = SkipEntropyData(pos, at);
            break;
        default:
            break;
        }
    }
}

void TJpegChecker::CheckEnd(qsizetype at, qsizetype end) const
{
    // Reached only at EOI. A frame's components may be spread over several scans, so whether all
    // were coded can be told only here.
    if (m_scanCount == 0)
        Fail(QStringLiteral("в данных JPEG нет изображения"),
             QStringLiteral("EOI (FFD9) на смещении %1 раньше первой развёртки SOS").arg(at));
    for (qsizetype i = 0; i < m_componentCount; ++i)
        if (!m_components[static_cast<size_t>(i)].Scanned)
            Fail(QStringLiteral("в данных JPEG закодированы не все цвета"),
                 QStringLiteral("компонент %1 не встречается ни в одной развёртке SOS")
                     .arg(m_components[static_cast<size_t>(i)].Id));
    // end is the position just after EOI and must be the stream's end exactly; even one padding
    // byte is refused.
    if (end != m_s.Size())
        Fail(QStringLiteral("после конца JPEG лишние данные"),
             QStringLiteral("EOI (FFD9) на смещении %1, после него ещё %2 байт")
                 .arg(at)
                 .arg(m_s.Size() - end));
}

void TJpegChecker::CheckFrame(unsigned marker, qsizetype at, TByteView seg)
{
    const QString reason = QStringLiteral("неверный заголовок кадра JPEG");
    const QString where = QStringLiteral("SOF %1 на смещении %2").arg(MarkerName(marker)).arg(at);
    // Only one frame is allowed, because the component list and the scan marks describe a single
    // image.
    if (m_haveFrame)
        Fail(QStringLiteral("в данных JPEG больше одного кадра"),
             QStringLiteral("второй SOF %1 на смещении %2").arg(MarkerName(marker)).arg(at));
    // The fixed part is one byte of precision, two of height, two of width and one of component
    // count.
    if (seg.Size() < 6)
        FailIn(reason, where,
               QStringLiteral("длина сегмента %1, нужно не меньше 8").arg(seg.Size() + 2));
    if (seg.At(0) != 8)
        FailIn(reason, where,
               QStringLiteral("точность %1 бит, поддерживается только 8").arg(seg.At(0)));
    // Height comes before width in the header.
    m_height = seg.Be16(1);
    m_width = seg.Be16(3);
    // Height 0 would mean "given later by a DNL marker", which we do not take.
    if (m_width == 0 || m_height == 0 || m_width > kMaxSide || m_height > kMaxSide)
        FailIn(reason, where,
               QStringLiteral("размер %1x%2, допустимо от 1x1 до %3x%3")
                   .arg(m_width)
                   .arg(m_height)
                   .arg(kMaxSide));
    const unsigned count = seg.At(5);
    if (count != 1 && count != 3)
        FailIn(reason, where, QStringLiteral("компонентов %1, нужно 1 или 3").arg(count));
    // Three bytes per component and nothing left over: three components need 6 + 9 = 15 bytes, or
    // 17 with the length field, as the message counts.
    if (seg.Size() != 6 + 3 * qsizetype{count})
        FailIn(reason, where,
               QStringLiteral("длина сегмента %1, при %2 компонентах нужна %3")
                   .arg(seg.Size() + 2)
                   .arg(count)
                   .arg(8 + 3 * count));

    unsigned maxH = 1;
    unsigned maxV = 1;
    for (qsizetype i = 0; i < qsizetype{count}; ++i) {
        TComponent c;
        // The second byte of an entry packs both sampling factors, horizontal in the high half:
        // 0x21 means H = 2 and V = 1.
        c.Id = seg.At(6 + 3 * i);
        c.H = seg.At(7 + 3 * i) >> 4;
        c.V = seg.At(7 + 3 * i) & 0x0F;
        c.QuantTable = seg.At(8 + 3 * i);
        if (c.H < 1 || c.H > 4 || c.V < 1 || c.V > 4)
            FailIn(reason, where,
                   QStringLiteral("компонент %1: дискретизация %2x%3 вне 1..4")
                       .arg(c.Id)
                       .arg(c.H)
                       .arg(c.V));
        if (c.QuantTable > 3)
            FailIn(reason, where,
                   QStringLiteral("компонент %1: таблица квантования %2 вне 0..3")
                       .arg(c.Id)
                       .arg(c.QuantTable));
        // Looks only among the components accepted before this one, so it finds a repeated number
        // and not the entry itself.
        if (FindComponent(c.Id) != nullptr)
            FailIn(reason, where, QStringLiteral("номер компонента %1 повторяется").arg(c.Id));
        m_components[static_cast<size_t>(i)] = c;
        m_componentCount = i + 1;
        maxH = std::max(maxH, c.H);
        maxV = std::max(maxV, c.V);
    }
    // The decoder upsamples each component by a whole factor only.
    for (qsizetype i = 0; i < m_componentCount; ++i) {
        // Needs the largest factors of the whole frame, hence a second pass. Horizontal factors 2,
        // 1, 1 pass; 3 beside 2 fails, since 3 % 2 is 1.
        const TComponent &c = m_components[static_cast<size_t>(i)];
        if (maxH % c.H != 0 || maxV % c.V != 0)
            FailIn(reason, where,
                   QStringLiteral("дискретизация компонента %1 (%2x%3) не делит наибольшую (%4x%5)")
                       .arg(c.Id)
                       .arg(c.H)
                       .arg(c.V)
                       .arg(maxH)
                       .arg(maxV));
    }
    m_haveFrame = true;
    // CheckScan needs the frame type to know how many Huffman tables a component may choose from.
    m_frameMarker = marker;
}

void TJpegChecker::CheckQuantTables(qsizetype at, TByteView seg)
{
    const QString reason = QStringLiteral("неверная таблица квантования JPEG");
    const QString where = QStringLiteral("DQT (FFDB) на смещении %1").arg(at);
    if (seg.Size() == 0)
        FailIn(reason, where, QStringLiteral("сегмент без таблиц"));
    // One segment may hold several tables back to back. The position moves by each table's own
    // size, which is at least 65, so the loop ends.
    for (qsizetype p = 0; p < seg.Size();) {
        const unsigned precision = seg.At(p) >> 4;
        const unsigned id = seg.At(p) & 0x0F;
        if (precision > 1 || id > 3)
            FailIn(reason, where,
                   QStringLiteral("точность %1 и номер %2, допустимо 0..1 и 0..3")
                       .arg(precision)
                       .arg(id));
        // One byte of precision and number, then 64 values of one or two bytes: 65 bytes at
        // precision 0, 129 at precision 1.
        const qsizetype need = 1 + 64 * (qsizetype{precision} + 1);
        if (seg.Size() - p < need)
            FailIn(reason, where,
                   QStringLiteral("таблица %1 обрезана: нужно %2 байт, осталось %3")
                       .arg(id)
                       .arg(need)
                       .arg(seg.Size() - p));
        // Only the fact that the table exists is kept. Defining the same number again is allowed
        // and changes nothing here.
        m_quantTables |= 1u << id;
        p += need;
    }
}

void TJpegChecker::CheckHuffmanTables(qsizetype at, TByteView seg)
{
    const QString reason = QStringLiteral("неверная таблица Хаффмана JPEG");
    const QString where = QStringLiteral("DHT (FFC4) на смещении %1").arg(at);
    if (seg.Size() == 0)
        FailIn(reason, where, QStringLiteral("сегмент без таблиц"));
    for (qsizetype p = 0; p < seg.Size();) {
        // One byte of class and number, then 16 counts, one for each code length from 1 to 16
        // bits.
        if (seg.Size() - p < 17)
            FailIn(reason, where,
                   QStringLiteral("заголовок таблицы обрезан: нужно 17 байт, осталось %1")
                       .arg(seg.Size() - p));
        const unsigned tableClass = seg.At(p) >> 4;
        const unsigned id = seg.At(p) & 0x0F;
        if (tableClass > 1 || id > 3)
            FailIn(reason, where,
                   QStringLiteral("класс %1 и номер %2, допустимо 0..1 и 0..3")
                       .arg(tableClass)
                       .arg(id));
        // Codes are assigned in canonical order; the decoder rejects a table
        // whose codes overflow their length or use the all-ones code.
        qsizetype symbols = 0;
        // code is the next free code of the current length. Counts 0, 1, 5 give 0, then 1 (below
        // 4), doubled to 2, then 2 + 5 = 7 (below 8), which fits. Two codes of length 1 give 2,
        // which is not below 2, and fail; so would a code made of ones only.
        quint32 code = 0;
        for (qsizetype bits = 1; bits <= 16; ++bits) {
            const unsigned count = seg.At(p + bits);
            symbols += count;
            code += count;
            if (count != 0 && code >= (quint32{1} << bits))
                FailIn(reason, where,
                       QStringLiteral("таблица %1 класса %2: кодов длины %3 больше, чем помещается")
                           .arg(id)
                           .arg(tableClass)
                           .arg(bits));
            code <<= 1;
        }
        if (symbols > 256)
            FailIn(reason, where,
                   QStringLiteral("таблица %1: %2 символов, больше 256").arg(id).arg(symbols));
        // The symbols follow the 17 header bytes, one byte each, and must be present before they
        // are read below.
        if (seg.Size() - p - 17 < symbols)
            FailIn(reason, where,
                   QStringLiteral("таблица %1 обрезана: %2 символов, осталось %3 байт")
                       .arg(id)
                       .arg(symbols)
                       .arg(seg.Size() - p - 17));
        // A DC symbol is the bit length of a difference, so it is kept to 15. An AC symbol packs a
        // zero run and a bit length and may use the whole byte.
        if (tableClass == 0)
            for (qsizetype i = 0; i < symbols; ++i)
                if (seg.At(p + 17 + i) > 15)
                    FailIn(reason, where,
                           QStringLiteral("таблица DC %1: символ %2 больше 15")
                               .arg(id)
                               .arg(seg.At(p + 17 + i)));
        (tableClass == 0 ? m_dcTables : m_acTables) |= 1u << id;
        p += 17 + symbols;
    }
}

void TJpegChecker::CheckScan(qsizetype at, TByteView seg)
{
    const QString reason = QStringLiteral("неверный заголовок развёртки JPEG");
    const QString where = QStringLiteral("SOS (FFDA) на смещении %1").arg(at);
    // Without a frame there are no components to match, and the table limit below would rest on an
    // unset marker.
    if (!m_haveFrame)
        FailIn(reason, where, QStringLiteral("развёртка раньше кадра SOF"));
    if (seg.Size() < 1)
        FailIn(reason, where, QStringLiteral("пустой заголовок"));
    const qsizetype count = seg.At(0);
    if (count < 1 || count > m_componentCount)
        FailIn(reason, where,
               QStringLiteral("компонентов %1, в кадре %2").arg(count).arg(m_componentCount));
    // One byte of count, two per component and three closing bytes: 10 for three components.
    if (seg.Size() != 4 + 2 * count)
        FailIn(reason, where,
               QStringLiteral("длина сегмента %1, при %2 компонентах нужна %3")
                   .arg(seg.Size() + 2)
                   .arg(count)
                   .arg(6 + 2 * count));

    // A baseline frame (SOF0) may use Huffman tables 0 and 1 only; SOF1 allows 0 to 3.
    const unsigned maxTable = m_frameMarker == 0xC0 ? 1 : 3;
    unsigned blocks = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned id = seg.At(1 + 2 * i);
        // One byte chooses both tables: the DC table in the high half, the AC table in the low
        // half.
        const unsigned dc = seg.At(2 + 2 * i) >> 4;
        const unsigned ac = seg.At(2 + 2 * i) & 0x0F;
        TComponent *c = FindComponent(id);
        if (c == nullptr)
            FailIn(reason, where, QStringLiteral("компонент %1 не описан в кадре").arg(id));
        // Sequential coding codes each component in exactly one scan.
        if (c->Scanned)
            FailIn(reason, where, QStringLiteral("компонент %1 уже закодирован").arg(id));
        if (dc > maxTable || ac > maxTable)
            FailIn(reason, where,
                   QStringLiteral("компонент %1: таблицы Хаффмана DC %2 и AC %3, допустимо 0..%4")
                       .arg(id)
                       .arg(dc)
                       .arg(ac)
                       .arg(maxTable));
        // The shift binds tighter than the &, so this tests bit dc or ac. A table must be defined
        // before the scan that uses it, whether ahead of the frame header or after it.
        if ((m_dcTables >> dc & 1u) == 0 || (m_acTables >> ac & 1u) == 0)
            FailIn(reason, where,
                   QStringLiteral("компонент %1: таблица Хаффмана DC %2 или AC %3 не определена")
                       .arg(id)
                       .arg(dc)
                       .arg(ac));
        if ((m_quantTables >> c->QuantTable & 1u) == 0)
            FailIn(reason, where,
                   QStringLiteral("компонент %1: таблица квантования %2 не определена")
                       .arg(id)
                       .arg(c->QuantTable));
        // Set inside the loop, so a component listed twice in the same scan is caught as well as
        // one repeated in a later scan.
        c->Scanned = true;
        blocks += c->H * c->V;
    }
    // The limit applies to interleaved scans only. Sampling 2x2, 1x1, 1x1 makes 4 + 1 + 1 = 6
    // blocks; a component alone in its scan is coded block by block, whatever its factors.
    if (count > 1 && blocks > 10)
        FailIn(reason, where,
               QStringLiteral("%1 блоков в единице развёртки, больше 10").arg(blocks));
    // Index of the three closing bytes, after the count and the component pairs: 7 for three
    // components, the last read being byte 9 of 10.
    const qsizetype tail = 1 + 2 * count;
    const unsigned ss = seg.At(tail);
    const unsigned se = seg.At(tail + 1);
    const unsigned ah = seg.At(tail + 2) >> 4;
    const unsigned al = seg.At(tail + 2) & 0x0F;
    // A sequential scan covers all 64 coefficients (0 to 63) in one go and at full precision;
    // other values belong to progressive coding.
    if (ss != 0 || se != 63 || ah != 0 || al != 0)
        FailIn(reason, where,
               QStringLiteral("Ss=%1 Se=%2 Ah=%3 Al=%4, последовательному режиму нужны 0 63 0 0")
                   .arg(ss)
                   .arg(se)
                   .arg(ah)
                   .arg(al));
    ++m_scanCount;
}

// Returns the position of the marker that ends the entropy-coded data. Inside
// it, FF is followed by 00 (a stuffed data byte), by a restart marker, or by
// another FF (fill before a marker).
qsizetype TJpegChecker::SkipEntropyData(qsizetype from, qsizetype scanAt) const
{
    const qsizetype size = m_s.Size();
    bool haveData = false;
    qsizetype pos = from;
    while (pos < size) {
        if (m_s.At(pos) != 0xFF) {
            haveData = true;
            ++pos;
            continue;
        }
        // A lone FF as the last byte cannot be told apart from a cut marker, so it counts as a
        // broken-off stream.
        if (pos + 1 >= size)
            break;
        const unsigned next = m_s.At(pos + 1);
        if (next == 0x00) {
            haveData = true;
            pos += 2;
        } else if (next >= 0xD0 && next <= 0xD7) {
            // A restart marker is passed over but is not data: a scan made of restart markers
            // alone still counts as empty.
            pos += 2;
        } else if (next == 0xFF) {
            // Moves one byte only, so the second FF is examined as a possible marker start. In FF
            // FF D9 the position returned is that of the second FF.
            ++pos;
        } else {
            if (!haveData)
                Fail(QStringLiteral("после заголовка развёртки нет данных изображения"),
                     QStringLiteral("за SOS (FFDA) на смещении %1 сразу идёт маркер %2")
                         .arg(scanAt)
                         .arg(MarkerName(next)));
            // Points at the FF and not past it, because Run expects to find the marker there.
            return pos;
        }
    }
    Fail(QStringLiteral("данные JPEG обрываются"),
         QStringLiteral("нет маркера EOI (FFD9) в конце, поток кончился внутри данных развёртки "
                        "SOS на смещении %1")
             .arg(scanAt));
}

TComponent *TJpegChecker::FindComponent(unsigned id)
{
    for (qsizetype i = 0; i < m_componentCount; ++i)
        if (m_components[static_cast<size_t>(i)].Id == id)
            return &m_components[static_cast<size_t>(i)];
    // Null means the frame has no such component: CheckFrame takes that as a free number,
    // CheckScan as a fault.
    return nullptr;
}

} // namespace

TPictureRecord ReadPictureRecord(const QByteArray &record)
{
    const TByteView bytes(record.constData(), record.size());
    const qsizetype size = bytes.Size();
    if (size == 0)
        Fail(QStringLiteral("запись рисунка пуста"), QStringLiteral("0 байт"));

    // For the name TJPEGImage this byte is 10, the stream's length starts at offset 11 and the
    // stream itself at 15.
    const qsizetype nameLength = bytes.At(0);
    if (nameLength == 0)
        Fail(QStringLiteral("в записи не указано имя декодера"), QStringLiteral("N = 0"));
    // Has to come before mid(), which would quietly return a shorter name if the record ended
    // early.
    if (nameLength > size - 1)
        Fail(QStringLiteral("запись обрывается внутри имени декодера"),
             QStringLiteral("N = %1, после байта длины %2 байт").arg(nameLength).arg(size - 1));
    const QByteArray name = record.mid(1, nameLength);
    if (name != kDecoderClass)
        Fail(QStringLiteral("рисунок записан не в формате JPEG"),
             QStringLiteral("декодер «%1», нужен «%2»")
                 .arg(Printable(name), QLatin1String(kDecoderClass)));

    const qsizetype lengthAt = 1 + nameLength;
    // nameLength is at most size - 1 here, so the difference cannot be negative.
    if (size - lengthAt < 4)
        Fail(QStringLiteral("запись обрывается перед длиной данных рисунка"),
             QStringLiteral("для длины L нужно 4 байта, осталось %1").arg(size - lengthAt));
    const quint32 length = bytes.Le32(lengthAt);
    const qsizetype streamAt = lengthAt + 4;
    const qsizetype available = size - streamAt;
    // L may be up to 4 GiB - 1: compare as unsigned 64-bit, never add it to a position.
    const auto declared = quint64{length};
    // The cast loses nothing: four bytes were found after the name, so available is zero or more.
    const auto present = static_cast<quint64>(available);
    if (length == 0)
        Fail(QStringLiteral("в записи нет данных рисунка"), QStringLiteral("L = 0"));
    if (declared > present)
        Fail(QStringLiteral("запись короче, чем указано в ней"),
             QStringLiteral("L = %1, после заголовка %2 байт").arg(length).arg(available));
    if (declared < present)
        Fail(QStringLiteral("после данных рисунка в записи лишние байты"),
             QStringLiteral("L = %1, после заголовка %2 байт, лишних %3")
                 .arg(length)
                 .arg(available)
                 .arg(present - declared));

    // Checked in place, before any copy, so that a read past the record's
    // end cannot land in a copy's spare bytes unnoticed.
    TJpegChecker checker(bytes.Sub(streamAt, available));
    // Throws on the first fault. Width() and Height() hold the frame's size only once this has
    // returned, as EOI is accepted only after a scan, and a scan only after a frame.
    checker.Run();

    TPictureRecord result;
    result.DecoderClass = QString::fromLatin1(name);
    // mid() copies the stream, so the result does not depend on the record staying alive.
    result.Stream = record.mid(streamAt);
    result.Width = checker.Width();
    result.Height = checker.Height();
    return result;
}
