#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

// A picture box. It draws its picture at the picture's natural size at its
// own top-left corner, clipped to the box: no stretching, centring or
// scaling to fit. The layout gives the box its geometry; it never takes
// the keyboard focus.
//
// The layout names the picture as a resource holding a picture record
// (see picturerecord.h) through the Picture property. The JPEG stream is
// decoded once, at the first paint, and the decoded image is kept.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Picture READ Picture WRITE SetPicture)

public:
    explicit TImage(QWidget *parent = nullptr);

    // The resource path last loaded through SetPicture.
    QString Picture() const { return m_picturePath; }
    // The layout's setter, which uic calls through Qt: it never throws. A
    // picture that cannot be loaded is kept in PictureFailure (and the box
    // keeps its previous picture), for the form's build to report.
    void SetPicture(const QString &path);
    // Why the last SetPicture failed; empty once a picture has loaded.
    QString PictureFailure() const { return m_pictureFailure; }
    // Reads the record from the file or resource at path and loads it.
    // Throws EPictureError; on failure the box keeps its previous picture.
    void LoadPictureFile(const QString &path);
    // Reads the record (see picturerecord.h), then keeps its stream for the
    // first paint. Throws EPictureError; on failure
    // the box keeps its previous picture.
    void LoadPicture(const QByteArray &record);

    // How many times the current stream has been decoded: 0 before the
    // first paint, 1 after it, whatever follows.
    int DecodeCount() const { return m_decodeCount; }
    // The decoded picture; null before the first paint or if decoding failed.
    const QImage &Decoded() const { return m_decoded; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void DecodeOnce();
    const QImage &ImageForRatio(qreal ratio);

    QString m_picturePath;
    QString m_pictureFailure;
    QByteArray m_stream;
    QImage m_decoded;
    int m_decodeCount = 0;
    bool m_decodeFailed = false;
    // The decoded picture with each pixel repeated ratio x ratio times, for
    // an integer device pixel ratio above 1; rebuilt only when it changes.
    QImage m_enlarged;
};
