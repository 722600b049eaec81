// The product's own texts and art through the whole wizard, with the splash and the painted
// background: a screenshot of every step, for people to look at.
#include <gtest/gtest.h>

#include "SetupRun.h"
#include "TestFiles.h"
#include "UiDriver.h"
#include "resources/setup/SetupResources.h"

using setuptest::SetupRun;

namespace {

// A product text file (UTF-8 with LF in the repository) as setup reads it: CR LF.
std::string productFile(const std::string& name) {
    // A file that cannot be read raises DriverError with its name here, before setup is started,
    // instead of leaving an empty text for the wizard to show.
    const auto text = fixture::readFile(ui::sourcePath("resources/product/" + name));
    if (!text) throw ui::DriverError("missing product file " + name);
    std::string out;
    for (char c : *text) {
        // A CR is added unless the output already ends in one, so "a\nb" becomes "a\r\nb" while
        // "a\r\nb" stays as it is. The empty check must come first: back() on an empty string is
        // undefined, and a file may begin with LF.
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}

// Waits for the page with this caption, photographs it as "product_" plus shot and hands back its
// window. It asserts nothing itself: a page that never came is returned as null, so callers must
// check the result before they click on it.
HWND step(const ui::Process& setup, const std::string& caption, const std::string& shot,
          ui::Ms timeout = ui::kDefaultTimeout) {
    HWND page = setuptest::waitForPage(setup, caption, timeout);
    if (page) {
        // The page is left to settle first, or the picture could catch it half painted.
        ui::waitForIdle(page);
        setuptest::screenshot(page, "product_" + shot);
    }
    return page;
}

}  // namespace

TEST(ProductWalkthrough, EveryStepWithTheProductsTexts) {
    SetupRun run("setup.exe", "Pebrix");
    // These switches decide which pages open. The steps below expect them in this order, with the
    // Installing page between Start and Finish, so adding or removing a switch means changing the
    // steps too.
    run.enablePages({"LanguageDialog", "WelcomeDialog", "LicenseDialog", "ReadmeDialog",
                     "UserInfoDialog", "TargetDirectoryDialog", "ProgramGroupDialog", "StartDialog",
                     "FinishDialog"});
    // Marks the language as written, then puts the product's file in its place.
    run.writeLanguage("English", setuptest::IniText());
    run.writeFile("English.dat", productFile("English.dat"));
    run.writeFile("licence.txt", productFile("licence.txt"));
    run.writeFile("readme.txt", productFile("readme.txt"));
    // FALSE lets the copy replace an existing file. The result is not looked at: if the bitmap is
    // not there, the missing splash window fails the test further down.
    CopyFileA(ui::buildPath("setup/art/setup.bmp").c_str(), run.file("splash.bmp").c_str(), FALSE);
    // The files written above are reached through %SetupDir%, while the Finish page names files
    // through %AppDir%, where the installation puts them. Both Finish boxes are shown but start
    // unchecked.
    run.ini()
        .set("GENERAL_INFO", "ProductVersion", "1.0")
        .set("GENERAL_INFO", "CopyrightNotice", "Copyright 2026 Pebrix Games")
        .set("SETUP_INFO", "RequiredDiskSpace", "2048")
        .set("DIALOGS", "SplashWindow", "Y")
        .set("DIALOGS", "SetupWindow", "Y")
        .set("SPLASH_WINDOW", "Bitmap_Pathname", "%SetupDir%\\splash.bmp")
        .set("LICENSE_DIALOG", "License_Pathname", "%SetupDir%\\licence.txt")
        .set("README_DIALOG", "Readme_Pathname", "%SetupDir%\\readme.txt")
        .set("SETUP_WINDOW", "WindowTitle", "Pebrix Setup")
        .set("SETUP_WINDOW", "GradientFill", "Y")
        .set("SETUP_WINDOW", "ColorFrom", "1E6E14")
        .set("SETUP_WINDOW", "ColorTo", "051E02")
        .set("SETUP_WINDOW", "Heading", "Pebrix")
        .set("SETUP_WINDOW", "HeadingFont", "Arial,-48,700,1,0,0")
        .set("SETUP_WINDOW", "HeadingColor", "FFFFFF")
        .set("SETUP_WINDOW", "HeadingAlignment", "0")
        .set("SETUP_WINDOW", "Heading3D", "Y")
        .set("SETUP_WINDOW", "Subheading", "The golf sliding-tile puzzle")
        .set("SETUP_WINDOW", "SubheadingFont", "Arial,-24,400,1,0,0")
        .set("SETUP_WINDOW", "SubheadingColor", "A0F0FF")
        .set("SETUP_WINDOW", "SubheadingAlignment", "0")
        .set("SETUP_WINDOW", "Subheading3D", "Y")
        .set("SETUP_WINDOW", "Footer", "%Copyright%")
        .set("SETUP_WINDOW", "FooterFont", "Arial,-14,400,0,0,0")
        .set("SETUP_WINDOW", "FooterColor", "E0E0E0")
        .set("SETUP_WINDOW", "FooterAlignment", "2")
        .set("SETUP_WINDOW", "Footer3D", "N")
        .set("FINISH_DIALOG", "Show_ViewReadme_CheckBox", "yes")
        .set("FINISH_DIALOG", "Show_ViewReadme_Checked", "no")
        .set("FINISH_DIALOG", "Readme_Pathname", "%AppDir%\\readme.txt")
        .set("FINISH_DIALOG", "Show_RunApplication_CheckBox", "yes")
        .set("FINISH_DIALOG", "Show_RunApplication_Checked", "no")
        .set("FINISH_DIALOG", "Application_Pathname", "%AppDir%\\Pebrix.exe");
    // Forty more folders, d0 to d39, give the installation extra work, so the Installing page can
    // be caught while its bar is moving.
    for (int i = 0; i < 40; ++i)
        run.ini().line("APPLICATION_FOLDERS", "%AppDir%\\d" + std::to_string(i));

    ui::Process setup = run.start();
    // The splash has no title, so it is found by its window class within setup's own process.
    HWND splash = ui::waitForWindow({"", "OrmSetupSplash", setup.id()});
    ASSERT_NE(splash, nullptr) << ui::describeWindows(setup.id());
    ui::waitForIdle(splash);
    // A null window stands for the whole screen, which shows the splash in its surroundings.
    ui::saveScreenshot(nullptr, "setup_product_splash_screen");

    HWND p = step(setup, "Select Language", "language");
    ASSERT_NE(p, nullptr);
    // The title is the WindowTitle set above. The background is looked for once the first page is
    // up, and it must be a different window from that page.
    HWND background = ui::waitForWindow({"Pebrix Setup", "OrmSetup", setup.id()});
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(IsZoomed(background));
    // By the time the first page shows, the splash must be gone. IsWindowVisible also returns
    // false for a window that has been destroyed, so hiding and destroying both pass.
    EXPECT_FALSE(IsWindowVisible(splash));
    ui::saveScreenshot(nullptr, "setup_product_background_screen");
    ui::clickButton(p, IDC_NEXT);

    p = step(setup, "Welcome", "welcome");
    ASSERT_NE(p, nullptr);
    // Cancel leads to a confirmation, and the button with the id IDC_BACK on it resumes the
    // wizard. The Welcome window lives on behind it, so p can be used again once the confirmation
    // has gone.
    ui::clickButton(p, IDCANCEL);
    HWND confirm = step(setup, "Exit Setup", "exit_setup");
    ASSERT_NE(confirm, nullptr);
    ui::clickButton(confirm, IDC_BACK);
    ASSERT_TRUE(ui::waitForWindowGone(confirm));
    ui::clickButton(p, IDC_NEXT);

    p = step(setup, "Software License Agreement", "license");
    ASSERT_NE(p, nullptr);
    // The licence page moves on with Yes; it has no Next button.
    ui::clickButton(p, IDYES);
    p = step(setup, "Readme Information", "readme");
    ASSERT_NE(p, nullptr);
    ui::clickButton(p, IDC_NEXT);
    p = step(setup, "User Information", "user_info");
    ASSERT_NE(p, nullptr);
    ui::clickButton(p, IDC_NEXT);
    p = step(setup, "Choose Destination Location", "target_directory");
    ASSERT_NE(p, nullptr);
    ui::clickButton(p, IDC_BROWSE);
    HWND browser = step(setup, "Choose Folder", "choose_folder");
    ASSERT_NE(browser, nullptr);
    // The folder browser is cancelled, so the target directory stays as it was, and it must have
    // closed before the page behind it gets the next click.
    ui::clickButton(browser, IDCANCEL);
    ASSERT_TRUE(ui::waitForWindowGone(browser));
    ui::clickButton(p, IDC_NEXT);
    p = step(setup, "Select Program Folder", "program_group");
    ASSERT_NE(p, nullptr);
    ui::clickButton(p, IDC_NEXT);
    p = step(setup, "Start Copying Files", "start");
    ASSERT_NE(p, nullptr);
    ui::clickButton(p, IDC_NEXT);

    // This page is awaited without step(), because the picture is wanted at a chosen moment of the
    // progress and not as soon as the page is idle.
    p = setuptest::waitForPage(setup, "Installing Pebrix");
    ASSERT_NE(p, nullptr);
    // The lambda reads the bar again on each poll, so the picture shows it partly filled.
    ui::waitUntil([&] { return ui::progress(p, IDC_PROGRESS).position >= 20; });
    setuptest::screenshot(p, "product_install");
    ui::saveScreenshot(nullptr, "setup_product_install_screen");

    // The Finish page opens after the installation has ended, hence the longer wait of 20 seconds.
    p = step(setup, "Setup Complete", "finish", ui::Ms(20000));
    ASSERT_NE(p, nullptr);
    ui::clickButton(p, IDC_FINISH);
    auto exit = setup.waitForExit(ui::Ms(15000));
    // The exit code is empty if setup is still running after 15 seconds, so this check has to come
    // before the dereference.
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0u);
}
