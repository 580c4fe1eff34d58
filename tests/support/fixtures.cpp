/*
 * Reads a fixture by its bare name and aborts the test program when it cannot be opened.
 */
#include "support/fixtures.h"

#include <QFile>

QByteArray Fixtures::read(const QString &name)
{
    QFile file(QStringLiteral(TAVRIN_FIXTURES_DIR "/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Test fixture %s is missing", qPrintable(file.fileName()));
    return file.readAll();
}
