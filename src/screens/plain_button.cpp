/*
 * Turns mouse, hover, key and focus events into three states and clicked(). A press by mouse or
 * Space only arms the button and the release clicks, while Return, Enter and Select click on key
 * down. Losing the mouse grab, the focus, the visibility or the enabled state disarms it, so a
 * later release does nothing. The state setters signal real changes only.
 */
#include "screens/plain_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

bool isActivationKey(int key)
{
    // A remote's OK key arrives as Select.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

} // namespace

PlainButton::PlainButton(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
}

void PlainButton::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
}

void PlainButton::mousePressEvent(QMouseEvent *event)
{
    // When this brings the focus here, the mouse reason makes focusInEvent() leave the focus ring
    // off.
    forceActiveFocus(Qt::MouseFocusReason);
    setPressed(true);
    event->accept();
}

void PlainButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Remembered before the state is cleared: a press cancelled in between, or a release outside
    // the button, must not click.
    const bool wasPressed = m_pressed;
    setPressed(false);
    event->accept();
    if (wasPressed && contains(event->position()))
        emit clicked();
}

void PlainButton::mouseUngrabEvent()
{
    setPressed(false);
}

void PlainButton::hoverEnterEvent(QHoverEvent *event)
{
    setHovered(true);
    event->accept();
}

void PlainButton::hoverLeaveEvent(QHoverEvent *event)
{
    setHovered(false);
    event->accept();
}

void PlainButton::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is left out, so a key held down clicks once.
    if (isActivationKey(event->key()) && !event->isAutoRepeat()) {
        event->accept();
        emit clicked();
    } else if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        event->accept();
        setPressed(true);
    } else {
        event->ignore();
    }
}

void PlainButton::keyReleaseEvent(QKeyEvent *event)
{
    // Requiring the pressed state means a Space that went down elsewhere, before the focus came
    // here, does not click on its release.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_pressed) {
        event->accept();
        setPressed(false);
        emit clicked();
    } else {
        event->ignore();
    }
}

void PlainButton::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event);
    setVisualFocus(isKeyboardReason(event->reason()));
}

void PlainButton::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    setVisualFocus(false);
    // The release of a held Space goes to the item that has the focus by then, so the button would
    // otherwise stay pressed.
    setPressed(false);
}

void PlainButton::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A button that disappears or is disabled under the pointer is no longer hovered.
    if ((change == ItemVisibleHasChanged || change == ItemEnabledHasChanged) && !value.boolValue) {
        setHovered(false);
        setPressed(false);
    }
}

void PlainButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    emit hoveredChanged();
}

void PlainButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}

void PlainButton::setVisualFocus(bool visualFocus)
{
    if (m_visualFocus == visualFocus)
        return;
    m_visualFocus = visualFocus;
    emit visualFocusChanged();
}
