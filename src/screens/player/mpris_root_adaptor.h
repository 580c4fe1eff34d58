/*
 * Puts the root media player interface on the bus as a thin Qt adaptor: capabilities are fixed
 * answers given inline, while the name texts and Raise() are resolved in the source file.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>

class MprisRemote;

// org.mpris.MediaPlayer2: who the player is; Raise brings the window up.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    // The remote is both QObject parent, which deletes the adaptor, and the target of its calls.
    explicit MprisRootAdaptor(MprisRemote *remote);

    // Quitting stays with the window, which saves progress before it closes.
    bool canQuit() const { return false; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    // Empty to match canQuit(): a Quit call changes nothing.
    void Quit() {}

private:
    MprisRemote *m_remote;
};
