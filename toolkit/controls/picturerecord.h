#pragma once

// The picture record a layout carries for a picture box, and its reader.

#include <QByteArray>
#include <QString>

#include <stdexcept>

// Thrown when a stored picture cannot be used; what() says why, in Russian
// words a user could read, plus the technical detail (UTF-8).
class EPictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Throws EPictureError with the program's message: why, and the detail.
[[noreturn]] void FailPicture(const QString &reason, const QString &detail);

// Reads a record laid out as
//   byte 0        N, the length of the decoder's class name (unsigned 8-bit)
//   bytes 1..N    the class name, ASCII; only "TJPEGImage" is accepted
//   next 4 bytes  L, the stream length (unsigned 32-bit, little-endian)
//   next L bytes  a JPEG file
// and nothing after it, and returns the JPEG stream. The stream itself is
// judged by Qt's JPEG reader, which must accept its header; its pixels are
// decoded later, by whoever shows them. Throws EPictureError at the first
// fault.
QByteArray ReadPictureRecord(const QByteArray &record);
