#pragma once

#include <QByteArray>
#include <QString>

// Canned service replies that several tests share, kept as files under tests/fixtures/.
namespace Fixtures {

// The bytes of tests/fixtures/<name>.json; a missing file stops the test program.
QByteArray read(const QString &name);

} // namespace Fixtures
