<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AboutSheet</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Entwickler</translation>
    </message>
</context>
<context>
    <name>AccountCard</name>
    <message>
        <source>Device ID</source>
        <translation>Geräte-ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
</context>
<context>
    <name>AddPlaylistDialog</name>
    <message>
        <source>Add Playlist</source>
        <translation>Playlist hinzufügen</translation>
    </message>
    <message>
        <source>Playlist Name</source>
        <translation>Name der Playlist</translation>
    </message>
    <message>
        <source>M3U Link (URL)</source>
        <translation>M3U-Link (URL)</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>Server-URL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>AnnouncementBanner</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>BackgroundNotificationsSheet</name>
    <message>
        <source>Background Notifications</source>
        <translation>Hintergrundbenachrichtigungen</translation>
    </message>
    <message>
        <source>Periodically check for new announcements and show a notification, even while the app is in the background.</source>
        <translation>Regelmäßig nach neuen Ankündigungen suchen und eine Benachrichtigung anzeigen, auch wenn die App im Hintergrund läuft.</translation>
    </message>
</context>
<context>
    <name>BrowserHeader</name>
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
</context>
<context>
    <name>CategoryPage</name>
    <message>
        <source>Browse Folder</source>
        <translation>Ordner durchsuchen</translation>
    </message>
</context>
<context>
    <name>ChannelDrawer</name>
    <message>
        <source>Channels List</source>
        <translation>Kanalliste</translation>
    </message>
    <message>
        <source>Search channels...</source>
        <translation>Kanäle suchen...</translation>
    </message>
    <message>
        <source>No channels found</source>
        <translation>Keine Kanäle gefunden</translation>
    </message>
</context>
<context>
    <name>ChannelListView</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ConnectionErrorScreen</name>
    <message>
        <source>Couldn&apos;t connect</source>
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
    <message>
        <source>The system keychain answered with an error, so this device cannot stay signed in. Check that the keychain service works, then try again.</source>
        <translation>Der Schlüsselbund des Systems hat mit einem Fehler geantwortet, daher kann dieses Gerät nicht angemeldet bleiben. Prüfen Sie, ob der Schlüsselbund-Dienst funktioniert, und versuchen Sie es dann erneut.</translation>
    </message>
</context>
<context>
    <name>ContentFilterSheet</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Live TV Only</source>
        <translation>Nur Live-TV</translation>
    </message>
    <message>
        <source>Movies Only</source>
        <translation>Nur Filme</translation>
    </message>
    <message>
        <source>Series Only</source>
        <translation>Nur Serien</translation>
    </message>
</context>
<context>
    <name>ContinueWatchingSheet</name>
    <message>
        <source>Show Continue Watching</source>
        <translation>Weiterschauen anzeigen</translation>
    </message>
    <message>
        <source>Show Continue Watching pinned at the top of Movies/Series.</source>
        <translation>Weiterschauen oben bei Filmen/Serien anheften.</translation>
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
</context>
<context>
    <name>DashboardScreenState</name>
    <message>
        <source>Active Playlist</source>
        <translation>Aktive Wiedergabeliste</translation>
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
</context>
<context>
    <name>DecodingModeSheet</name>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
</context>
<context>
    <name>DiagnosticsPanel</name>
    <message>
        <source>Playback Diagnostics</source>
        <translation>Wiedergabe-Diagnose</translation>
    </message>
</context>
<context>
    <name>DiagnosticsState</name>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Video Codec</source>
        <translation>Video-Codec</translation>
    </message>
    <message>
        <source>Audio Codec</source>
        <translation>Audio-Codec</translation>
    </message>
    <message>
        <source>Video Bitrate</source>
        <translation>Video-Bitrate</translation>
    </message>
    <message>
        <source>Audio Bitrate</source>
        <translation>Audio-Bitrate</translation>
    </message>
    <message>
        <source>Decoder</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>Dropped Frames</source>
        <translation>Verworfene Bilder</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>Puffer</translation>
    </message>
    <message>
        <source>Player Engine</source>
        <translation>Player-Engine</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Last Error Code</source>
        <translation>Letzter Fehlercode</translation>
    </message>
</context>
<context>
    <name>EpisodesPage</name>
    <message>
        <source>EP</source>
        <translation>EP</translation>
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
    <name>ExitDialog</name>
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
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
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
    <name>LanguageSheet</name>
    <message>
        <source>System language</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
</context>
<context>
    <name>LivePreviewPane</name>
    <message>
        <source>Select a channel to preview it here</source>
        <translation>Wählen Sie einen Sender zur Vorschau aus</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Vollbild</translation>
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
    <name>NetworkDiagnosticsScreen</name>
    <message>
        <source>Network Diagnostics</source>
        <translation>Netzwerk-Diagnose</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Teste…</translation>
    </message>
    <message>
        <source>DNS Resolution</source>
        <translation>DNS-Auflösung</translation>
    </message>
    <message>
        <source>Server Latency</source>
        <translation>Server-Latenz</translation>
    </message>
    <message>
        <source>Re-check</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>ParentalSheet</name>
    <message>
        <source>Enable Parental Lock</source>
        <translation>Kindersicherung aktivieren</translation>
    </message>
    <message>
        <source>Protect sensitive content with a PIN code</source>
        <translation>Sensible Inhalte mit PIN-Code schützen</translation>
    </message>
    <message>
        <source>Change PIN Code</source>
        <translation>PIN-Code ändern</translation>
    </message>
</context>
<context>
    <name>PinDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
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
        <source>This playlist&apos;s subscription has expired. Contact your provider to renew it.</source>
        <translation>Das Abo dieser Playlist ist abgelaufen. Wenden Sie sich zur Verlängerung an Ihren Anbieter.</translation>
    </message>
    <message>
        <source>Channel unavailable</source>
        <translation>Kanal nicht verfügbar</translation>
    </message>
    <message>
        <source>This channel or stream isn&apos;t available right now. It may be temporarily offline.</source>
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
        <source>Couldn&apos;t reach the streaming server. Check your connection or try again in a moment.</source>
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
    <name>PlayerTopBar</name>
    <message>
        <source>Program Guide</source>
        <translation>Programmführer</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Tonspur</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Playback Diagnostics</source>
        <translation>Wiedergabe-Diagnose</translation>
    </message>
    <message>
        <source>Channels List</source>
        <translation>Kanalliste</translation>
    </message>
</context>
<context>
    <name>PlaylistPicker</name>
    <message>
        <source>Active Playlist</source>
        <translation>Aktive Wiedergabeliste</translation>
    </message>
</context>
<context>
    <name>PlaylistScreen</name>
    <message>
        <source>Loading episodes...</source>
        <translation>Episoden werden geladen...</translation>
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
        <source>%1 Episodes</source>
        <translation>%1 Episoden</translation>
    </message>
    <message>
        <source>No categories available</source>
        <translation>Keine Kategorien verfügbar</translation>
    </message>
    <message>
        <source>No episodes in this season</source>
        <translation>Keine Episoden in dieser Staffel</translation>
    </message>
    <message>
        <source>No recently viewed channels yet.</source>
        <translation>Noch keine kürzlich angesehenen Sender.</translation>
    </message>
    <message>
        <source>Nothing to resume yet — items you&apos;re partway through will show up here.</source>
        <translation>Noch nichts zum Fortsetzen — begonnene Inhalte erscheinen hier.</translation>
    </message>
    <message>
        <source>No matching results found</source>
        <translation>Keine passenden Ergebnisse gefunden</translation>
    </message>
</context>
<context>
    <name>PlaylistTile</name>
    <message>
        <source>Delete Playlist</source>
        <translation>Playlist löschen</translation>
    </message>
</context>
<context>
    <name>PlaylistsManagementScreen</name>
    <message>
        <source>Manage Playlists</source>
        <translation>Playlists verwalten</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Playlist hinzufügen</translation>
    </message>
    <message>
        <source>No playlists found. Add one from Manage Playlists.</source>
        <translation>Keine Wiedergabelisten gefunden. Fügen Sie eine unter Playlists verwalten hinzu.</translation>
    </message>
    <message>
        <source>Delete Playlist</source>
        <translation>Playlist löschen</translation>
    </message>
</context>
<context>
    <name>PlaylistsManagementScreenState</name>
    <message>
        <source>Playlist added successfully</source>
        <translation>Playlist erfolgreich hinzugefügt</translation>
    </message>
    <message>
        <source>Playlist deleted successfully</source>
        <translation>Playlist erfolgreich gelöscht</translation>
    </message>
</context>
<context>
    <name>ProgrammeGuidePanel</name>
    <message>
        <source>Program Guide</source>
        <translation>Programmführer</translation>
    </message>
    <message>
        <source>Estimated schedule — not provided by the stream source.</source>
        <translation>Geschätzter Zeitplan — nicht vom Streaming-Anbieter bereitgestellt.</translation>
    </message>
    <message>
        <source>Now Playing</source>
        <translation>Jetzt läuft</translation>
    </message>
    <message>
        <source>Up Next</source>
        <translation>Als nächstes</translation>
    </message>
    <message>
        <source>No program info available</source>
        <translation>Keine Programminformationen verfügbar</translation>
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
    <name>ScreenTitleBar</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>SeasonBar</name>
    <message>
        <source>Season</source>
        <translation>Staffel</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>Staffel %1</translation>
    </message>
</context>
<context>
    <name>SeriesEpisodes</name>
    <message>
        <source>Failed to load episodes from server</source>
        <translation>Fehler beim Laden der Episoden vom Server</translation>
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
    <name>SeriesInfoCard</name>
    <message>
        <source>Plot</source>
        <translation>Handlung</translation>
    </message>
    <message>
        <source>Cast</source>
        <translation>Besetzung</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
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
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>SettingsScreenState</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Content Filtering</source>
        <translation>Inhaltsfilterung</translation>
    </message>
    <message>
        <source>Channels Sort Order</source>
        <translation>Sortierreihenfolge der Kanäle</translation>
    </message>
    <message>
        <source>Show Continue Watching</source>
        <translation>Weiterschauen anzeigen</translation>
    </message>
    <message>
        <source>Background Notifications</source>
        <translation>Hintergrundbenachrichtigungen</translation>
    </message>
    <message>
        <source>Decoder Mode</source>
        <translation>Decoder-Modus</translation>
    </message>
    <message>
        <source>Stream Mode</source>
        <translation>Stream-Modus</translation>
    </message>
    <message>
        <source>Network Diagnostics</source>
        <translation>Netzwerk-Diagnose</translation>
    </message>
    <message>
        <source>Subtitles Settings</source>
        <translation>Untertitel-Einstellungen</translation>
    </message>
    <message>
        <source>Parental Control</source>
        <translation>Kindersicherung</translation>
    </message>
    <message>
        <source>Watch History</source>
        <translation>Wiedergabeverlauf</translation>
    </message>
    <message>
        <source>About App</source>
        <translation>Über diese App</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Enter new PIN code (4 digits)</source>
        <translation>Geben Sie einen neuen PIN-Code ein (4 Ziffern)</translation>
    </message>
    <message>
        <source>Enter current PIN code</source>
        <translation>Geben Sie den aktuellen PIN-Code ein</translation>
    </message>
    <message>
        <source>PIN code changed successfully</source>
        <translation>PIN-Code erfolgreich geändert</translation>
    </message>
    <message>
        <source>Incorrect PIN code</source>
        <translation>Falscher PIN-Code</translation>
    </message>
    <message>
        <source>Movies history cleared</source>
        <translation>Filmverlauf gelöscht</translation>
    </message>
    <message>
        <source>Series history cleared</source>
        <translation>Serienverlauf gelöscht</translation>
    </message>
    <message>
        <source>All watch history cleared</source>
        <translation>Gesamter Wiedergabeverlauf gelöscht</translation>
    </message>
</context>
<context>
    <name>SortOrderSheet</name>
    <message>
        <source>Default (Provider Order)</source>
        <translation>Standard (Anbieterreihenfolge)</translation>
    </message>
    <message>
        <source>Name (A → Z)</source>
        <translation>Name (A → Z)</translation>
    </message>
    <message>
        <source>Name (Z → A)</source>
        <translation>Name (Z → A)</translation>
    </message>
    <message>
        <source>Newest First</source>
        <translation>Neueste zuerst</translation>
    </message>
    <message>
        <source>Oldest First</source>
        <translation>Älteste zuerst</translation>
    </message>
</context>
<context>
    <name>SortSheet</name>
    <message>
        <source>Channels Sort Order</source>
        <translation>Sortierreihenfolge der Kanäle</translation>
    </message>
</context>
<context>
    <name>StoreWriteCheck</name>
    <message>
        <source>Your change could not be saved: the storage is full or read-only.</source>
        <translation>Ihre Änderung konnte nicht gespeichert werden: Der Speicher ist voll oder schreibgeschützt.</translation>
    </message>
</context>
<context>
    <name>StreamModeSheet</name>
    <message>
        <source>Automatic (Balanced)</source>
        <translation>Automatisch (ausgewogen)</translation>
    </message>
    <message>
        <source>Low Latency</source>
        <translation>Geringe Latenz</translation>
    </message>
    <message>
        <source>Maximum Stability</source>
        <translation>Maximale Stabilität</translation>
    </message>
</context>
<context>
    <name>SubtitleSheet</name>
    <message>
        <source>Auto-enable subtitles</source>
        <translation>Untertitel automatisch aktivieren</translation>
    </message>
    <message>
        <source>Display subtitles automatically when playing videos</source>
        <translation>Untertitel beim Abspielen von Videos automatisch anzeigen</translation>
    </message>
    <message>
        <source>Subtitle Font Size:</source>
        <translation>Schriftgröße der Untertitel:</translation>
    </message>
    <message>
        <source>Small (14)</source>
        <translation>Klein (14)</translation>
    </message>
    <message>
        <source>Medium (18)</source>
        <translation>Mittel (18)</translation>
    </message>
    <message>
        <source>Large (24)</source>
        <translation>Groß (24)</translation>
    </message>
    <message>
        <source>Subtitle Font Color:</source>
        <translation>Schriftfarbe der Untertitel:</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Subtitle Background:</source>
        <translation>Hintergrund der Untertitel:</translation>
    </message>
    <message>
        <source>None (Transparent)</source>
        <translation>Keiner (transparent)</translation>
    </message>
    <message>
        <source>Light Background</source>
        <translation>Heller Hintergrund</translation>
    </message>
    <message>
        <source>Dark Background</source>
        <translation>Dunkler Hintergrund</translation>
    </message>
</context>
<context>
    <name>TabIndex</name>
    <message>
        <source>General</source>
        <comment>folder of entries without a category</comment>
        <translation>Allgemein</translation>
    </message>
</context>
<context>
    <name>TrackState</name>
    <message>
        <source>Track %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <source>Turn off subtitles</source>
        <translation>Untertitel ausschalten</translation>
    </message>
    <message>
        <source>Subtitle %1</source>
        <translation>Subtitle %1</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Tonspur</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>No multiple audio tracks found in this stream</source>
        <translation>Keine mehreren Tonspuren in diesem Stream gefunden</translation>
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
<context>
    <name>WatchHistorySheet</name>
    <message>
        <source>Delete watch history saved on this device.</source>
        <translation>Auf diesem Gerät gespeicherten Wiedergabeverlauf löschen.</translation>
    </message>
    <message>
        <source>Clear Movies History</source>
        <translation>Filmverlauf löschen</translation>
    </message>
    <message>
        <source>Clear Series History</source>
        <translation>Serienverlauf löschen</translation>
    </message>
    <message>
        <source>Clear All History</source>
        <translation>Gesamten Verlauf löschen</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to clear Movies watch history?</source>
        <translation>Möchten Sie den Filmverlauf wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to clear Series watch history?</source>
        <translation>Möchten Sie den Serienverlauf wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all watch history?</source>
        <translation>Möchten Sie den gesamten Wiedergabeverlauf wirklich löschen?</translation>
    </message>
</context>
</TS>
