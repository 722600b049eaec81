// frm_board: lays out the board, turns the gesture into the rules' calls and shows their effect.
#include "game/windows/BoardWindow.h"

#include "game/SoundData.h"
#include "game/model/Screen.h"
#include "game/resource.h"
#include "game/toolkit/Program.h"
#include "game/windows/Game.h"

namespace game {
namespace {

using toolkit::Picture;

// Shows a grid of picture elements and leaves the rules of play to Board. Mouse events on a tile
// reach Board as cell numbers, and Board answers through the BoardView overrides, which change
// pictures, stacking order and the stroke caption. onLoad lays the elements out and ends by
// starting the first game through InitNewGame, which the New Game menu item runs again. The start
// sound and the choice of help page are kept in the shared Game.
constexpr int kColumnLeft[] = {0, 22, 102, 182, 262, 347};
constexpr int kRowTop[] = {0, 22, 102, 182};

// The tile pictures by home cell. Each is loaded on its own, so tiles 1 and 13 (one trees
// image) and the three walls are different pictures.
int tileResource(int k) {
    switch (k) {
    case 1:
    case 13: return IDB_TREES;
    case 2: return IDB_TILE2;
    case 3: return IDB_TILE3;
    case 6: return IDB_TILE6;
    case 8: return IDB_TILE8;
    case 9: return IDB_TILE9;
    case 11: return IDB_TILE11;
    case 12: return IDB_TILE12;
    case 14: return IDB_TILE14;
    case 5:
    case 10:
    case 15: return IDB_WALL;
    default: return 0;  // 4 and 7: transparent
    }
}

}  // namespace

// board_ is handed this window as its view before the picture elements exist, so Board's
// constructor must not call back into it. Calls such as cellChanged work only once the loops below
// have filled both arrays.
BoardWindow::BoardWindow(Game& game)
    : Form("Pebrix", singleBorder()),
      game_(game),
      board_(*this),
      img_blank(*this, "img_blank"),
      img_placeholder(*this, "img_placeholder"),
      img_hidden(*this, "img_hidden"),
      img_stroke(*this, "img_stroke"),
      lbl_moves(*this, "lbl_moves"),
      btn_view(*this, "btn_view", "View Course"),
      img_overlay(*this, "img_overlay"),
      lbl_splash(*this, "lbl_splash") {
    // Slot 0 of both arrays stays null, so that a cell number is its own index.
    for (int k = 1; k <= kCellCount; ++k) {
        img_source[k] = std::make_unique<toolkit::PictureElement>(*this, "img_source", k);
        const int id = tileResource(k);
        img_source[k]->setPicture(id ? Picture::fromResource(id) : Picture::transparent(80, 80));
        img_source[k]->setVisible(false);
    }
    img_blank.setPicture(Picture::transparent(80, 80));
    img_placeholder.setPicture(Picture::transparent(80, 80));
    img_hidden.setPicture(Picture::fromResource(IDB_WALL));
    for (int k = 1; k <= kCellCount; ++k) {
        img_array[k] = std::make_unique<toolkit::PictureElement>(*this, "img_array", k);
    }
    // The overlay and the counter lie above the board from the start.
    img_stroke.setPicture(Picture::fromResource(IDB_STROKE));
    btn_view.setControlId(IDC_VIEW_COURSE);
    lbl_moves.setControlId(IDC_MOVES);
    lbl_moves.resize(71, 22);
    lbl_moves.setCaption("0");
    img_overlay.setPicture(Picture::fromResource(IDB_COURSE));
    img_overlay.setVisible(false);
    // lbl_splash only carries the hand cursor; onLoad shrinks it to nothing and gives the cursor
    // to each board element.
    lbl_splash.setDragIcon(::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_HAND)));
    setBackground(Picture::fromResource(IDB_BOARD), RGB(24, 62, 30));
}

void BoardWindow::onLoad() {
    setMenu(buildMenu());
    sizeForClient(464, 284, true);
    for (auto* holder : {&img_hidden, &img_blank, &img_placeholder}) {
        holder->resize(80, 80);
        holder->setBorder(false);
        holder->setVisible(false);
    }
    for (int k = 1; k <= kCellCount; ++k) img_source[k]->setVisible(false);
    for (int k : {5, 10, 15}) img_array[k]->setVisible(false);
    img_stroke.move(364, 29);
    img_stroke.resize(85, 32);
    btn_view.move(366, 222);
    btn_view.resize(85, 31);
    btn_view.setFont(font("MS Sans Serif", 8.25, false));
    lbl_moves.move(368, 64);
    lbl_moves.setFont(font("MS Sans Serif", 12, true));
    lbl_moves.setStyle({RGB(255, 255, 255), true});
    lbl_splash.resize(0, 0);
    lbl_splash.move(1, 1);
    for (int k = 1; k <= kCellCount; ++k) img_array[k]->setDragIcon(lbl_splash.dragIcon());
    clearIcon();
    loadIcon(toolkit::programFolder() + "\\SOUND\\golf.ico");
    img_overlay.setVisible(false);
    img_overlay.move(0, 0);
    centre();

    game_.soundFolder = soundFolderOf(toolkit::programFolder());
    LoadFileData(game_.soundFolder + "START.WAV", game_.startSound);

    // Here the window unloads without dealing a board; without the return, InitNewGame would go on
    // with an unloaded form.
    if (isLargeFonts(toolkit::screenDpiX())) {
        toolkit::messageBox(this, kLargeFontsMessage);
        unload();
        return;
    }
    InitNewGame();
}

HMENU BoardWindow::buildMenu() const {
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuA(file, MF_STRING, kMenuNew, "&New &Game");
    ::AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(file, MF_STRING, kMenuExit, "&Exit");
    HMENU help = ::CreatePopupMenu();
    ::AppendMenuA(help, MF_STRING, kMenuRules, "&Rules");
    ::AppendMenuA(help, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(help, MF_STRING, kMenuAbout, "&About");
    HMENU bar = ::CreateMenu();
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

void BoardWindow::InitNewGame() {
    for (int k = 1; k <= kCellCount; ++k) {
        img_array[k]->setVisible(false);
        img_array[k]->setBorder(false);
    }
    // Pictures, kinds, tile 3 to the front, rank, counter and the game-over flag.
    board_.InitNewGame();
    // Both tables are read from entry 1, entry 0 being unused. With five columns, cell 7 gives 6 %
    // 5 + 1 = 2 and 6 / 5 + 1 = 2, so it lands at (102, 102).
    for (int k = 1; k <= kCellCount; ++k) {
        img_array[k]->move(kColumnLeft[(k - 1) % kColumns + 1], kRowTop[(k - 1) / kColumns + 1]);
    }
    // The last column keeps the hidden state set at the top: with five columns these are cells 5,
    // 10 and 15.
    for (int k = 1; k <= kCellCount; ++k) {
        if (k % kColumns != 0) img_array[k]->setVisible(true);
    }
    toolkit::playWaveFile(toolkit::programFolder() + "\\SOUND\\GOLFBALLHIT.WAV");
}

// An occupant that is neither kEmpty nor kPlaceholder is a tile's home cell, so tile 7 in cell 3
// shows the picture of img_source[7]. Taking the holder's picture instead of loading it anew keeps
// the picture's identity. at() throws on a number beyond the array.
void BoardWindow::cellChanged(int cell) {
    const Occupant who = board_.occupant(cell);
    const toolkit::PictureElement& holder = who == kEmpty         ? img_blank
                                            : who == kPlaceholder ? img_placeholder
                                                                  : *img_source.at(who);
    img_array[cell]->setPicture(holder.picture());
}

// The qualifier is needed: this class's own bringToFront(int) hides the Form method that takes an
// element.
void BoardWindow::bringToFront(int cell) { Form::bringToFront(*img_array[cell]); }

void BoardWindow::strokesChanged(const std::string& caption) { lbl_moves.setCaption(caption); }

// The rank code is not used here, because the results window fills its labels from the board
// itself.
void BoardWindow::showResults(int16_t) { game_.results.showModal(*this); }

// An index alone proves nothing, because the img_source elements carry the same numbers from 1 to
// kCellCount; the address settles it. The range test comes first to keep the array access in
// bounds.
bool BoardWindow::isTile(const toolkit::Element& element) const {
    const int k = element.index();
    return k >= 1 && k <= kCellCount && &element == img_array[k].get();
}

void BoardWindow::onMouseMove(toolkit::Element& element) {
    if (isTile(element) && board_.startsGesture(element.index())) beginDrag(element);
}

void BoardWindow::onDragOver(toolkit::Element& over, toolkit::Element&, toolkit::DragState state) {
    if (isTile(over) && state == toolkit::DragState::Leave) endDrag();
}

void BoardWindow::onDragDrop(toolkit::Element& target, toolkit::Element& source) {
    if (!isTile(target)) return;
    board_.dropOn(target.index(), isTile(source) ? source.index() : -1);
}

void BoardWindow::onPress(toolkit::Button& button) {
    if (&button != &btn_view) return;
    PlaySoundData(game_.startSound);
    // The overlay has to be raised on each press, since onRelease sends it to the back.
    Form::bringToFront(img_overlay);
    img_overlay.setVisible(true);
}

void BoardWindow::onRelease(toolkit::Button& button) {
    if (&button != &btn_view) return;
    img_overlay.setVisible(false);
    sendToBack(img_overlay);
}

void BoardWindow::onMenu(int id) {
    switch (id) {
    case kMenuNew: InitNewGame(); break;
    case kMenuExit: unload(); break;
    case kMenuRules:
        // helpMode must be set before showModal, since HelpWindow picks its page from it in
        // onActivate.
        game_.helpMode = kHelpRules;
        game_.help.showModal(*this);
        break;
    case kMenuAbout:
        game_.helpMode = kHelpAbout;
        game_.help.showModal(*this);
        break;
    default: break;
    }
}

}  // namespace game
