#pragma once

// The picture record a layout carries for a picture box, and its reader.
// QtCore only, so that the fuzz target over the reader stays small.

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

// One picture as the layout holds it: the decoder's class name and the
// complete image stream that decoder reads.
struct TPictureRecord {
    QString DecoderClass;
    QByteArray Stream;
    // The frame size from the stream's SOF header, in pixels.
    int Width = 0;
    int Height = 0;
};

// Reads a record laid out as
//   byte 0        N, the length of the decoder's class name (unsigned 8-bit)
//   bytes 1..N    the class name, ASCII; only "TJPEGImage" is accepted
//   next 4 bytes  L, the stream length (unsigned 32-bit, little-endian)
//   next L bytes  a complete JPEG file, SOI (FFD8) to EOI (FFD9)
// and nothing after it. Checks every length against the data and the JPEG
// stream's marker structure (one baseline or extended sequential frame of
// 8-bit samples with 1 or 3 components, defined tables, scans followed by
// entropy-coded data, EOI as the last two bytes) without decoding pixels.
// Throws EPictureError at the first fault.
TPictureRecord ReadPictureRecord(const QByteArray &record);
