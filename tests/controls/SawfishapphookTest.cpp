// The caption hook: which windows get a caption, once, and that it ends
// with its window.

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

#include "Dialogs.h"
#include "Form.h"
#include "Sawfishapphook.h"
#include "Sawfishcaption.h"

namespace {

// Only direct children are counted, so the tests see 0 or 1 for a window whose caption sits right
// under it; a caption placed deeper inside the window's widgets would not show up here.
int CaptionsOf(const QWidget& window) {
    return static_cast<int>(
        window.findChildren<TSawfishCaption*>(QString(), Qt::FindDirectChildrenOnly).size());
}

// Each test in this fixture starts with the hook installed and leaves it removed; WinList reaches
// the manager's list of skinned windows, holding one child per window it has given a caption.
class SawfishHook : public ::testing::Test {
protected:
    // InstallSawfishHook returns false when a hook is already in place, so a hook left over by an
    // earlier test fails here rather than being shared silently.
    void SetUp() override { ASSERT_TRUE(InstallSawfishHook()); }
    void TearDown() override { RemoveSawfishHook(true); }
    DataStore& WinList() { return SawfishManager()->WinList(); }
};

// Not a fixture test, so it begins with no hook. A second install returns false and keeps the same
// manager, removal clears the manager to null, and every removal with nothing installed returns
// false.
TEST(SawfishHookInstall, InstallsOnceAndRemovesOnce) {
    EXPECT_FALSE(RemoveSawfishHook(false));
    EXPECT_TRUE(InstallSawfishHook());
    TSawfishManager* first = SawfishManager();
    EXPECT_FALSE(InstallSawfishHook());
    EXPECT_EQ(SawfishManager(), first);
    EXPECT_TRUE(RemoveSawfishHook(true));
    EXPECT_EQ(SawfishManager(), nullptr);
    EXPECT_FALSE(RemoveSawfishHook(true));
}

TEST(SawfishHookInstall, FailsOffTheApplicationsThread) {
    // Starts true so the expectation only passes if the call on the other thread really returned
    // false.
    bool installed = true;
    std::thread other([&] { installed = InstallSawfishHook(); });
    other.join();
    EXPECT_FALSE(installed);
    // A false here shows that the failed install left nothing behind to remove.
    EXPECT_FALSE(RemoveSawfishHook(true));
}

TEST_F(SawfishHook, AWindowIsSkinnedBeforeItIsShownAndTheCaptionEndsWithIt) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Fenster"));
    window->show();
    EXPECT_EQ(CaptionsOf(*window), 1);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(WinList().ChildCount(), 1);
    // The list is keyed by KeyOf of the window, and that entry's pointer cell holds the window's
    // own caption.
    DataStore* node = WinList().Get(TSawfishManager::KeyOf(window.get()));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->PointerCell(), window->findChild<TSawfishCaption*>());
    // Shown again: still one.
    window->hide();
    window->show();
    EXPECT_EQ(CaptionsOf(*window), 1);
    EXPECT_FALSE(SawfishManager()->AddWindow(window.get()));
    // Destroying the window alone, with no call to RemoveWindow, drops its entry from the list.
    window.reset();
    EXPECT_EQ(WinList().ChildCount(), 0);
}

// Five kinds are refused: no title, popup, tooltip, already frameless, and a window that
// customises away its title bar; none is listed, and RemoveWindow on an unlisted window returns
// false.
TEST_F(SawfishHook, UnsuitableWindowsAreLeftAlone) {
    QWidget untitled;
    untitled.show();
    QWidget popup(nullptr, Qt::Popup);
    popup.setWindowTitle(QStringLiteral("Popup"));
    popup.show();
    QWidget tip(nullptr, Qt::ToolTip);
    tip.setWindowTitle(QStringLiteral("Tip"));
    tip.show();
    QWidget frameless(nullptr, Qt::FramelessWindowHint);
    frameless.setWindowTitle(QStringLiteral("Frameless"));
    frameless.show();
    QWidget noTitleBar(nullptr, Qt::Window | Qt::CustomizeWindowHint);
    noTitleBar.setWindowTitle(QStringLiteral("No bar"));
    noTitleBar.show();
    // The title is streamed so a failing case names itself; the untitled window prints an empty
    // title.
    for (QWidget* w : {&untitled, &popup, &tip, &frameless, &noTitleBar})
        EXPECT_EQ(CaptionsOf(*w), 0) << w->windowTitle().toStdString();
    EXPECT_EQ(WinList().ChildCount(), 0);
    EXPECT_FALSE(SawfishManager()->RemoveWindow(&untitled));
}

// The hook looks again at every show, so a window refused while untitled is taken once it has a
// title.
TEST_F(SawfishHook, AWindowTitledLaterIsSkinnedWhenNextShown) {
    QWidget window;
    window.show();
    EXPECT_EQ(CaptionsOf(window), 0);
    window.hide();
    window.setWindowTitle(QStringLiteral("Jetzt mit Titel"));
    window.show();
    EXPECT_EQ(CaptionsOf(window), 1);
}

TEST_F(SawfishHook, AFormWithItsOwnCaptionIsSkipped) {
    Form form;
    form.setWindowTitle(QStringLiteral("Kavalkado"));
    // A caption made directly under the form before it is shown is what makes the hook skip the
    // form: the count stays at that one caption and the form is never listed.
    new TSawfishCaption(&form);
    form.show();
    EXPECT_EQ(CaptionsOf(form), 1);
    EXPECT_EQ(WinList().ChildCount(), 0);
}

TEST_F(SawfishHook, AMessageBoxIsSkinnedOnceAndAnswers) {
    int captions = -1;
    bool frameless = false;
    int listed = -1;
    // A zero delay fires once the message box's own event loop is running, so the box is the
    // active modal widget by then.
    QTimer::singleShot(0, [&] {
        // Record here and check after the box returns: a failed assertion in
        // the timer would leave the box open and the test waiting forever.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Closing whatever else is modal lets MessageBox return; the recorded values keep
            // their starting -1 and false, so the checks below fail.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        captions = CaptionsOf(*box);
        frameless = box->windowFlags().testFlag(Qt::FramelessWindowHint);
        listed = WinList().ChildCount();
        bool answered = false;
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(QLatin1Char('&')) == QLatin1String("Nein")) {
                b->click();
                answered = true;
            }
        // Rejecting guarantees the box closes even when no button has the expected text.
        if (!answered)
            box->reject();
    });
    EXPECT_EQ(MessageBox("Wirklich?", "Frage", MsgButtons::YesNo, MsgIcon::Question), mrNo);
    EXPECT_EQ(captions, 1);
    EXPECT_TRUE(frameless);
    EXPECT_EQ(listed, 1);
    // After the box has returned and gone, its entry has left the list.
    EXPECT_EQ(WinList().ChildCount(), 0);
}

TEST_F(SawfishHook, KeysNameTheWholeAddress) {
    QWidget a;
    QWidget b;
    // The key is the decimal text of the full pointer value taken as quintptr, so two distinct
    // widgets get different keys.
    EXPECT_EQ(TSawfishManager::KeyOf(&a), std::to_string(reinterpret_cast<quintptr>(&a)));
    EXPECT_NE(TSawfishManager::KeyOf(&a), TSawfishManager::KeyOf(&b));
}

TEST_F(SawfishHook, RemovingAWindowOrTheManagerGivesTheFrameBack) {
    QWidget one;
    one.setWindowTitle(QStringLiteral("Eins"));
    one.show();
    QWidget two;
    two.setWindowTitle(QStringLiteral("Zwei"));
    two.show();
    // Removal succeeds only once; the window loses its caption and the frameless flag.
    EXPECT_TRUE(SawfishManager()->RemoveWindow(&one));
    EXPECT_FALSE(SawfishManager()->RemoveWindow(&one));
    EXPECT_EQ(CaptionsOf(one), 0);
    EXPECT_FALSE(one.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Removing the hook itself takes the captions from every remaining window, gives the frame
    // back and leaves the window shown.
    EXPECT_TRUE(RemoveSawfishHook(true));
    EXPECT_EQ(CaptionsOf(two), 0);
    EXPECT_FALSE(two.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(two.isVisible());
    // Reinstalling leaves the hook in place for TearDown, as in every other fixture test.
    ASSERT_TRUE(InstallSawfishHook()); // for TearDown
}

} // namespace
