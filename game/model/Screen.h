// Arithmetic the windows do on the screen and the program folder, kept free of Windows calls.
#pragma once

#include <string>

namespace game {

// 1440 twips to the inch, rounded to the nearest whole twips per pixel.
int twipsPerPixel(int dotsPerInch);

// Large fonts (116 to 125 dots per inch) are the one setting the game refuses to run at.
inline bool isLargeFonts(int dotsPerInch) { return twipsPerPixel(dotsPerInch) == 12; }

// What the game says before it ends at large fonts.
extern const char kLargeFontsMessage[];

// The SOUND folder beside the program, with one separator however the folder ends.
std::string soundFolderOf(const std::string& programFolder);

// The left (or top) that centres `size` on a screen of `screenSize`.
int centredOrigin(int screenSize, int size);

}  // namespace game
