#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A button of plain Qt Quick: activated by a click, Space, Return or Enter, with the states a
// look is drawn from. The first screen is built from it so that Qt Quick Controls, whose
// modules take a large share of the start-up, can load after the first frame.
class PlainButton : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
    // Focus that came from the keyboard: the focus ring shows for it, not for a click.
    Q_PROPERTY(bool visualFocus READ hasVisualFocus NOTIFY visualFocusChanged)

public:
    explicit PlainButton(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    bool hasVisualFocus() const { return m_visualFocus; }

signals:
    void clicked();
    void textChanged();
    void hoveredChanged();
    void pressedChanged();
    void visualFocusChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void setHovered(bool hovered);
    void setPressed(bool pressed);
    void setVisualFocus(bool visualFocus);

    QString m_text;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_visualFocus = false;
};
