#pragma once

#include <QString>

// One programme of a stored guide; times are laid out when the guide is asked for.
struct ProgrammeRecord
{
    QString m_title;
    QString m_description;
    int m_minutes = 0;
};
