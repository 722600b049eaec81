// frm_win, the "Game Over" window: the ranking of a finished course.
#pragma once

#include "game/toolkit/Form.h"

namespace game {

struct Game;

class ResultsWindow : public toolkit::Form {
public:
    explicit ResultsWindow(Game& game);
    // Fills the two labels from the board's ranking code.
    void ShowResults();

protected:
    void onLoad() override;
    void onActivate() override;
    void onClick(toolkit::Button& button) override;

private:
    Game& game_;
    toolkit::Label lbl_rank;
    toolkit::Label lbl_text;
    toolkit::Button btn_OK;
};

}  // namespace game
