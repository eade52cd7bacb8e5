// Arbitrary bytes as a picture record: the reader must refuse them with
// EPictureError or accept a record that really has the promised shape, and
// must never read outside them.

#include "picturerecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

unsigned ByteAt(const QByteArray &bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes.at(at));
}

// What an accepted record promises to its users.
void CheckAccepted(const QByteArray &record, const TPictureRecord &picture)
{
    const QByteArray &stream = picture.Stream;
    const bool shaped = picture.DecoderClass == QLatin1String("TJPEGImage") && stream.size() >= 4
        && stream.size() == record.size() - 15 && stream == record.mid(15)
        && ByteAt(stream, 0) == 0xFF && ByteAt(stream, 1) == 0xD8
        && ByteAt(stream, stream.size() - 2) == 0xFF && ByteAt(stream, stream.size() - 1) == 0xD9
        && picture.Width >= 1 && picture.Width <= 4096 && picture.Height >= 1
        && picture.Height <= 4096;
    if (!shaped)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // No copy: a read past the input's end leaves the fuzzer's own buffer,
    // where AddressSanitizer sees it.
    const QByteArray record = QByteArray::fromRawData(reinterpret_cast<const char *>(data),
                                                      static_cast<qsizetype>(size));
    try {
        CheckAccepted(record, ReadPictureRecord(record));
    } catch (const EPictureError &) { }
    return 0;
}
