#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace {

constexpr char kLeaveOutWebFonts[] = R"(<?xml version="1.0"?>
<fontconfig>
  <selectfont>
    <rejectfont>
      <glob>*.woff</glob>
      <glob>*.woff2</glob>
    </rejectfont>
  </selectfont>
</fontconfig>
)";

} // namespace

bool FontConfiguration::leaveOutWebFontCopies()
{
    FcConfig *config = FcInitLoadConfig();
    if (!config)
        return false;
    const bool applied =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(kLeaveOutWebFonts),
                                       FcTrue) &&
        FcConfigBuildFonts(config) && FcConfigSetCurrent(config);
    // A current configuration stays for the rest of the run: not every fontconfig version takes
    // a reference of its own when it is made current.
    if (!applied)
        FcConfigDestroy(config);
    return applied;
}
