#pragma once

#include "player/playback_error.h"
#include "player/playback_timer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>

// The playback diagnostics panel: live technical facts about the stream, read from the engine
// once a second while the panel is open. It holds no engine: each poll goes out as
// readRequested() and the page answers with receiveValues(). A tick that finds the previous
// read still unanswered is skipped, so a slow engine never has reads piling up.
class DiagnosticsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its diagnostics.")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QVariantList rows READ rowValues NOTIFY rowsChanged)

public:
    static constexpr std::chrono::milliseconds kPollInterval{1000};

    // One line of the panel.
    struct Row
    {
        QString label;
        QString value;

        bool operator==(const Row &) const = default;
    };

    explicit DiagnosticsState(std::unique_ptr<PlaybackTimer> timer = nullptr,
                              QObject *parent = nullptr);
    ~DiagnosticsState() override;

    // The engine properties read by each poll, in the order read.
    static const QStringList &propertyNames();
    // Bits per second as libmpv writes them → whole kilobits per second, or "-".
    static QString formatBitrate(const QString &text);
    // The scheme of a stream address in upper case, or "-".
    static QString protocolOf(const QString &url);

    bool isOpen() const { return m_open; }
    bool isReadInFlight() const { return m_readInFlight; }
    bool hasActiveTimer() const { return m_pollTimer->isActive(); }
    // The values of the last poll: a property that could not be read holds "-".
    QHash<QString, QString> values() const { return m_values; }
    QList<Row> rows() const;
    QVariantList rowValues() const;

    void setPictureSize(QSize size);
    void setCurrentUrl(const QString &url);
    void setLastError(const QString &text, std::optional<PlaybackErrorCode> code);

    // Opens or closes the panel; an opened panel polls at once and then every second.
    Q_INVOKABLE void toggleDiagnosticsPanel();
    void pollDiagnostics();
    // What the engine answered; a property missing from `values` could not be read.
    void receiveValues(const QHash<QString, QString> &values);
    // The page goes: no poll goes out any more.
    void stop();

signals:
    void openChanged();
    void rowsChanged();
    void readRequested(const QStringList &names);

private:
    QString valueOf(const QString &name, bool emptyIsMissing) const;

    std::unique_ptr<PlaybackTimer> m_pollTimer;
    bool m_open = false;
    bool m_stopped = false;
    bool m_readInFlight = false;
    QHash<QString, QString> m_values;
    QSize m_pictureSize;
    QString m_currentUrl;
    QString m_lastErrorText;
    std::optional<PlaybackErrorCode> m_lastErrorCode;
};
