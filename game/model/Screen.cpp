// Screen and folder arithmetic; see Screen.h.
#include "game/model/Screen.h"

#include "common/PathText.h"

namespace game {

const char kLargeFontsMessage[] =
    "Your video display is set to LARGE FONTS. This application requires a setting of Small "
    "Fonts. Right click on your desktop, select PROPERTIES,then SETTINGS. Change Fonts from Large "
    "to Small, then click on the APPLY button.";

int twipsPerPixel(int dotsPerInch) {
    if (dotsPerInch <= 0) return 15;  // no answer from the display: the ordinary 96 dpi
    return (1440 + dotsPerInch / 2) / dotsPerInch;
}

std::string soundFolderOf(const std::string& programFolder) {
    // A drive root already ends in a separator. A folder whose last character is "表" (95 5C)
    // ends in the backslash's byte too, but not in a separator.
    if (pathtext::endsWithSeparator(programFolder)) return programFolder + "SOUND\\";
    return programFolder + "\\SOUND\\";
}

int centredOrigin(int screenSize, int size) { return (screenSize - size) / 2; }

}  // namespace game
