// frm_splash, the window the program starts with: a click on its lettered band opens the board.
#pragma once

#include "game/toolkit/Form.h"

namespace game {

struct Game;

class SplashWindow : public toolkit::Form {
public:
    explicit SplashWindow(Game& game);

protected:
    void onLoad() override;
    void onActivate() override;
    void onClose() override;
    void onMouseMove(toolkit::Element& element) override;
    void onDragOver(toolkit::Element& over, toolkit::Element& source,
                    toolkit::DragState state) override;
    void onDragDrop(toolkit::Element& target, toolkit::Element& source) override;

private:
    Game& game_;
    toolkit::PictureElement Image1;  // the invisible band over the lettering
    toolkit::Label lbl_splash;
};

}  // namespace game
