#pragma once

#include <QHash>
#include <QString>

// The attributes and the title of an #EXTINF line (or the attributes of an #EXTM3U line), read
// as forgivingly as media players read them: values quoted with " or ', or not quoted at all;
// names in any case with - or _ (tvg_ID is tvg-id); a quote left open does not swallow the title.
class ExtinfLine
{
public:
    // `text` is what follows "#EXTINF:" or "#EXTM3U".
    static ExtinfLine parse(const QString &text);

    QString attribute(const QString &normalisedName) const
    {
        return m_attributes.value(normalisedName);
    }
    const QHash<QString, QString> &attributes() const { return m_attributes; }
    QString title() const { return m_title; }

private:
    static QString normalisedName(const QString &name);
    // Reads one value at `position`, which moves past it.
    static QString valueAt(const QString &text, qsizetype &position);

    QHash<QString, QString> m_attributes;
    QString m_title;
};
