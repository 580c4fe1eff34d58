<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AboutSheet</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Developer</translation>
    </message>
</context>
<context>
    <name>AccountCard</name>
    <message>
        <source>Device ID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>AddPlaylistDialog</name>
    <message>
        <source>Add Playlist</source>
        <translation>Add Playlist</translation>
    </message>
    <message>
        <source>Playlist Name</source>
        <translation>Playlist Name</translation>
    </message>
    <message>
        <source>M3U Link (URL)</source>
        <translation>M3U Link (URL)</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>Server URL</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>AnnouncementBanner</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>BackgroundNotificationsSheet</name>
    <message>
        <source>Background Notifications</source>
        <translation>Background Notifications</translation>
    </message>
    <message>
        <source>Periodically check for new announcements and show a notification, even while the app is in the background.</source>
        <translation>Periodically check for new announcements and show a notification, even while the app is in the background.</translation>
    </message>
</context>
<context>
    <name>BrowserHeader</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Channels Sort Order</source>
        <translation>Channels Sort Order</translation>
    </message>
    <message>
        <source>Search by name...</source>
        <translation>Search by name...</translation>
    </message>
</context>
<context>
    <name>CategoryPage</name>
    <message>
        <source>Browse Folder</source>
        <translation>Browse Folder</translation>
    </message>
</context>
<context>
    <name>ChannelDrawer</name>
    <message>
        <source>Channels List</source>
        <translation>Channels List</translation>
    </message>
    <message>
        <source>Search channels...</source>
        <translation>Search channels...</translation>
    </message>
    <message>
        <source>No channels found</source>
        <translation>No channels found</translation>
    </message>
</context>
<context>
    <name>ChannelListView</name>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ConnectionErrorScreen</name>
    <message>
        <source>Couldn&apos;t connect</source>
        <translation>Couldn&apos;t connect</translation>
    </message>
    <message>
        <source>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</source>
        <translation>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>The system keychain is locked or missing, so this device cannot stay signed in. Unlock the keychain or install a Secret Service such as GNOME Keyring, then try again.</source>
        <translation>The system keychain is locked or missing, so this device cannot stay signed in. Unlock the keychain or install a Secret Service such as GNOME Keyring, then try again.</translation>
    </message>
    <message>
        <source>The system keychain answered with an error, so this device cannot stay signed in. Check that the keychain service works, then try again.</source>
        <translation>The system keychain answered with an error, so this device cannot stay signed in. Check that the keychain service works, then try again.</translation>
    </message>
</context>
<context>
    <name>ContentFilterSheet</name>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Live TV Only</source>
        <translation>Live TV Only</translation>
    </message>
    <message>
        <source>Movies Only</source>
        <translation>Movies Only</translation>
    </message>
    <message>
        <source>Series Only</source>
        <translation>Series Only</translation>
    </message>
</context>
<context>
    <name>ContinueWatchingSheet</name>
    <message>
        <source>Show Continue Watching</source>
        <translation>Show Continue Watching</translation>
    </message>
    <message>
        <source>Show Continue Watching pinned at the top of Movies/Series.</source>
        <translation>Show Continue Watching pinned at the top of Movies/Series.</translation>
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
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>Manage Playlists</source>
        <translation>Manage Playlists</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Please add or select a playlist first</source>
        <translation>Please add or select a playlist first</translation>
    </message>
</context>
<context>
    <name>DashboardScreenState</name>
    <message>
        <source>Active Playlist</source>
        <translation>Active Playlist</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Channels</source>
        <comment>tile count</comment>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Movies</source>
        <comment>tile count</comment>
        <translation>Movies</translation>
    </message>
    <message>
        <source>Series</source>
        <comment>tile count</comment>
        <translation>Series</translation>
    </message>
    <message>
        <source>No playlists found. Add one from Manage Playlists.</source>
        <translation>No playlists found. Add one from Manage Playlists.</translation>
    </message>
</context>
<context>
    <name>DecodingModeSheet</name>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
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
        <translation>Playback Diagnostics</translation>
    </message>
</context>
<context>
    <name>DiagnosticsState</name>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Video Codec</source>
        <translation>Video Codec</translation>
    </message>
    <message>
        <source>Audio Codec</source>
        <translation>Audio Codec</translation>
    </message>
    <message>
        <source>Video Bitrate</source>
        <translation>Video Bitrate</translation>
    </message>
    <message>
        <source>Audio Bitrate</source>
        <translation>Audio Bitrate</translation>
    </message>
    <message>
        <source>Decoder</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>Dropped Frames</source>
        <translation>Dropped Frames</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <source>Player Engine</source>
        <translation>Player Engine</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Last Error Code</source>
        <translation>Last Error Code</translation>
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
        <translation>Retry</translation>
    </message>
</context>
<context>
    <name>ExitDialog</name>
    <message>
        <source>Exit app?</source>
        <translation>Exit app?</translation>
    </message>
    <message>
        <source>Are you sure you want to close Tavrin Player?</source>
        <translation>Are you sure you want to close Tavrin Player?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>FavoritesScreen</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>No items added to favorites yet.</source>
        <translation>No items added to favorites yet.</translation>
    </message>
    <message>
        <source>Add channels or movies from within the playlist.</source>
        <translation>Add channels or movies from within the playlist.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
</context>
<context>
    <name>LanguageSheet</name>
    <message>
        <source>System language</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>German</source>
        <translation>German</translation>
    </message>
</context>
<context>
    <name>LivePreviewPane</name>
    <message>
        <source>Select a channel to preview it here</source>
        <translation>Select a channel to preview it here</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Fullscreen</translation>
    </message>
</context>
<context>
    <name>MovieDetailScreen</name>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Watch Trailer</source>
        <translation>Watch Trailer</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Cast</source>
        <translation>Cast</translation>
    </message>
    <message>
        <source>No extra details available for this title.</source>
        <translation>No extra details available for this title.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>NavigationRow</name>
    <message>
        <source>Previous Channel</source>
        <translation>Previous Channel</translation>
    </message>
    <message>
        <source>Previous Episode</source>
        <translation>Previous Episode</translation>
    </message>
    <message>
        <source>Back 10s</source>
        <translation>Back 10s</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Forward 10s</source>
        <translation>Forward 10s</translation>
    </message>
    <message>
        <source>Next Channel</source>
        <translation>Next Channel</translation>
    </message>
    <message>
        <source>Next Episode</source>
        <translation>Next Episode</translation>
    </message>
</context>
<context>
    <name>NetworkDiagnosticsScreen</name>
    <message>
        <source>Network Diagnostics</source>
        <translation>Network Diagnostics</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>Testing…</translation>
    </message>
    <message>
        <source>DNS Resolution</source>
        <translation>DNS Resolution</translation>
    </message>
    <message>
        <source>Server Latency</source>
        <translation>Server Latency</translation>
    </message>
    <message>
        <source>Re-check</source>
        <translation>Re-check</translation>
    </message>
</context>
<context>
    <name>ParentalSheet</name>
    <message>
        <source>Enable Parental Lock</source>
        <translation>Enable Parental Lock</translation>
    </message>
    <message>
        <source>Protect sensitive content with a PIN code</source>
        <translation>Protect sensitive content with a PIN code</translation>
    </message>
    <message>
        <source>Change PIN Code</source>
        <translation>Change PIN Code</translation>
    </message>
</context>
<context>
    <name>PinDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>PlaybackError</name>
    <message>
        <source>Subscription issue</source>
        <translation>Subscription issue</translation>
    </message>
    <message>
        <source>Your playlist credentials were rejected — it may have expired. Check your subscription or contact your provider.</source>
        <translation>Your playlist credentials were rejected — it may have expired. Check your subscription or contact your provider.</translation>
    </message>
    <message>
        <source>Playlist expired</source>
        <translation>Playlist expired</translation>
    </message>
    <message>
        <source>This playlist&apos;s subscription has expired. Contact your provider to renew it.</source>
        <translation>This playlist&apos;s subscription has expired. Contact your provider to renew it.</translation>
    </message>
    <message>
        <source>Channel unavailable</source>
        <translation>Channel unavailable</translation>
    </message>
    <message>
        <source>This channel or stream isn&apos;t available right now. It may be temporarily offline.</source>
        <translation>This channel or stream isn&apos;t available right now. It may be temporarily offline.</translation>
    </message>
    <message>
        <source>Playback engine issue</source>
        <translation>Playback engine issue</translation>
    </message>
    <message>
        <source>The video decoder had trouble with this stream. Trying an alternate playback mode automatically.</source>
        <translation>The video decoder had trouble with this stream. Trying an alternate playback mode automatically.</translation>
    </message>
    <message>
        <source>Server unreachable</source>
        <translation>Server unreachable</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the streaming server. Check your connection or try again in a moment.</source>
        <translation>Couldn&apos;t reach the streaming server. Check your connection or try again in a moment.</translation>
    </message>
    <message>
        <source>Connection problem</source>
        <translation>Connection problem</translation>
    </message>
    <message>
        <source>Check your internet connection and try again.</source>
        <translation>Check your internet connection and try again.</translation>
    </message>
    <message>
        <source>Unable to play this stream</source>
        <translation>Unable to play this stream</translation>
    </message>
    <message>
        <source>The stream might be offline or requires a better internet connection.</source>
        <translation>The stream might be offline or requires a better internet connection.</translation>
    </message>
</context>
<context>
    <name>PlaybackSession</name>
    <message>
        <source>Loading stream...</source>
        <translation>Loading stream...</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Reconnecting…</translation>
    </message>
</context>
<context>
    <name>PlayerTopBar</name>
    <message>
        <source>Program Guide</source>
        <translation>Program Guide</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Audio Track</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>Playback Diagnostics</source>
        <translation>Playback Diagnostics</translation>
    </message>
    <message>
        <source>Channels List</source>
        <translation>Channels List</translation>
    </message>
</context>
<context>
    <name>PlaylistPicker</name>
    <message>
        <source>Active Playlist</source>
        <translation>Active Playlist</translation>
    </message>
</context>
<context>
    <name>PlaylistScreen</name>
    <message>
        <source>Loading episodes...</source>
        <translation>Loading episodes...</translation>
    </message>
</context>
<context>
    <name>PlaylistScreenState</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Recently Viewed</source>
        <translation>Recently Viewed</translation>
    </message>
    <message>
        <source>Continue Watching</source>
        <translation>Continue Watching</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>Default (Provider Order)</source>
        <translation>Default (Provider Order)</translation>
    </message>
    <message>
        <source>Name (A → Z)</source>
        <translation>Name (A → Z)</translation>
    </message>
    <message>
        <source>Newest First</source>
        <translation>Newest First</translation>
    </message>
    <message>
        <source>Oldest First</source>
        <translation>Oldest First</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>Live TV</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>Movies</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>%1 Episodes</source>
        <translation>%1 Episodes</translation>
    </message>
    <message>
        <source>No categories available</source>
        <translation>No categories available</translation>
    </message>
    <message>
        <source>No episodes in this season</source>
        <translation>No episodes in this season</translation>
    </message>
    <message>
        <source>No recently viewed channels yet.</source>
        <translation>No recently viewed channels yet.</translation>
    </message>
    <message>
        <source>Nothing to resume yet — items you&apos;re partway through will show up here.</source>
        <translation>Nothing to resume yet — items you&apos;re partway through will show up here.</translation>
    </message>
    <message>
        <source>No matching results found</source>
        <translation>No matching results found</translation>
    </message>
</context>
<context>
    <name>PlaylistTile</name>
    <message>
        <source>Delete Playlist</source>
        <translation>Delete Playlist</translation>
    </message>
</context>
<context>
    <name>PlaylistsManagementScreen</name>
    <message>
        <source>Manage Playlists</source>
        <translation>Manage Playlists</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>Add Playlist</translation>
    </message>
    <message>
        <source>No playlists found. Add one from Manage Playlists.</source>
        <translation>No playlists found. Add one from Manage Playlists.</translation>
    </message>
    <message>
        <source>Delete Playlist</source>
        <translation>Delete Playlist</translation>
    </message>
</context>
<context>
    <name>PlaylistsManagementScreenState</name>
    <message>
        <source>Playlist added successfully</source>
        <translation>Playlist added successfully</translation>
    </message>
    <message>
        <source>Playlist deleted successfully</source>
        <translation>Playlist deleted successfully</translation>
    </message>
</context>
<context>
    <name>ProgrammeGuidePanel</name>
    <message>
        <source>Program Guide</source>
        <translation>Program Guide</translation>
    </message>
    <message>
        <source>Estimated schedule — not provided by the stream source.</source>
        <translation>Estimated schedule — not provided by the stream source.</translation>
    </message>
    <message>
        <source>Now Playing</source>
        <translation>Now Playing</translation>
    </message>
    <message>
        <source>Up Next</source>
        <translation>Up Next</translation>
    </message>
    <message>
        <source>No program info available</source>
        <translation>No program info available</translation>
    </message>
</context>
<context>
    <name>ProgressKeeper</name>
    <message>
        <source>Resumed from</source>
        <translation>Resumed from</translation>
    </message>
</context>
<context>
    <name>ScreenTitleBar</name>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>SeasonBar</name>
    <message>
        <source>Season</source>
        <translation>Season</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>Season %1</translation>
    </message>
</context>
<context>
    <name>SeriesEpisodes</name>
    <message>
        <source>Failed to load episodes from server</source>
        <translation>Failed to load episodes from server</translation>
    </message>
    <message>
        <source>Episode %1</source>
        <translation>Episode %1</translation>
    </message>
    <message>
        <source>Season %1 • Episode %2</source>
        <translation>Season %1 • Episode %2</translation>
    </message>
</context>
<context>
    <name>SeriesInfoCard</name>
    <message>
        <source>Plot</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Cast</source>
        <translation>Cast</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Exit app?</source>
        <translation>Exit app?</translation>
    </message>
    <message>
        <source>Are you sure you want to close Tavrin Player?</source>
        <translation>Are you sure you want to close Tavrin Player?</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>SettingsScreenState</name>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Content Filtering</source>
        <translation>Content Filtering</translation>
    </message>
    <message>
        <source>Channels Sort Order</source>
        <translation>Channels Sort Order</translation>
    </message>
    <message>
        <source>Show Continue Watching</source>
        <translation>Show Continue Watching</translation>
    </message>
    <message>
        <source>Background Notifications</source>
        <translation>Background Notifications</translation>
    </message>
    <message>
        <source>Decoder Mode</source>
        <translation>Decoder Mode</translation>
    </message>
    <message>
        <source>Stream Mode</source>
        <translation>Stream Mode</translation>
    </message>
    <message>
        <source>Network Diagnostics</source>
        <translation>Network Diagnostics</translation>
    </message>
    <message>
        <source>Subtitles Settings</source>
        <translation>Subtitles Settings</translation>
    </message>
    <message>
        <source>Parental Control</source>
        <translation>Parental Control</translation>
    </message>
    <message>
        <source>Watch History</source>
        <translation>Watch History</translation>
    </message>
    <message>
        <source>About App</source>
        <translation>About App</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Enter new PIN code (4 digits)</source>
        <translation>Enter new PIN code (4 digits)</translation>
    </message>
    <message>
        <source>Enter current PIN code</source>
        <translation>Enter current PIN code</translation>
    </message>
    <message>
        <source>PIN code changed successfully</source>
        <translation>PIN code changed successfully</translation>
    </message>
    <message>
        <source>Incorrect PIN code</source>
        <translation>Incorrect PIN code</translation>
    </message>
    <message>
        <source>Movies history cleared</source>
        <translation>Movies history cleared</translation>
    </message>
    <message>
        <source>Series history cleared</source>
        <translation>Series history cleared</translation>
    </message>
    <message>
        <source>All watch history cleared</source>
        <translation>All watch history cleared</translation>
    </message>
</context>
<context>
    <name>SortOrderSheet</name>
    <message>
        <source>Default (Provider Order)</source>
        <translation>Default (Provider Order)</translation>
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
        <translation>Newest First</translation>
    </message>
    <message>
        <source>Oldest First</source>
        <translation>Oldest First</translation>
    </message>
</context>
<context>
    <name>SortSheet</name>
    <message>
        <source>Channels Sort Order</source>
        <translation>Channels Sort Order</translation>
    </message>
</context>
<context>
    <name>StoreWriteCheck</name>
    <message>
        <source>Your change could not be saved: the storage is full or read-only.</source>
        <translation>Your change could not be saved: the storage is full or read-only.</translation>
    </message>
</context>
<context>
    <name>StreamModeSheet</name>
    <message>
        <source>Automatic (Balanced)</source>
        <translation>Automatic (Balanced)</translation>
    </message>
    <message>
        <source>Low Latency</source>
        <translation>Low Latency</translation>
    </message>
    <message>
        <source>Maximum Stability</source>
        <translation>Maximum Stability</translation>
    </message>
</context>
<context>
    <name>SubtitleSheet</name>
    <message>
        <source>Auto-enable subtitles</source>
        <translation>Auto-enable subtitles</translation>
    </message>
    <message>
        <source>Display subtitles automatically when playing videos</source>
        <translation>Display subtitles automatically when playing videos</translation>
    </message>
    <message>
        <source>Subtitle Font Size:</source>
        <translation>Subtitle Font Size:</translation>
    </message>
    <message>
        <source>Small (14)</source>
        <translation>Small (14)</translation>
    </message>
    <message>
        <source>Medium (18)</source>
        <translation>Medium (18)</translation>
    </message>
    <message>
        <source>Large (24)</source>
        <translation>Large (24)</translation>
    </message>
    <message>
        <source>Subtitle Font Color:</source>
        <translation>Subtitle Font Color:</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Subtitle Background:</source>
        <translation>Subtitle Background:</translation>
    </message>
    <message>
        <source>None (Transparent)</source>
        <translation>None (Transparent)</translation>
    </message>
    <message>
        <source>Light Background</source>
        <translation>Light Background</translation>
    </message>
    <message>
        <source>Dark Background</source>
        <translation>Dark Background</translation>
    </message>
</context>
<context>
    <name>TabIndex</name>
    <message>
        <source>General</source>
        <comment>folder of entries without a category</comment>
        <translation>General</translation>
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
        <translation>Turn off subtitles</translation>
    </message>
    <message>
        <source>Subtitle %1</source>
        <translation>Subtitle %1</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>Audio Track</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Subtitles</translation>
    </message>
    <message>
        <source>No multiple audio tracks found in this stream</source>
        <translation>No multiple audio tracks found in this stream</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <source>Exit full screen</source>
        <translation>Exit full screen</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Full screen</translation>
    </message>
</context>
<context>
    <name>WatchHistorySheet</name>
    <message>
        <source>Delete watch history saved on this device.</source>
        <translation>Delete watch history saved on this device.</translation>
    </message>
    <message>
        <source>Clear Movies History</source>
        <translation>Clear Movies History</translation>
    </message>
    <message>
        <source>Clear Series History</source>
        <translation>Clear Series History</translation>
    </message>
    <message>
        <source>Clear All History</source>
        <translation>Clear All History</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>Confirm Deletion</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Are you sure you want to clear Movies watch history?</source>
        <translation>Are you sure you want to clear Movies watch history?</translation>
    </message>
    <message>
        <source>Are you sure you want to clear Series watch history?</source>
        <translation>Are you sure you want to clear Series watch history?</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all watch history?</source>
        <translation>Are you sure you want to clear all watch history?</translation>
    </message>
</context>
</TS>
