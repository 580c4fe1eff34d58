<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>AboutSheet</name>
    <message>
        <source>Version</source>
        <translation>الإصدار</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>المطور</translation>
    </message>
</context>
<context>
    <name>AccountCard</name>
    <message>
        <source>Device ID</source>
        <translation>معرّف الجهاز</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
</context>
<context>
    <name>AddPlaylistDialog</name>
    <message>
        <source>Add Playlist</source>
        <translation>إضافة قائمة تشغيل</translation>
    </message>
    <message>
        <source>Playlist Name</source>
        <translation>اسم قائمة التشغيل</translation>
    </message>
    <message>
        <source>M3U Link (URL)</source>
        <translation>رابط قائمة التشغيل M3U Link</translation>
    </message>
    <message>
        <source>Server URL</source>
        <translation>رابط السيرفر</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>اسم المستخدم</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>كلمة المرور</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
</context>
<context>
    <name>AnnouncementBanner</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>BackgroundNotificationsSheet</name>
    <message>
        <source>Background Notifications</source>
        <translation>إشعارات الخلفية</translation>
    </message>
    <message>
        <source>Periodically check for new announcements and show a notification, even while the app is in the background.</source>
        <translation>التحقق دورياً من الإعلانات الجديدة وعرض إشعار، حتى أثناء عمل التطبيق في الخلفية.</translation>
    </message>
</context>
<context>
    <name>BrowserHeader</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Channels Sort Order</source>
        <translation>ترتيب عرض القنوات</translation>
    </message>
    <message>
        <source>Search by name...</source>
        <translation>ابحث بالاسم...</translation>
    </message>
</context>
<context>
    <name>CategoryPage</name>
    <message>
        <source>Browse Folder</source>
        <translation>تصفح المجلد</translation>
    </message>
</context>
<context>
    <name>ChannelDrawer</name>
    <message>
        <source>Channels List</source>
        <translation>قائمة القنوات</translation>
    </message>
    <message>
        <source>Search channels...</source>
        <translation>ابحث في القنوات...</translation>
    </message>
    <message>
        <source>No channels found</source>
        <translation>لا توجد قنوات</translation>
    </message>
</context>
<context>
    <name>ChannelListView</name>
    <message>
        <source>General</source>
        <translation>عام</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>ConnectionErrorScreen</name>
    <message>
        <source>Couldn&apos;t connect</source>
        <translation>تعذر الاتصال</translation>
    </message>
    <message>
        <source>There might be a problem with your internet connection, or the service is temporarily unavailable. Please try again.</source>
        <translation>قد تكون هناك مشكلة باتصالك بالإنترنت، أو أن الخدمة غير متاحة حالياً بشكل مؤقت. يرجى المحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>The system keychain is locked or missing, so this device cannot stay signed in. Unlock the keychain or install a Secret Service such as GNOME Keyring, then try again.</source>
        <translation>سلسلة المفاتيح في النظام مقفلة أو غير موجودة، لذلك لا يمكن لهذا الجهاز أن يبقى مسجلاً للدخول. افتح سلسلة المفاتيح أو ثبّت خدمة أسرار مثل GNOME Keyring، ثم حاول مرة أخرى.</translation>
    </message>
    <message>
        <source>The system keychain answered with an error, so this device cannot stay signed in. Check that the keychain service works, then try again.</source>
        <translation>استجابت سلسلة مفاتيح النظام بخطأ، لذلك لا يمكن لهذا الجهاز البقاء مسجّل الدخول. تحقّق من أن خدمة سلسلة المفاتيح تعمل، ثم حاول مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>ContentFilterSheet</name>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Live TV Only</source>
        <translation>البث المباشر فقط</translation>
    </message>
    <message>
        <source>Movies Only</source>
        <translation>الأفلام فقط</translation>
    </message>
    <message>
        <source>Series Only</source>
        <translation>المسلسلات فقط</translation>
    </message>
</context>
<context>
    <name>ContinueWatchingSheet</name>
    <message>
        <source>Show Continue Watching</source>
        <translation>إظهار متابعة المشاهدة</translation>
    </message>
    <message>
        <source>Show Continue Watching pinned at the top of Movies/Series.</source>
        <translation>إظهار متابعة المشاهدة مثبتة أعلى الأفلام/المسلسلات.</translation>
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
        <translation>تحديث</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Manage Playlists</source>
        <translation>إدارة قوائم التشغيل</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Please add or select a playlist first</source>
        <translation>يرجى إضافة قائمة تشغيل أو اختيارها أولاً</translation>
    </message>
</context>
<context>
    <name>DashboardScreenState</name>
    <message>
        <source>Active Playlist</source>
        <translation>قائمة التشغيل النشطة</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>بث مباشر</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>الأفلام</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>المسلسلات</translation>
    </message>
    <message>
        <source>Channels</source>
        <comment>tile count</comment>
        <translation>قناة</translation>
    </message>
    <message>
        <source>Movies</source>
        <comment>tile count</comment>
        <translation>فيلم</translation>
    </message>
    <message>
        <source>Series</source>
        <comment>tile count</comment>
        <translation>مسلسل</translation>
    </message>
    <message>
        <source>No playlists found. Add one from Manage Playlists.</source>
        <translation>لم يتم العثور على قوائم تشغيل. أضف قائمة من إدارة قوائم التشغيل.</translation>
    </message>
</context>
<context>
    <name>DecodingModeSheet</name>
    <message>
        <source>Automatic</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>العتاد (Hardware)</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>البرمجيات (Software)</translation>
    </message>
</context>
<context>
    <name>DiagnosticsPanel</name>
    <message>
        <source>Playback Diagnostics</source>
        <translation>تشخيص التشغيل</translation>
    </message>
</context>
<context>
    <name>DiagnosticsState</name>
    <message>
        <source>Resolution</source>
        <translation>الدقة</translation>
    </message>
    <message>
        <source>Video Codec</source>
        <translation>ترميز الفيديو</translation>
    </message>
    <message>
        <source>Audio Codec</source>
        <translation>ترميز الصوت</translation>
    </message>
    <message>
        <source>Video Bitrate</source>
        <translation>معدل بت الفيديو</translation>
    </message>
    <message>
        <source>Audio Bitrate</source>
        <translation>معدل بت الصوت</translation>
    </message>
    <message>
        <source>Decoder</source>
        <translation>وحدة فك التشفير</translation>
    </message>
    <message>
        <source>Dropped Frames</source>
        <translation>إطارات ضائعة</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>الذاكرة المؤقتة</translation>
    </message>
    <message>
        <source>Player Engine</source>
        <translation>محرك التشغيل</translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation>البروتوكول</translation>
    </message>
    <message>
        <source>Last Error Code</source>
        <translation>آخر كود خطأ</translation>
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
        <translation>إعادة المحاولة</translation>
    </message>
</context>
<context>
    <name>ExitDialog</name>
    <message>
        <source>Exit app?</source>
        <translation>إغلاق التطبيق</translation>
    </message>
    <message>
        <source>Are you sure you want to close Tavrin Player?</source>
        <translation>هل أنت متأكد من رغبتك بإغلاق تطبيق Tavrin Player؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>FavoritesScreen</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>No items added to favorites yet.</source>
        <translation>لا توجد عناصر مضافة للمفضلة حالياً.</translation>
    </message>
    <message>
        <source>Add channels or movies from within the playlist.</source>
        <translation>أضف قنوات أو أفلام من داخل قائمة التشغيل.</translation>
    </message>
    <message>
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>بث مباشر</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>الأفلام</translation>
    </message>
</context>
<context>
    <name>LanguageSheet</name>
    <message>
        <source>System language</source>
        <translation>لغة الجهاز</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>العربية</translation>
    </message>
    <message>
        <source>English</source>
        <translation>الإنجليزية</translation>
    </message>
    <message>
        <source>German</source>
        <translation>الألمانية</translation>
    </message>
</context>
<context>
    <name>LivePreviewPane</name>
    <message>
        <source>Select a channel to preview it here</source>
        <translation>اختر قناة لمعاينتها هنا</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>ملء الشاشة</translation>
    </message>
</context>
<context>
    <name>MovieDetailScreen</name>
    <message>
        <source>Play</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Watch Trailer</source>
        <translation>مشاهدة التريلر</translation>
    </message>
    <message>
        <source>Plot</source>
        <translation>القصة</translation>
    </message>
    <message>
        <source>Cast</source>
        <translation>طاقم التمثيل</translation>
    </message>
    <message>
        <source>No extra details available for this title.</source>
        <translation>لا تتوفر تفاصيل إضافية لهذا العنوان.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>NavigationRow</name>
    <message>
        <source>Previous Channel</source>
        <translation>القناة السابقة</translation>
    </message>
    <message>
        <source>Previous Episode</source>
        <translation>الحلقة السابقة</translation>
    </message>
    <message>
        <source>Back 10s</source>
        <translation>تراجع 10 ثوانٍ</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>إيقاف مؤقت</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Forward 10s</source>
        <translation>تقديم 10 ثوانٍ</translation>
    </message>
    <message>
        <source>Next Channel</source>
        <translation>القناة التالية</translation>
    </message>
    <message>
        <source>Next Episode</source>
        <translation>الحلقة التالية</translation>
    </message>
</context>
<context>
    <name>NetworkDiagnosticsScreen</name>
    <message>
        <source>Network Diagnostics</source>
        <translation>تشخيص الشبكة</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>فشل</translation>
    </message>
    <message>
        <source>Testing…</source>
        <translation>جارٍ الفحص…</translation>
    </message>
    <message>
        <source>DNS Resolution</source>
        <translation>استعلام DNS</translation>
    </message>
    <message>
        <source>Server Latency</source>
        <translation>زمن استجابة السيرفر</translation>
    </message>
    <message>
        <source>Re-check</source>
        <translation>إعادة الفحص</translation>
    </message>
</context>
<context>
    <name>ParentalSheet</name>
    <message>
        <source>Enable Parental Lock</source>
        <translation>تفعيل قفل الوالدين</translation>
    </message>
    <message>
        <source>Protect sensitive content with a PIN code</source>
        <translation>حماية المحتوى الحساس برمز PIN</translation>
    </message>
    <message>
        <source>Change PIN Code</source>
        <translation>تغيير رمز PIN</translation>
    </message>
</context>
<context>
    <name>PinDialog</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>تأكيد</translation>
    </message>
</context>
<context>
    <name>PlaybackError</name>
    <message>
        <source>Subscription issue</source>
        <translation>مشكلة بالاشتراك</translation>
    </message>
    <message>
        <source>Your playlist credentials were rejected — it may have expired. Check your subscription or contact your provider.</source>
        <translation>تم رفض بيانات اعتماد القائمة — ربما انتهت صلاحيتها. تحقق من اشتراكك أو تواصل مع مزودك.</translation>
    </message>
    <message>
        <source>Playlist expired</source>
        <translation>انتهت صلاحية القائمة</translation>
    </message>
    <message>
        <source>This playlist&apos;s subscription has expired. Contact your provider to renew it.</source>
        <translation>انتهى اشتراك هذه القائمة. تواصل مع مزودك لتجديده.</translation>
    </message>
    <message>
        <source>Channel unavailable</source>
        <translation>القناة غير متاحة</translation>
    </message>
    <message>
        <source>This channel or stream isn&apos;t available right now. It may be temporarily offline.</source>
        <translation>هذه القناة أو هذا البث غير متاح حالياً. قد يكون متوقفاً مؤقتاً.</translation>
    </message>
    <message>
        <source>Playback engine issue</source>
        <translation>مشكلة بمحرك التشغيل</translation>
    </message>
    <message>
        <source>The video decoder had trouble with this stream. Trying an alternate playback mode automatically.</source>
        <translation>واجه مفكك ترميز الفيديو مشكلة مع هذا البث. تتم تجربة وضع تشغيل بديل تلقائياً.</translation>
    </message>
    <message>
        <source>Server unreachable</source>
        <translation>تعذر الوصول للسيرفر</translation>
    </message>
    <message>
        <source>Couldn&apos;t reach the streaming server. Check your connection or try again in a moment.</source>
        <translation>تعذر الوصول إلى سيرفر البث. تحقق من اتصالك أو حاول مرة أخرى بعد قليل.</translation>
    </message>
    <message>
        <source>Connection problem</source>
        <translation>مشكلة بالاتصال</translation>
    </message>
    <message>
        <source>Check your internet connection and try again.</source>
        <translation>تحقق من اتصالك بالإنترنت وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Unable to play this stream</source>
        <translation>تعذر تشغيل هذا البث</translation>
    </message>
    <message>
        <source>The stream might be offline or requires a better internet connection.</source>
        <translation>قد يكون البث متوقفاً حالياً أو تحتاج إلى اتصال إنترنت أفضل.</translation>
    </message>
</context>
<context>
    <name>PlaybackSession</name>
    <message>
        <source>Loading stream...</source>
        <translation>جاري تحميل البث...</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>جارٍ إعادة الاتصال…</translation>
    </message>
</context>
<context>
    <name>PlayerTopBar</name>
    <message>
        <source>Program Guide</source>
        <translation>دليل البرامج</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>المسار الصوتي</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>الترجمة</translation>
    </message>
    <message>
        <source>Playback Diagnostics</source>
        <translation>تشخيص التشغيل</translation>
    </message>
    <message>
        <source>Channels List</source>
        <translation>قائمة القنوات</translation>
    </message>
</context>
<context>
    <name>PlaylistPicker</name>
    <message>
        <source>Active Playlist</source>
        <translation>قائمة التشغيل النشطة</translation>
    </message>
</context>
<context>
    <name>PlaylistScreen</name>
    <message>
        <source>Loading episodes...</source>
        <translation>جاري تحميل حلقات المسلسل...</translation>
    </message>
</context>
<context>
    <name>PlaylistScreenState</name>
    <message>
        <source>Home</source>
        <translation>الرئيسية</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Recently Viewed</source>
        <translation>آخر مشاهدة</translation>
    </message>
    <message>
        <source>Continue Watching</source>
        <translation>متابعة المشاهدة</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>Default (Provider Order)</source>
        <translation>افتراضي (حسب المصدر)</translation>
    </message>
    <message>
        <source>Name (A → Z)</source>
        <translation>الاسم (أ → ي)</translation>
    </message>
    <message>
        <source>Newest First</source>
        <translation>الأحدث أولاً</translation>
    </message>
    <message>
        <source>Oldest First</source>
        <translation>الأقدم أولاً</translation>
    </message>
    <message>
        <source>Live TV</source>
        <translation>بث مباشر</translation>
    </message>
    <message>
        <source>Movies</source>
        <translation>الأفلام</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>المسلسلات</translation>
    </message>
    <message>
        <source>%1 Episodes</source>
        <translation>%1 حلقة</translation>
    </message>
    <message>
        <source>No categories available</source>
        <translation>لا توجد فئات متوفرة</translation>
    </message>
    <message>
        <source>No episodes in this season</source>
        <translation>لا توجد حلقات في هذا الموسم</translation>
    </message>
    <message>
        <source>No recently viewed channels yet.</source>
        <translation>لا توجد قنوات تمت مشاهدتها مؤخراً.</translation>
    </message>
    <message>
        <source>Nothing to resume yet — items you&apos;re partway through will show up here.</source>
        <translation>لا يوجد شيء لمتابعته الآن — أي محتوى تبدأ مشاهدته بيظهر هون.</translation>
    </message>
    <message>
        <source>No matching results found</source>
        <translation>لا توجد نتائج مطابقة</translation>
    </message>
</context>
<context>
    <name>PlaylistTile</name>
    <message>
        <source>Delete Playlist</source>
        <translation>حذف قائمة التشغيل</translation>
    </message>
</context>
<context>
    <name>PlaylistsManagementScreen</name>
    <message>
        <source>Manage Playlists</source>
        <translation>إدارة القوائم</translation>
    </message>
    <message>
        <source>Add Playlist</source>
        <translation>إضافة قائمة تشغيل</translation>
    </message>
    <message>
        <source>No playlists found. Add one from Manage Playlists.</source>
        <translation>لم يتم العثور على قوائم تشغيل. أضف واحدة من إدارة القوائم.</translation>
    </message>
    <message>
        <source>Delete Playlist</source>
        <translation>حذف قائمة التشغيل</translation>
    </message>
</context>
<context>
    <name>PlaylistsManagementScreenState</name>
    <message>
        <source>Playlist added successfully</source>
        <translation>تم إضافة قائمة التشغيل بنجاح</translation>
    </message>
    <message>
        <source>Playlist deleted successfully</source>
        <translation>تم حذف قائمة التشغيل بنجاح</translation>
    </message>
</context>
<context>
    <name>ProgrammeGuidePanel</name>
    <message>
        <source>Program Guide</source>
        <translation>دليل البرامج</translation>
    </message>
    <message>
        <source>Estimated schedule — not provided by the stream source.</source>
        <translation>جدول تقديري — غير متوفر من مزوّد البث.</translation>
    </message>
    <message>
        <source>Now Playing</source>
        <translation>يُعرض الآن</translation>
    </message>
    <message>
        <source>Up Next</source>
        <translation>البرنامج التالي</translation>
    </message>
    <message>
        <source>No program info available</source>
        <translation>لا توجد معلومات عن البرنامج</translation>
    </message>
</context>
<context>
    <name>ProgressKeeper</name>
    <message>
        <source>Resumed from</source>
        <translation>تم الاستئناف من</translation>
    </message>
</context>
<context>
    <name>ScreenTitleBar</name>
    <message>
        <source>Back</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>SeasonBar</name>
    <message>
        <source>Season</source>
        <translation>الموسم</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>الموسم %1</translation>
    </message>
</context>
<context>
    <name>SeriesEpisodes</name>
    <message>
        <source>Failed to load episodes from server</source>
        <translation>فشل تحميل حلقات المسلسل من السيرفر</translation>
    </message>
    <message>
        <source>Episode %1</source>
        <translation>الحلقة %1</translation>
    </message>
    <message>
        <source>Season %1 • Episode %2</source>
        <translation>الموسم %1 • الحلقة %2</translation>
    </message>
</context>
<context>
    <name>SeriesInfoCard</name>
    <message>
        <source>Plot</source>
        <translation>القصة</translation>
    </message>
    <message>
        <source>Cast</source>
        <translation>طاقم التمثيل</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Exit app?</source>
        <translation>إغلاق التطبيق</translation>
    </message>
    <message>
        <source>Are you sure you want to close Tavrin Player?</source>
        <translation>هل أنت متأكد من رغبتك بإغلاق تطبيق Tavrin Player؟</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>SettingsScreenState</name>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Content Filtering</source>
        <translation>تصفية المحتوى المعروض</translation>
    </message>
    <message>
        <source>Channels Sort Order</source>
        <translation>ترتيب عرض القنوات</translation>
    </message>
    <message>
        <source>Show Continue Watching</source>
        <translation>إظهار متابعة المشاهدة</translation>
    </message>
    <message>
        <source>Background Notifications</source>
        <translation>إشعارات الخلفية</translation>
    </message>
    <message>
        <source>Decoder Mode</source>
        <translation>وضع فك التشفير</translation>
    </message>
    <message>
        <source>Stream Mode</source>
        <translation>وضع البث</translation>
    </message>
    <message>
        <source>Network Diagnostics</source>
        <translation>تشخيص الشبكة</translation>
    </message>
    <message>
        <source>Subtitles Settings</source>
        <translation>إعدادات الترجمة (Subtitles)</translation>
    </message>
    <message>
        <source>Parental Control</source>
        <translation>حماية الوالدين</translation>
    </message>
    <message>
        <source>Watch History</source>
        <translation>سجل المشاهدة</translation>
    </message>
    <message>
        <source>About App</source>
        <translation>عن التطبيق</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>Enter new PIN code (4 digits)</source>
        <translation>أدخل رمز PIN الجديد (4 أرقام)</translation>
    </message>
    <message>
        <source>Enter current PIN code</source>
        <translation>أدخل رمز PIN الحالي</translation>
    </message>
    <message>
        <source>PIN code changed successfully</source>
        <translation>تم تغيير رمز PIN بنجاح</translation>
    </message>
    <message>
        <source>Incorrect PIN code</source>
        <translation>رمز PIN غير صحيح</translation>
    </message>
    <message>
        <source>Movies history cleared</source>
        <translation>تم مسح سجل الأفلام</translation>
    </message>
    <message>
        <source>Series history cleared</source>
        <translation>تم مسح سجل المسلسلات</translation>
    </message>
    <message>
        <source>All watch history cleared</source>
        <translation>تم مسح سجل المشاهدة بالكامل</translation>
    </message>
</context>
<context>
    <name>SortOrderSheet</name>
    <message>
        <source>Default (Provider Order)</source>
        <translation>الافتراضي (ترتيب المزود)</translation>
    </message>
    <message>
        <source>Name (A → Z)</source>
        <translation>الاسم (A → Z)</translation>
    </message>
    <message>
        <source>Name (Z → A)</source>
        <translation>الاسم (Z → A)</translation>
    </message>
    <message>
        <source>Newest First</source>
        <translation>الأحدث أولاً</translation>
    </message>
    <message>
        <source>Oldest First</source>
        <translation>الأقدم أولاً</translation>
    </message>
</context>
<context>
    <name>SortSheet</name>
    <message>
        <source>Channels Sort Order</source>
        <translation>ترتيب عرض القنوات</translation>
    </message>
</context>
<context>
    <name>StoreWriteCheck</name>
    <message>
        <source>Your change could not be saved: the storage is full or read-only.</source>
        <translation>تعذّر حفظ التغيير: مساحة التخزين ممتلئة أو للقراءة فقط.</translation>
    </message>
</context>
<context>
    <name>StreamModeSheet</name>
    <message>
        <source>Automatic (Balanced)</source>
        <translation>تلقائي (متوازن)</translation>
    </message>
    <message>
        <source>Low Latency</source>
        <translation>زمن استجابة منخفض</translation>
    </message>
    <message>
        <source>Maximum Stability</source>
        <translation>أقصى ثبات</translation>
    </message>
</context>
<context>
    <name>SubtitleSheet</name>
    <message>
        <source>Auto-enable subtitles</source>
        <translation>تفعيل الترجمة تلقائياً</translation>
    </message>
    <message>
        <source>Display subtitles automatically when playing videos</source>
        <translation>عرض الترجمة تلقائياً عند تشغيل الفيديوهات</translation>
    </message>
    <message>
        <source>Subtitle Font Size:</source>
        <translation>حجم خط الترجمة:</translation>
    </message>
    <message>
        <source>Small (14)</source>
        <translation>صغير (14)</translation>
    </message>
    <message>
        <source>Medium (18)</source>
        <translation>متوسط (18)</translation>
    </message>
    <message>
        <source>Large (24)</source>
        <translation>كبير (24)</translation>
    </message>
    <message>
        <source>Subtitle Font Color:</source>
        <translation>لون خط الترجمة:</translation>
    </message>
    <message>
        <source>White</source>
        <translation>أبيض</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>أصفر</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>أخضر</translation>
    </message>
    <message>
        <source>Subtitle Background:</source>
        <translation>خلفية الترجمة:</translation>
    </message>
    <message>
        <source>None (Transparent)</source>
        <translation>بدون (شفاف)</translation>
    </message>
    <message>
        <source>Light Background</source>
        <translation>خلفية فاتحة</translation>
    </message>
    <message>
        <source>Dark Background</source>
        <translation>خلفية داكنة</translation>
    </message>
</context>
<context>
    <name>TabIndex</name>
    <message>
        <source>General</source>
        <comment>folder of entries without a category</comment>
        <translation>عام</translation>
    </message>
</context>
<context>
    <name>TrackState</name>
    <message>
        <source>Track %1</source>
        <translation>مسار %1</translation>
    </message>
    <message>
        <source>Turn off subtitles</source>
        <translation>إيقاف الترجمة</translation>
    </message>
    <message>
        <source>Subtitle %1</source>
        <translation>ترجمة %1</translation>
    </message>
    <message>
        <source>Audio Track</source>
        <translation>المسار الصوتي</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>الترجمة</translation>
    </message>
    <message>
        <source>No multiple audio tracks found in this stream</source>
        <translation>لا توجد مسارات صوتية متعددة في هذا البث</translation>
    </message>
</context>
<context>
    <name>TransportBar</name>
    <message>
        <source>Exit full screen</source>
        <translation>الخروج من ملء الشاشة</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>ملء الشاشة</translation>
    </message>
</context>
<context>
    <name>WatchHistorySheet</name>
    <message>
        <source>Delete watch history saved on this device.</source>
        <translation>حذف سجل المشاهدة المحفوظ على هذا الجهاز.</translation>
    </message>
    <message>
        <source>Clear Movies History</source>
        <translation>مسح سجل الأفلام</translation>
    </message>
    <message>
        <source>Clear Series History</source>
        <translation>مسح سجل المسلسلات</translation>
    </message>
    <message>
        <source>Clear All History</source>
        <translation>مسح السجل بالكامل</translation>
    </message>
    <message>
        <source>Confirm Deletion</source>
        <translation>تأكيد الحذف</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Are you sure you want to clear Movies watch history?</source>
        <translation>هل أنت متأكد من رغبتك بمسح سجل مشاهدة الأفلام؟</translation>
    </message>
    <message>
        <source>Are you sure you want to clear Series watch history?</source>
        <translation>هل أنت متأكد من رغبتك بمسح سجل مشاهدة المسلسلات؟</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all watch history?</source>
        <translation>هل أنت متأكد من رغبتك بمسح سجل المشاهدة بالكامل؟</translation>
    </message>
</context>
</TS>
