// frm_win: shown modally by the finish test; OK closes it.
#include "game/windows/ResultsWindow.h"

#include "game/model/Ranking.h"
#include "game/resource.h"
#include "game/toolkit/Program.h"
#include "game/windows/Game.h"

namespace game {

// Shows the rank a finished game has earned. The board window opens it modally, onLoad lays it out
// and has ShowResults fetch the texts for the board's current rank code, onActivate plays the
// sound, and OK unloads it.
ResultsWindow::ResultsWindow(Game& game)
    : Form("Game Over", toolWindow()),
      game_(game),
      lbl_rank(*this, "lbl_rank"),
      lbl_text(*this, "lbl_text"),
      btn_OK(*this, "btn_OK", "OK") {
    lbl_rank.resize(162, 19);
    lbl_text.resize(312, 31);
    btn_OK.resize(87, 26);
    btn_OK.setControlId(IDC_RESULTS_OK);
    lbl_rank.setControlId(IDC_RESULTS_RANK);
    lbl_text.setControlId(IDC_RESULTS_TEXT);
    // The band under the scene continues past the picture's edge.
    setBackground(toolkit::Picture::fromResource(IDB_RESULTS), RGB(38, 112, 46));
}

void ResultsWindow::onLoad() {
    sizeForClient(328, 209, false);
    btn_OK.move(129, 176);
    lbl_rank.move(90, 116);
    lbl_text.move(8, 138);
    lbl_rank.setFont(font("MS Sans Serif", 9.75, true));
    lbl_rank.setStyle({RGB(255, 255, 255), true});
    lbl_text.setFont(font("MS Sans Serif", 8.25, false));
    lbl_text.setStyle({RGB(255, 255, 255), true});
    btn_OK.setFont(font("MS Sans Serif", 8.25, false));
    // Every showing starts from the window's first texts.
    const RankingTexts initial = rankingTexts(0);
    lbl_rank.setCaption(initial.rank);
    lbl_text.setCaption(initial.text);
    centre();
    // Has to follow the initial captions, which would otherwise overwrite the real result.
    ShowResults();
}

void ResultsWindow::ShowResults() {
    // The code is read from the live board through game_ rather than handed over, so the labels
    // show whatever rank the board holds at this moment.
    const RankingTexts texts = rankingTexts(game_.board.board().rankCode());
    lbl_rank.setCaption(texts.rank);
    lbl_text.setCaption(texts.text);
}

void ResultsWindow::onActivate() {
    toolkit::playWaveFile(toolkit::programFolder() + "\\SOUND\\GOLFBALLIN.WAV");
}

void ResultsWindow::onClick(toolkit::Button& button) {
    // Unloading, rather than hiding, makes the next showing run onLoad again and fetch the new
    // rank.
    if (&button == &btn_OK) unload();
}

}  // namespace game
