#pragma once

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The top bar's tool buttons and the keyboard walk over them. The bar shows exactly the
// buttons listed here and the arrow keys walk exactly these, so a key never reaches a button
// the bar does not show. The walk marks the focused button; the keys stay with the page.
class HeaderFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its top-bar focus.")
    Q_PROPERTY(QList<int> buttons READ buttonList NOTIFY buttonsChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged)
    // The focused button, or -1.
    Q_PROPERTY(int focusedButton READ focusedButtonValue NOTIFY indexChanged)

public:
    enum Button
    {
        Guide,
        ChannelList,
        AudioTrack,
        Subtitles,
        Fit,
        Diagnostics,
    };
    Q_ENUM(Button)

    // What decides which buttons the bar offers.
    struct Offer
    {
        bool live = false;
        bool hasChannels = false;
        bool audioChoice = false;
        bool subtitles = false;

        bool operator==(const Offer &) const = default;
    };

    using QObject::QObject;

    static QList<Button> buttonsFor(const Offer &offer);

    void setOffer(const Offer &offer);
    QList<Button> buttons() const { return m_buttons; }
    QList<int> buttonList() const;
    Q_INVOKABLE bool offers(int button) const;
    int index() const { return m_index; }
    bool isFocused() const { return m_index >= 0; }
    std::optional<Button> focusedButton() const;
    int focusedButtonValue() const;

    // Right from no focus enters at the first button, Left at the last; the walk wraps.
    void moveForward();
    void moveBackward();
    void leave();

signals:
    void buttonsChanged();
    void indexChanged();

private:
    void setIndex(int index);

    Offer m_offer;
    QList<Button> m_buttons{Fit, Diagnostics};
    int m_index = -1;
};
