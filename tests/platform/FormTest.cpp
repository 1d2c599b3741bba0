// No handler takes the program down: what a handler throws becomes a
// message box and the program goes on.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "Exceptions.h"
#include "Form.h"
#include "PaintBox.h"
#include "WidgetDoubles.h"

namespace {

// A form whose own close handler fails.
class FailingForm : public Form {
protected:
    void closeEvent(QCloseEvent*) override { throw Exception("Unable to write to /x.ini"); }
};

TEST(HandlerGuard, WhatAHandlerThrowsIsShownWithTheProgramsTitle) {
    struct Case {
        const char* name;
        std::function<void()> handler;
        QString expected;
    };
    const Case cases[] = {
        {"our exception", [] { throw ConvertError("'x' is not a valid integer value"); },
         "'x' is not a valid integer value"},
        {"a standard one", [] { throw std::runtime_error("kaputt"); }, "kaputt"},
        {"anything else", [] { throw 42; }, ""},
    };
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        bool ran = false;
        QObject context;
        QTimer::singleShot(0, &context, Guard([&] {
                               ran = true;
                               c.handler();
                           }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran) << c.name;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes.shown[0].text, c.expected) << c.name;
        EXPECT_EQ(boxes.shown[0].caption, "Kavalkado") << c.name;
    }
}

TEST(HandlerGuard, NotifyHandlersTakeTheSenderOrNothing) {
    QObject sender;
    QObject* seen = nullptr;
    int calls = 0;
    TNotifyEvent withSender = Guard([&](QObject* s) { seen = s; });
    TNotifyEvent without = Guard([&] { ++calls; });
    withSender(&sender);
    without(&sender);
    EXPECT_EQ(seen, &sender);
    EXPECT_EQ(calls, 1);
}

TEST(HandlerGuard, TheFormsOwnHandlersAreGuardedToo) {
    ScriptedMessageBoxes boxes;
    FailingForm form;
    form.show();
    // A failed close handler keeps the form open.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unable to write to /x.ini");
}

TEST(Form, TheCaptionSkinsRoomIsKeptFreeByTheLayout) {
    Form form;
    // A window lays out its pages without margins of its own, as the main
    // window does; the skin's room must survive that.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    form.resize(200, 100);
    EXPECT_EQ(form.CaptionSkinHeight(), 0);
    form.SetCaptionSkinMargins(QMargins(4, 22, 4, 4));
    EXPECT_EQ(form.CaptionSkinHeight(), 22);
    EXPECT_EQ(form.contentsRect(), QRect(4, 22, 192, 74));
    layout->activate();
    EXPECT_EQ(page->geometry(), QRect(4, 22, 192, 74));
}

TEST(Form, ABackgroundOverTheWholeClientLeavesTheCaptionSkinsRoomFree) {
    Form form;
    auto* background = new TPaintBox(&form);
    background->SetAlignClient(true);
    form.resize(200, 100);
    form.show();
    EXPECT_EQ(background->geometry(), QRect(0, 0, 200, 100));
    // A dialog's background must not paint over the caption drawn above it.
    form.SetCaptionSkinMargins(QMargins(4, 22, 4, 4));
    EXPECT_EQ(background->geometry(), QRect(4, 22, 192, 74));
    form.resize(300, 150);
    EXPECT_EQ(background->geometry(), QRect(4, 22, 292, 124));
}

TEST(Form, ControlsAtFixedPlacesMoveWithTheClientAreaAndKeepTheirRoom) {
    Form form;
    form.setFixedSize(200, 100);
    auto* button = new QWidget(&form);
    button->setGeometry(8, 8, 50, 20);
    form.SetCaptionSkinMargins(QMargins(4, 22, 4, 4));
    EXPECT_EQ(button->geometry(), QRect(12, 30, 50, 20));
    EXPECT_EQ(form.size(), QSize(208, 126));
    EXPECT_EQ(form.contentsRect(), QRect(4, 22, 200, 100));
    // Taking the skin off gives everything back.
    form.SetCaptionSkinMargins(QMargins());
    EXPECT_EQ(button->geometry(), QRect(8, 8, 50, 20));
    EXPECT_EQ(form.size(), QSize(200, 100));
}

} // namespace
