/*
 * Decides which tool buttons the top bar offers and moves a focus index over them. setOffer()
 * derives the list from the offer, the move methods step through that list, and every index change
 * goes through setIndex(), where -1 means no focus.
 */
#include "screens/player/header_focus.h"

QList<HeaderFocus::Button> HeaderFocus::buttonsFor(const Offer &offer)
{
    QList<Button> buttons;
    if (offer.live)
        buttons << Guide;
    if (offer.hasChannels)
        buttons << ChannelList;
    if (offer.audioChoice)
        buttons << AudioTrack;
    if (offer.live || offer.subtitles)
        buttons << Subtitles;
    // These two are offered whatever the offer holds, matching the initial m_buttons. A live offer
    // alone gives Guide, Subtitles, Fit, Diagnostics.
    buttons << Fit << Diagnostics;
    return buttons;
}

void HeaderFocus::setOffer(const Offer &offer)
{
    if (offer == m_offer)
        return;
    m_offer = offer;
    const QList<Button> buttons = buttonsFor(offer);
    // Different offers can give the same list, as when subtitles appear on a live stream; the
    // focus then stays where it is.
    if (buttons == m_buttons)
        return;
    // The focused button may be gone or have moved: the walk starts again.
    leave();
    m_buttons = buttons;
    emit buttonsChanged();
}

QList<int> HeaderFocus::buttonList() const
{
    return {m_buttons.cbegin(), m_buttons.cend()};
}

bool HeaderFocus::offers(int button) const
{
    return m_buttons.contains(static_cast<Button>(button));
}

std::optional<HeaderFocus::Button> HeaderFocus::focusedButton() const
{
    if (m_index < 0 || m_index >= m_buttons.size())
        return std::nullopt;
    return m_buttons.at(m_index);
}

int HeaderFocus::focusedButtonValue() const
{
    const std::optional<Button> button = focusedButton();
    return button ? int(*button) : -1;
}

void HeaderFocus::moveForward()
{
    if (m_buttons.isEmpty())
        return;
    const int count = int(m_buttons.size());
    setIndex(m_index < 0 ? 0 : (m_index + 1) % count);
}

void HeaderFocus::moveBackward()
{
    if (m_buttons.isEmpty())
        return;
    const int count = int(m_buttons.size());
    // Adding count keeps the remainder from going negative: from 0 of 4 buttons, (0 - 1 + 4) % 4
    // is 3.
    setIndex(m_index < 0 ? count - 1 : (m_index - 1 + count) % count);
}

void HeaderFocus::leave()
{
    setIndex(-1);
}

void HeaderFocus::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit indexChanged();
}
