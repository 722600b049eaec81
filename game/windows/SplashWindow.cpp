// frm_splash: loads the board behind itself and hands over to it when the band is clicked.
#include "game/windows/SplashWindow.h"

#include "game/model/Screen.h"
#include "game/resource.h"
#include "game/toolkit/Program.h"
#include "game/windows/Game.h"

namespace game {
SplashWindow::SplashWindow(Game& game)
    : Form("Pebrix  \xA9 2026 Halvane Software", dialogBorder()),
      game_(game),
      Image1(*this, "Image1"),
      lbl_splash(*this, "lbl_splash") {
    lbl_splash.setDragIcon(::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_HAND)));
    setBackground(toolkit::Picture::fromResource(IDB_SPLASH), RGB(20, 52, 28));
}

void SplashWindow::onLoad() {
    sizeForClient(412, 319, false);
    lbl_splash.resize(0, 0);
    lbl_splash.move(1, 1);
    Image1.resize(405, 73);
    Image1.move(3, 243);
    centre();
    const int twips = twipsPerPixel(toolkit::screenDpiX());
    Image1.setDragIcon(lbl_splash.dragIcon());
    clearIcon();
    if (twips == 12) {
        toolkit::messageBox(this, kLargeFontsMessage);
        toolkit::endProgram();
    }
    game_.board.load();
}

void SplashWindow::onActivate() {
    toolkit::playWaveFile(toolkit::programFolder() + "\\SOUND\\8MUSC38.WAV");
}

void SplashWindow::onClose() {
    // Closed before its band was clicked: the player leaves. The board loaded behind the splash
    // is hidden and would keep the program running with no window to end it from.
    unload();
    game_.board.unload();
}

void SplashWindow::onMouseMove(toolkit::Element& element) {
    if (&element == &Image1) beginDrag(Image1);
}

void SplashWindow::onDragOver(toolkit::Element& over, toolkit::Element&, toolkit::DragState state) {
    if (&over == &Image1 && state == toolkit::DragState::Leave) endDrag();
}

void SplashWindow::onDragDrop(toolkit::Element& target, toolkit::Element& source) {
    if (&target != &Image1 || &source != &Image1) return;
    unload();
    game_.board.show();
}

}  // namespace game
