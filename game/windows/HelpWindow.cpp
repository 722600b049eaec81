// frm_help: the page is chosen by helpMode when the window opens and by its buttons after.
#include "game/windows/HelpWindow.h"

#include "game/resource.h"
#include "game/toolkit/Program.h"
#include "game/windows/Game.h"

namespace game {

// Shows one of two text pages, with a picture beside the text that changes with the page. The
// board window sets Game's helpMode before opening it, onActivate picks the page from that, and
// the Rules and About buttons switch it afterwards. The link on the about page works as a drag: a
// mouse move over it starts one, and a drop of the label on itself opens the web address.
HelpWindow::HelpWindow(Game& game)
    : Form("Pebrix - Help", toolWindow()),
      game_(game),
      txt_help(*this, "txt_help"),
      img_help(*this, "img_help"),
      img_logo(*this, "img_logo"),
      lbl_url(*this, "lbl_url"),
      btn_rules(*this, "btn_help", "Rules", kRules),
      btn_about(*this, "btn_help", "About", kAbout),
      btn_ok(*this, "btn_help", "OK", kOk),
      lbl_splash(*this, "lbl_splash") {
    txt_help.resize(281, 292);
    txt_help.setControlId(IDC_HELP_TEXT);
    btn_rules.setControlId(IDC_HELP_RULES);
    btn_about.setControlId(IDC_HELP_ABOUT);
    btn_ok.setControlId(IDC_HELP_OK);
    lbl_url.setControlId(IDC_HELP_URL);
    img_help.setBorder(true);
    img_help.setPicture(toolkit::Picture::fromResource(IDB_GOLFER));
    img_logo.setBorder(true);
    img_logo.setPicture(toolkit::Picture::fromResource(IDB_LOGO));
    lbl_url.setCaption(kMakerHost);
    lbl_url.resize(93, 18);
    for (toolkit::Button* b : {&btn_rules, &btn_about, &btn_ok}) b->resize(127, 23);
    // lbl_splash is only a holder for the hand cursor, which onLoad passes to the link.
    lbl_splash.setDragIcon(::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_HAND)));
    setBackground(nullptr, RGB(232, 240, 226));
}

void HelpWindow::onLoad() {
    sizeForClient(440, 280, true);
    txt_help.setReadOnly(true);
    lbl_splash.resize(0, 0);
    lbl_splash.move(1, 1);
    // The two pictures share one area: img_help covers x 308 to 412 and y 25 to 173, img_logo x
    // 295 to 435 and y 58 to 160. The link, starting at y 162, also cuts into img_help, so the
    // page methods must switch all three together.
    img_help.move(308, 25);
    btn_rules.move(300, 214);
    btn_ok.move(300, 270);
    btn_about.move(300, 243);
    txt_help.move(5, 8);
    img_logo.move(295, 58);
    lbl_url.move(315, 162);
    img_help.resize(104, 148);
    img_logo.resize(140, 102);
    lbl_url.setDragIcon(lbl_splash.dragIcon());
    clearIcon();
    centre();

    HFONT text = font("MS Sans Serif", 8.25, false);
    txt_help.setFont(text);
    for (toolkit::Button* b : {&btn_rules, &btn_about, &btn_ok}) b->setFont(text);
    lbl_url.setFont(font("MS Sans Serif", 8.25, true, true));
    lbl_url.setStyle({RGB(0, 0, 255), true});
}

// Each run returns to helpMode's page, even if a button has switched it since. A value other than
// the two constants leaves the page as it is.
void HelpWindow::onActivate() {
    btn_ok.focus();
    if (game_.helpMode == kHelpRules) {
        showRulesPage();
        btn_about.setVisible(true);
    } else if (game_.helpMode == kHelpAbout) {
        showAboutPage();
        btn_about.setVisible(true);
    }
}

void HelpWindow::showRulesPage() {
    DisplayHelp("default.txt");
    img_help.setVisible(true);
    img_logo.setVisible(false);
    lbl_url.setVisible(false);
}

void HelpWindow::showAboutPage() {
    DisplayHelp("qel.txt");
    img_help.setVisible(false);
    img_logo.setVisible(true);
    lbl_url.setVisible(true);
}

void HelpWindow::onClick(toolkit::Button& button) {
    // The buttons switch the page but leave helpMode, which only the board's menu sets.
    switch (button.index()) {
    case kRules: showRulesPage(); break;
    case kAbout: showAboutPage(); break;
    case kOk: unload(); break;
    default: break;
    }
}

// Esc leaves the help as OK does, as in any dialog box.
void HelpWindow::onEscape() { unload(); }

// The file is read afresh on each page switch.
void HelpWindow::DisplayHelp(const std::string& file) {
    txt_help.setText(ReadTextFile(toolkit::programFolder() + "\\" + file));
}

// The bytes come back unchanged, line ends included. readWholeFile clears the text when a read
// fails midway, so half a page is never returned.
std::string HelpWindow::ReadTextFile(const std::string& path) {
    std::string text;
    toolkit::readWholeFile(path, text);  // a missing page is an empty page
    return text;
}

void HelpWindow::onMouseMove(toolkit::Element& element) {
    if (&element == &lbl_url) beginDrag(lbl_url);
}

void HelpWindow::onDragOver(toolkit::Element& over, toolkit::Element&, toolkit::DragState state) {
    if (&over == &lbl_url && state == toolkit::DragState::Leave) endDrag();
}

void HelpWindow::onDragDrop(toolkit::Element& target, toolkit::Element& source) {
    if (&target != &lbl_url || &source != &lbl_url) return;
    if (!toolkit::openWebAddress(*this, kMakerAddress)) {
        toolkit::messageBox(this, "oops, unable to link you there");
    }
}

}  // namespace game
