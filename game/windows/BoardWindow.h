// frm_board, the main window: the board of tiles, the stroke counter, View Course and the menus.
#pragma once

#include "game/model/Board.h"
#include "game/toolkit/Form.h"

#include <array>
#include <memory>

namespace game {

struct Game;

class BoardWindow : public toolkit::Form, private BoardView {
public:
    explicit BoardWindow(Game& game);

    // The board's methods (the rules live in Board).
    void InitNewGame();
    const Board& board() const { return board_; }

    // Menu item ids.
    enum : int { kMenuNew = 2001, kMenuExit, kMenuRules, kMenuAbout };

protected:
    void onLoad() override;
    void onMouseMove(toolkit::Element& element) override;
    void onDragOver(toolkit::Element& over, toolkit::Element& source,
                    toolkit::DragState state) override;
    void onDragDrop(toolkit::Element& target, toolkit::Element& source) override;
    void onPress(toolkit::Button& button) override;
    void onRelease(toolkit::Button& button) override;
    void onMenu(int id) override;

private:
    // BoardView: the rules' changes shown on the elements.
    void cellChanged(int cell) override;
    void bringToFront(int cell) override;
    void strokesChanged(const std::string& caption) override;
    void showResults(int16_t rankCode) override;

    bool isTile(const toolkit::Element& element) const;
    HMENU buildMenu() const;

    Game& game_;
    Board board_;

    // Hidden holders of the pictures the board deals out.
    std::array<std::unique_ptr<toolkit::PictureElement>, kCellCount + 1> img_source;
    toolkit::PictureElement img_blank;
    toolkit::PictureElement img_placeholder;
    toolkit::PictureElement img_hidden;
    // The board itself, one element per cell.
    std::array<std::unique_ptr<toolkit::PictureElement>, kCellCount + 1> img_array;
    toolkit::PictureElement img_stroke;
    toolkit::Label lbl_moves;
    toolkit::Button btn_view;
    toolkit::PictureElement img_overlay;
    toolkit::Label lbl_splash;
};

}  // namespace game
