// Arbitrary bytes as a picture record, read as the picture box reads one:
// the envelope reader and Qt's JPEG reader must refuse them with
// EPictureError or accept a record that really has the promised shape, and
// neither may read outside them. An accepted stream is then decoded, as the
// box's first paint does.

#include "picturerecord.h"

#include <QImage>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// What an accepted record promises to its users: the class name the box
// knows, and the stream that fills the rest of the record exactly.
void CheckAccepted(const QByteArray &record, const QByteArray &stream)
{
    const bool shaped = record.startsWith("\x0ATJPEGImage") && !stream.isEmpty()
        && stream.size() == record.size() - 15 && stream == record.mid(15);
    if (!shaped)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A header may promise a frame of 65535x65535; decoding it must stay
    // well inside the fuzzer's memory limit.
    QImageReader::setAllocationLimit(64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // No copy: a read past the input's end leaves the fuzzer's own buffer,
    // where AddressSanitizer sees it.
    const QByteArray record = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                      static_cast<qsizetype>(size));
    try {
        const QByteArray stream = ReadPictureRecord(record);
        CheckAccepted(record, stream);
        QImage decoded;
        decoded.loadFromData(stream, "JPEG");
    } catch (const EPictureError &) { }
    return 0;
}
