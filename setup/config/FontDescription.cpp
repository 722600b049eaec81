// Parsing a font description: a field counts only when the comma after it is there.
#include "setup/config/FontDescription.h"

#include "setup/config/SettingsTable.h"

#include <vector>

FontDescription FontDescription::parse(const std::string& text) {
    FontDescription font;
    std::vector<std::size_t> commas;
    for (std::size_t at = text.find(','); at != std::string::npos && commas.size() < 5;
         at = text.find(',', at + 1)) {
        commas.push_back(at);
    }
    if (commas.empty()) return font;

    auto field = [&](std::size_t n) {  // the text between comma n-1 and comma n
        return text.substr(commas[n - 1] + 1, commas[n] - commas[n - 1] - 1);
    };
    font.face = text.substr(0, commas[0]).substr(0, kMaxFaceLength);
    if (commas.size() >= 2) font.height = parseLong(field(1));
    if (commas.size() >= 3) font.weight = parseLong(field(2));
    if (commas.size() >= 4) font.italic = parseLong(field(3)) != 0;
    if (commas.size() >= 5) {
        font.underline = parseLong(field(4)) != 0;
        font.strikeOut = parseLong(text.substr(commas[4] + 1)) != 0;
    }
    return font;
}
