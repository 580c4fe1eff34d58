<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ConnectionErrorScreen</name>
    <message>
        <source>Couldn't connect</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message>
        <source>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</source>
        <translation>Es könnte ein Problem mit Ihrer Internetverbindung geben, oder der Dienst ist vorübergehend nicht verfügbar. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>The system keychain is locked or missing, so this device cannot stay signed in. Unlock the keychain or install a Secret Service such as GNOME Keyring, then try again.</source>
        <translation>Der Schlüsselbund des Systems ist gesperrt oder fehlt, daher kann dieses Gerät nicht angemeldet bleiben. Entsperren Sie den Schlüsselbund oder installieren Sie einen Secret Service wie GNOME Keyring und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>DashboardScreen</name>
    <message>
        <source>Tavrin Player</source>
        <translation>Tavrin Player</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
    <message>
        <source>Channels</source>
        <comment>tile count</comment>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Movies</source>
        <comment>tile count</comment>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <comment>tile count</comment>
        <translation>Serien</translation>
    </message>
    <message>
        <source>No playlists found. Add one from Manage Playlists.</source>
        <translation>Keine Wiedergabelisten gefunden. Fügen Sie eine unter „Wiedergabelisten verwalten“ hinzu.</translation>
    </message>
    <message>
        <source>Active Playlist</source>
        <translation>Aktive Wiedergabeliste</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Manage Playlists</source>
        <translation>Wiedergabelisten verwalten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Please add or select a playlist first</source>
        <translation>Bitte fügen Sie zuerst eine Wiedergabeliste hinzu oder wählen Sie eine aus</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Exit app?</source>
        <translation>App beenden?</translation>
    </message>
    <message>
        <source>Are you sure you want to close Tavrin Player?</source>
        <translation>Möchten Sie Tavrin Player wirklich schließen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>DashboardScreenState</name>
    <message>
        <source>Active Playlist</source>
        <translation>Aktive Wiedergabeliste</translation>
    </message>
</context>
<context>
    <name>PlaylistScreenState</name>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Recently Viewed</source>
        <translation>Zuletzt angesehen</translation>
    </message>
    <message>
        <source>Continue Watching</source>
        <translation>Weiterschauen</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Failed to load episodes from server</source>
        <translation>Fehler beim Laden der Episoden vom Server</translation>
    </message>
</context>
<context>
    <name>PlaylistScreen</name>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serien</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Default (Provider Order)</source>
        <translation>Standard (Anbieter-Reihenfolge)</translation>
    </message>
    <message>
        <source>Name (A → Z)</source>
        <translation>Name (A → Z)</translation>
    </message>
    <message>
        <source>Newest First</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message>
        <source>Oldest First</source>
        <translation>Älteste zuerst</translation>
    </message>
    <message>
        <source>%1 Episodes</source>
        <translation>%1 Episodes</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Channels Sort Order</source>
        <translation>Sortierreihenfolge der Kanäle</translation>
    </message>
    <message>
        <source>Search by name...</source>
        <translation>Nach Name suchen...</translation>
    </message>
    <message>
        <source>Loading episodes...</source>
        <translation>Episoden werden geladen...</translation>
    </message>
    <message>
        <source>No categories available</source>
        <translation>Keine Kategorien verfügbar</translation>
    </message>
    <message>
        <source>Browse Folder</source>
        <translation>Ordner durchsuchen</translation>
    </message>
    <message>
        <source>No recently viewed channels yet.</source>
        <translation>Noch keine kürzlich angesehenen Sender.</translation>
    </message>
    <message>
        <source>No matching results found</source>
        <translation>Keine passenden Ergebnisse gefunden</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Nothing to resume yet — items you&apos;re partway through will show up here.</source>
        <translation>Noch nichts zum Fortsetzen — begonnene Inhalte erscheinen hier.</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>Handlung</translation>
    </message>
    <message>
        <source>Cast</source>
        <translation>Besetzung</translation>
    </message>
    <message>
        <source>Season</source>
        <translation>Staffel</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>Season %1</translation>
    </message>
    <message>
        <source>No episodes in this season</source>
        <translation>Keine Episoden in dieser Staffel</translation>
    </message>
    <message>
        <source>EP</source>
        <translation>EP</translation>
    </message>
    <message>
        <source>Episode %1</source>
        <translation>Episode %1</translation>
    </message>
    <message>
        <source>Season %1 • Episode %2</source>
        <translation>Staffel %1 • Episode %2</translation>
    </message>
</context>
<context>
    <name>MovieDetailScreen</name>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Watch Trailer</source>
        <translation>Trailer ansehen</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>Handlung</translation>
    </message>
    <message>
        <source>Cast</source>
        <translation>Besetzung</translation>
    </message>
    <message>
        <source>No extra details available for this title.</source>
        <translation>Für diesen Titel sind keine weiteren Details verfügbar.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>FavoritesScreen</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>No items added to favorites yet.</source>
        <translation>Noch keine Favoriten hinzugefügt.</translation>
    </message>
    <message>
        <source>Add channels or movies from within the playlist.</source>
        <translation>Fügen Sie Kanäle oder Filme aus der Playlist hinzu.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live-TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Filme</translation>
    </message>
</context>
<context>
    <name>PlaybackError</name>
    <message>
        <source>Subscription issue</source>
        <translation>Abo-Problem</translation>
    </message>
    <message>
        <source>Your playlist credentials were rejected — it may have expired. Check your subscription or contact your provider.</source>
        <translation>Die Zugangsdaten Ihrer Playlist wurden abgelehnt – sie ist möglicherweise abgelaufen. Prüfen Sie Ihr Abo oder wenden Sie sich an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>Playlist expired</source>
        <translation>Playlist abgelaufen</translation>
    </message>
    <message>
        <source>This playlist's subscription has expired. Contact your provider to renew it.</source>
        <translation>Das Abo dieser Playlist ist abgelaufen. Wenden Sie sich zur Verlängerung an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>Channel unavailable</source>
        <translation>Kanal nicht verfügbar</translation>
    </message>
    <message>
        <source>This channel or stream isn't available right now. It may be temporarily offline.</source>
        <translation>Dieser Kanal oder Stream ist gerade nicht verfügbar. Er ist möglicherweise vorübergehend offline.</translation>
    </message>
    <message>
        <source>Playback engine issue</source>
        <translation>Problem mit der Wiedergabe-Engine</translation>
    </message>
    <message>
        <source>The video decoder had trouble with this stream. Trying an alternate playback mode automatically.</source>
        <translation>Der Videodecoder hatte Probleme mit diesem Stream. Ein anderer Wiedergabemodus wird automatisch versucht.</translation>
    </message>
    <message>
        <source>Server unreachable</source>
        <translation>Server nicht erreichbar</translation>
    </message>
    <message>
        <source>Couldn't reach the streaming server. Check your connection or try again in a moment.</source>
        <translation>Der Streaming-Server ist nicht erreichbar. Prüfen Sie Ihre Verbindung oder versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Connection problem</source>
        <translation>Verbindungsproblem</translation>
    </message>
    <message>
        <source>Check your internet connection and try again.</source>
        <translation>Prüfen Sie Ihre Internetverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Unable to play this stream</source>
        <translation>Stream kann nicht abgespielt werden</translation>
    </message>
    <message>
        <source>The stream might be offline or requires a better internet connection.</source>
        <translation>Der Stream ist möglicherweise offline oder erfordert eine bessere Internetverbindung.</translation>
    </message>
</context>
<context>
    <name>ErrorCard</name>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>NavigationRow</name>
    <message>
        <source>Previous Channel</source>
        <translation>Vorheriger Kanal</translation>
    </message>
    <message>
        <source>Previous Episode</source>
        <translation>Vorherige Episode</translation>
    </message>
    <message>
        <source>Back 10s</source>
        <translation>10s zurück</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Forward 10s</source>
        <translation>10s vorwärts</translation>
    </message>
    <message>
        <source>Next Channel</source>
        <translation>Nächster Kanal</translation>
    </message>
    <message>
        <source>Next Episode</source>
        <translation>Nächste Episode</translation>
    </message>
</context>
<context>
    <name>PlaybackSession</name>
    <message>
        <source>Loading stream...</source>
        <translation>Stream wird geladen...</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Verbindung wird wiederhergestellt…</translation>
    </message>
</context>
<context>
    <name>ProgressKeeper</name>
    <message>
        <source>Resumed from</source>
        <translation>Fortgesetzt ab</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <source>Exit full screen</source>
        <translation>Vollbild beenden</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
</context>
</TS>
