#pragma once

// The names the desktop knows the application by. The player and the background program use
// the same ones, so both open the same preference store and notify under the same entry.
class ApplicationIdentity
{
public:
    static constexpr auto kOrganization = "tavrin";
    static constexpr auto kName = "tavrin-player";
    static constexpr auto kDisplayName = "Tavrin Player";
    // The .desktop file's name without its extension, and the icon's name.
    static constexpr auto kDesktopEntry = "tavrin-player";

    // Sets the organisation and application names of the running application.
    static void apply();
};
