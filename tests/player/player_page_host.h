#pragma once

#include "screens/player/player_screen_state.h"
#include "support/qml_test_window.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

// The real player page in a test window, in one interface language, opened on one entry of a
// list of channels; closing it waits until its engine is gone.
class PlayerPageHost
{
public:
    static constexpr int kPlaybackTimeoutMs = 20000;

    ~PlayerPageHost();

    // The entry as the browser hands it over.
    static QVariantMap entry(const QString &name, const QString &url);

    // Opens the page on the first of `channels`; null when the page does not load.
    PlayerScreenState *open(const QVariantList &channels, const QString &contentType,
                            const QString &language);
    // False when the engine outlived the wait.
    bool close();
    bool waitUntilPlaying() const;

    QmlTestWindow &window() const { return *m_window; }
    PlayerScreenState *state() const { return m_state; }
    // An item of the window by name, also inside view delegates and open sheets.
    QQuickItem *find(const QString &objectName) const;
    // An item under `item`, by name.
    static QQuickItem *findIn(QQuickItem *item, const QString &objectName);
    // The text of a visible item, or a note that it is hidden.
    QString shownText(const QString &objectName) const;
    // Sends the item's clicked() as a tap would.
    bool click(const QString &objectName) const;

private:
    std::unique_ptr<QmlTestWindow> m_window;
    QPointer<PlayerScreenState> m_state;
};
