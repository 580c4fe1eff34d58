/*
 * Declares the response that fetches one picture and ends up holding either the decoded image or
 * an error text.
 */
#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickImageResponse>
#include <QSize>
#include <QUrl>

class QNetworkReply;

// One picture being fetched for the image reader; lives on the reader's thread.
class ArtworkImageResponse : public QQuickImageResponse
{
    Q_OBJECT

public:
    ArtworkImageResponse(const QUrl &address, const QSize &requestedSize, int cornerRadius);
    ~ArtworkImageResponse() override;

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override { return m_error; }
    void cancel() override;

private:
    void finish();
    void keepInCache();

    // Null once finish() has run, and also if the reply is deleted elsewhere.
    QPointer<QNetworkReply> m_reply;
    QSize m_requestedSize;
    // In pixels of the decoded picture; 0 or less leaves the corners as they are.
    int m_cornerRadius;
    QImage m_image;
    QString m_error;
};
