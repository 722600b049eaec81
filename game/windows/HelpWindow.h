// frm_help, the modal help window: the rules page and the about page with the maker's link.
#pragma once

#include "game/toolkit/Form.h"

#include <string>

namespace game {

struct Game;

class HelpWindow : public toolkit::Form {
public:
    explicit HelpWindow(Game& game);

    // Shows the page file `file` of the program folder.
    void DisplayHelp(const std::string& file);
    // A file's whole contents as text; empty when it cannot be read.
    static std::string ReadTextFile(const std::string& path);

    enum : int { kRules = 0, kOk = 4, kAbout = 5 };  // btn_help indices

protected:
    void onLoad() override;
    void onActivate() override;
    void onClick(toolkit::Button& button) override;
    void onEscape() override;
    void onMouseMove(toolkit::Element& element) override;
    void onDragOver(toolkit::Element& over, toolkit::Element& source,
                    toolkit::DragState state) override;
    void onDragDrop(toolkit::Element& target, toolkit::Element& source) override;

private:
    void showRulesPage();
    void showAboutPage();

    Game& game_;
    toolkit::TextBox txt_help;
    toolkit::PictureElement img_help;
    toolkit::PictureElement img_logo;
    toolkit::Label lbl_url;
    toolkit::Button btn_rules;  // btn_help(0)
    toolkit::Button btn_about;  // btn_help(5)
    toolkit::Button btn_ok;     // btn_help(4)
    toolkit::Label lbl_splash;
};

}  // namespace game
