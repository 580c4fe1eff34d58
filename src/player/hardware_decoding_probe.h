#pragma once

#include <QString>

// What libmpv's automatic hardware decoding settles on on this machine, learnt once per
// process. With "hwdec" "auto" every new instance tries each decoding API again (CUDA, VDPAU,
// VA-API, their copy modes, ...), tens of milliseconds of every channel switch on a machine
// that has none of them. Once an instance has decoded video that way, later ones ask for the
// API it found, or for none when it found none.
namespace HardwareDecodingProbe {

// "auto" until an instance has shown what it finds; then that API, or "no".
QString automaticValue();

// What an instance asked for automatically decodes with ("hwdec-current"), its codec
// ("video-format") and the codecs libmpv decodes in hardware at all ("hwdec-codecs"). Software
// decoding of a codec outside that list says nothing about the machine and is not learnt.
void learn(const QString &current, const QString &codec, const QString &hardwareCodecs);

// Starts again from "auto", as a new process would.
void forget();

} // namespace HardwareDecodingProbe
