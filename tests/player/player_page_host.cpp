/*
 * Loads the player page into a test window and gives tests ways to wait on it, read it and tap it.
 * open() first closes any earlier page, and close() unloads the page before it drops the window.
 * The lookups go through find() and tolerate a missing window or item, whereas waitUntilPlaying()
 * needs a page that loaded.
 */
#include "player_page_host.h"

#include "core/localization/locale_controller.h"
#include "support/visual_tree.h"

#include <QTest>

PlayerPageHost::~PlayerPageHost()
{
    close();
}

QVariantMap PlayerPageHost::entry(const QString &name, const QString &url)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("url"), url}};
}

PlayerScreenState *PlayerPageHost::open(const QVariantList &channels, const QString &contentType,
                                        const QString &language)
{
    close();
    // One window at a time: a window's locale controller is the process-wide one.
    m_window = std::make_unique<QmlTestWindow>();
    m_window->locale()->setLocale(language);
    const QVariantMap first = channels.value(0).toMap();
    if (!m_window->load(QStringLiteral("PlayerScreen"),
                        {{QStringLiteral("name"), first.value(QStringLiteral("name"))},
                         {QStringLiteral("url"), first.value(QStringLiteral("url"))},
                         {QStringLiteral("playlistId"), 7},
                         {QStringLiteral("contentType"), contentType},
                         {QStringLiteral("channels"), channels},
                         {QStringLiteral("initialIndex"), 0},
                         {QStringLiteral("logo"), QVariant()}}))
        return nullptr;
    m_state = m_window->root()->property("screenState").value<PlayerScreenState *>();
    return m_state;
}

bool PlayerPageHost::close()
{
    if (!m_window)
        return true;
    // Taken before the page is unloaded: the pointer clears itself when the engine is destroyed,
    // which is what the wait below looks for. With no state or engine it is null already and the
    // wait succeeds at once.
    const QPointer<MpvEngine> engine = m_state ? m_state->engine() : nullptr;
    m_window->view().setSource(QUrl());
    const bool released = QTest::qWaitFor([&] { return engine.isNull(); }, kPlaybackTimeoutMs);
    m_window.reset();
    return released;
}

bool PlayerPageHost::waitUntilPlaying() const
{
    // The engine is looked up again on each poll, since it may still be null on the first.
    return QTest::qWaitFor(
        [&] {
            return m_state->engine() && m_state->engine()->isPlaying() &&
                   !m_state->engine()->isBuffering() && !m_state->session()->isLoading();
        },
        kPlaybackTimeoutMs);
}

QQuickItem *PlayerPageHost::find(const QString &objectName) const
{
    return m_window ? findIn(m_window->view().contentItem(), objectName) : nullptr;
}

QQuickItem *PlayerPageHost::findIn(QQuickItem *item, const QString &objectName)
{
    return item ? VisualTree::findNamed(item, objectName) : nullptr;
}

QString PlayerPageHost::shownText(const QString &objectName) const
{
    const QQuickItem *item = find(objectName);
    if (!item)
        return QStringLiteral("(missing)");
    if (!item->isVisible())
        return QStringLiteral("(hidden)");
    return item->property("text").toString();
}

bool PlayerPageHost::click(const QString &objectName) const
{
    QQuickItem *item = find(objectName);
    // Emits by name, without pointer events; the result is also false when the item has no
    // clicked() to call.
    return item && item->isVisible() && QMetaObject::invokeMethod(item, "clicked");
}
