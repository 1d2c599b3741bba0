// The owner-drawn lists and the window around them. The window opens as
// large as the lists need to show their rows whole, where the screen has
// room; at its smallest size, 800 x 600, in both looks, every row can be
// seen whole, on the post page without scrolling, elsewhere through the
// list's horizontal scroll bar; a larger window gives the lists its room.
// The post editor's layout stays still while posts come and are shown.
//
// The tests of WindowStart run on the test's screen, and again on screens
// of 1920 x 1080 and 1024 x 768 (KAVALKADO_TEST_SCREEN, see gui_main).

#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <map>

#include "Btchkbox.h"
#include "Lbbutton.h"
#include "MainFixture.h"
#include "PageControl.h"
#include "Panel.h"
#include "QtCanvas.h"
#include "RadioGroup.h"
#include "Utils.h"
#include "WindowPlacement.h"

namespace {

std::string Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

class WideLists : public MainWindow {
protected:
    void TearDown() override {
        if (form)
            form->SetModified(false);
    }

    // Rows with everything a row can show, in the widest forms the
    // values take, and names too long for their columns.
    void WideEvent() {
        const struct {
            uint8_t bewertung;
            bool deciding;
        } posts[] = {
            {kJudgePointsThenTime, true}, {kJudgeTimeThenPoints, false}, {kJudgePoints, false}};
        int32_t position = 0;
        for (const auto& given : posts) {
            PostenData* post = form->Posten->Add();
            post->Titel = "Posten " + std::to_string(++position) +
                          " Geschicklichkeitsparcours mit \xDC"
                          "berqueren des Baches und R\xFC"
                          "ckw\xE4rtsrichten";
            post->Position = position;
            post->Bewertung = given.bewertung;
            post->Entscheidung = given.deciding;
            post->ZielPunkte = 9999.98;
            post->ZielZeit = 59 * 60.0 / 86400 + 59.99 / 86400;
        }
        for (int32_t id = 1; id <= 30; ++id) {
            StarterData* s = form->Starter->Add();
            s->Id = id;
            s->StartNummer = id;
            s->GruppenName = "Equipe Z\xFCrcher Unterland Nord-Ost " + std::to_string(id);
            s->Kategorie = 2;
            s->Reiter[0] = "J\xFCrg M\xFCller-H\xE4nggi von Wattenwyl";
            s->Reiter[1] = "Anna-Barbara Sch\xF6nenberger-Bl\xE4ttler";
            s->Pferd[0] = "Blitz \xFC"
                          "ber Stock und Stein vom Hof am Zugerberg";
            s->Pferd[1] = "Odin";
            s->WunschStart = 10.0 / 24;
            s->IstStart = (10.0 + id / 60.0) / 24;
            s->Anhaenger = true;
            s->Startgeld = false;
        }
        form->RefreshPostenLists(true);
        for (int32_t i = 1; i <= form->Posten->Count(); ++i)
            for (int32_t k = 1; k <= form->Posten->At(i)->Werte.Count(); ++k) {
                ValueData* result = form->Posten->At(i)->Werte.At(k);
                result->Punkte = 8888.88;
                result->Zeit = ParseZeit("58:58.88");
                result->Erfasst = 1;
            }
        form->RefreshStarterLists();
        form->SetModified(false);
    }

    // Shows page with a post and a patrol chosen, so that the entry rows
    // show values, and lets the layout settle.
    void ShowPage(QWidget* page) {
        form->Pages->setCurrentWidget(page);
        for (TListBox* list : page->findChildren<TListBox*>())
            list->SetItemIndex(0);
        if (page == form->tabEingabe)
            form->ShowEingabe(0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The row as the list paints it, on a wide image.
    static QImage PaintedRow(TListBox* list, int row) {
        constexpr int kWide = 1200;
        const int height = list->ItemHeightOf(row);
        QImage image(kWide, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QtCanvas canvas(painter, list->palette());
        canvas.Brush.SetColor(clWindow);
        canvas.Font.Color = clWindowText;
        list->OnDrawItem(list, row, canvas, Rect(0, 0, kWide, height), false);
        return image;
    }
    // How far the row's text and icons reach: each pixel line's ground is
    // one colour from end to end.
    static int PaintedWidth(TListBox* list, int row) {
        const QImage image = PaintedRow(list, row);
        int right = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb ground = image.pixel(image.width() - 1, y);
            for (int x = image.width() - 1; x > right; --x)
                if (image.pixel(x, y) != ground) {
                    right = x + 1;
                    break;
                }
        }
        return right;
    }
    // Scrolled to its end, the list shows row (not the selected one) as
    // painted, up to its last pixel.
    static void ExpectEndShownScrolled(TListBox* list, int row) {
        QScrollBar* bar = list->horizontalScrollBar();
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        const QImage shown =
            list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage painted = PaintedRow(list, row);
        const QRect cell = list->visualItemRect(list->item(row));
        int differing = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, cell.top() + y) != painted.pixel(x + bar->value(), y);
        EXPECT_EQ(differing, 0);
        bar->setValue(0);
    }
    static int WidestRow(TListBox* list) {
        int widest = 0;
        for (int row = 0; row < list->count(); ++row)
            widest = std::max(widest, PaintedWidth(list, row));
        return widest;
    }

    // Each look in turn, the new one (the starting look) first.
    template <typename Check> void InBothLooks(const Check& check) {
        for (bool newLook : {true, false}) {
            SCOPED_TRACE(newLook ? "new look" : "classic look");
            if (form->chkNewLook->Checked() != newLook)
                form->chkNewLook->Click();
            check();
        }
    }

    struct ListOnPage {
        QWidget* page;
        TListBox* list;
    };
    std::vector<ListOnPage> Lists() const {
        return {{form->tabMain, form->lstPosten},
                {form->tabStarter, form->lstStarter},
                {form->tabEingabe, form->lstEingabePosten},
                {form->tabEingabe, form->lstEingabePatrouille}};
    }
    // Every list shows its widest row whole, without scrolling.
    void ExpectRowsWhole() {
        for (const ListOnPage& c : Lists()) {
            SCOPED_TRACE(c.list->objectName().toStdString());
            ShowPage(c.page);
            EXPECT_GE(c.list->viewport()->width(), WidestRow(c.list));
            EXPECT_EQ(c.list->horizontalScrollBar()->maximum(), 0);
        }
    }
};

class ListGeometry : public WideLists {
protected:
    void SetUp() override {
        Open();
        form->resize(kMainFormSize);
        WideEvent();
    }
};

TEST_F(ListGeometry, EveryRowCanBeSeenWholeAtTheSmallestSize) {
    const struct {
        QWidget* page;
        TListBox* list;
        bool wholeWithoutScrolling;
    } lists[] = {
        {form->tabMain, form->lstPosten, true},
        {form->tabStarter, form->lstStarter, false},
        {form->tabEingabe, form->lstEingabePosten, false},
        {form->tabEingabe, form->lstEingabePatrouille, false},
    };
    InBothLooks([&] {
        for (const auto& c : lists) {
            SCOPED_TRACE(c.list->objectName().toStdString());
            ShowPage(c.page);
            const int painted = WidestRow(c.list);
            // Further than any of these lists was wide before: the patrol
            // rows end with the trailer's icon, the post rows with their
            // second target or value.
            ASSERT_GT(painted, 440);
            const int reach =
                c.list->viewport()->width() + c.list->horizontalScrollBar()->maximum();
            EXPECT_GE(reach, painted);
            if (c.wholeWithoutScrolling) {
                EXPECT_GE(c.list->viewport()->width(), painted);
                EXPECT_EQ(c.list->horizontalScrollBar()->maximum(), 0);
            } else if (c.list->viewport()->width() < painted) {
                EXPECT_TRUE(c.list->horizontalScrollBar()->isVisible());
                ExpectEndShownScrolled(c.list, 1);
            }
        }
    });
}

// The post editor gave the post list its room; none of its controls may
// be cut short for it.
TEST_F(ListGeometry, ThePostEditorKeepsEveryControlWhole) {
    InBothLooks([&] {
        ShowPage(form->tabMain);
        for (QWidget* control : form->Panel2->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->sizeHint().isEmpty())
                continue;
            SCOPED_TRACE(control->objectName().toStdString() + " " +
                         control->metaObject()->className());
            EXPECT_GE(control->width(), control->sizeHint().width());
            EXPECT_GE(control->height(), control->minimumSizeHint().height());
            EXPECT_TRUE(form->Panel2->rect().contains(
                QRect(control->mapTo(form->Panel2, QPoint(0, 0)), control->size())));
        }
    });
}

TEST_F(ListGeometry, ALargerWindowGivesTheListsItsRoom) {
    const struct {
        QWidget* page;
        TListBox* list;
        QWidget* beside;
    } lists[] = {
        {form->tabMain, form->lstPosten, form->Panel2},
        {form->tabStarter, form->lstStarter, form->Panel4},
        {form->tabEingabe, form->lstEingabePosten, nullptr},
        {form->tabEingabe, form->lstEingabePatrouille, nullptr},
    };
    std::vector<int> widths, besides;
    for (const auto& c : lists) {
        ShowPage(c.page);
        widths.push_back(c.list->width());
        besides.push_back(c.beside ? c.beside->width() : 0);
    }
    form->resize(1200, 800);
    for (size_t i = 0; i < std::size(lists); ++i) {
        const auto& c = lists[i];
        SCOPED_TRACE(c.list->objectName().toStdString());
        ShowPage(c.page);
        // The two lists of the entry page share the room.
        EXPECT_GE(c.list->width(), widths[i] + (c.beside ? 400 : 200) - 2);
        if (c.beside) {
            EXPECT_EQ(c.beside->width(), besides[i]);
        }
        EXPECT_EQ(c.list->horizontalScrollBar()->maximum(), 0);
    }
}

class WindowStart : public WideLists {
protected:
    // The screen's available area, checked to be the one the test run
    // asked for.
    static QRect Area() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (const char* asked = std::getenv("KAVALKADO_TEST_SCREEN")) {
            EXPECT_EQ(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()),
                      QString::fromLatin1(asked));
        }
        return area;
    }
};

TEST_F(WindowStart, OpensAsLargeAsItsListsNeedWhereTheScreenHasRoom) {
    const QRect area = Area();
    const QSize smallest = kMainFormSize;
    const struct {
        const char* what;
        const char* form; // the settings' window position, "" for none
        QPoint corner;
    } corners[] = {
        {"first run", "", QPoint(100, 100)},
        // The smallest window fits there, a larger one only further left.
        {"near the right edge", "", QPoint(area.right() + 1 - smallest.width() - 10, 40)},
    };
    for (const auto& c : corners) {
        for (bool newLook : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (newLook ? ", new look" : ", classic look"));
            std::string settings = "[Optionen]\nNewLook=" + std::string(newLook ? "1" : "0") + "\n";
            if (c.corner != QPoint(100, 100))
                settings += "[Form]\nTop=" + std::to_string(c.corner.y()) +
                            "\nLeft=" + std::to_string(c.corner.x()) + "\n";
            WriteSettings(settings);
            Open();
            const QRect window = form->frameGeometry();
            // It only grows from where it was put, and only into the area.
            EXPECT_GE(window.width(), smallest.width());
            EXPECT_GE(window.height(), smallest.height());
            EXPECT_LE(window.left(), c.corner.x());
            EXPECT_LE(window.top(), c.corner.y());
            EXPECT_GE(window.right() + 1, c.corner.x() + smallest.width());
            EXPECT_GE(window.bottom() + 1, c.corner.y() + smallest.height());
            if (area.contains(QRect(c.corner, smallest))) {
                EXPECT_TRUE(area.contains(window));
            }
            // Where the room right of the corner suffices, the corner stays.
            if (c.corner.x() + window.width() <= area.right() + 1) {
                EXPECT_EQ(window.left(), c.corner.x());
            }
            WideEvent();
            // A window narrower than the screen's area had all the room
            // its lists asked for; in either look.
            if (window.width() < area.width())
                InBothLooks([&] { ExpectRowsWhole(); });
            Destroy();
        }
    }
}

TEST_F(WindowStart, AMaximisedWindowRestoresToTheSizeItsListsNeed) {
    Open();
    const QRect normal = form->geometry();
    Destroy();
    WriteSettings("[Form]\nInitMax=1\n");
    Open();
    EXPECT_TRUE(form->isMaximized());
    form->showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(form->geometry()), Text(normal));
    WideEvent();
    if (form->frameGeometry().width() < Area().width())
        InBothLooks([&] { ExpectRowsWhole(); });
}

class PostEditorLayout : public WideLists {};

// Showing a post's weight moved the editor a few pixels, and the post
// list's edge with it.
TEST_F(PostEditorLayout, StaysStillAsPostsComeAndAreShown) {
    Open();
    // Where each named control of the page stands in the window.
    auto layout = [&] {
        QCoreApplication::processEvents();
        std::map<std::string, std::string> places;
        for (QWidget* w : form->tabMain->findChildren<QWidget*>())
            if (w->isVisible() && !w->objectName().isEmpty())
                places[w->objectName().toStdString()] =
                    Text(QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()));
        return places;
    };
    InBothLooks([&] {
        form->SetModified(false);
        form->acNewExecute();
        ShowPage(form->tabMain);
        const auto before = layout();
        ASSERT_TRUE(before.count("lblGewichtung"));
        for (const char* title : {"Wassergraben", "Brücke"}) {
            form->txtPostenTitel->setText(QString::fromUtf8(title));
            QTest::mouseClick(form->btnZufuegen, Qt::LeftButton);
            EXPECT_EQ(layout(), before) << title;
        }
        // The row shows its post in the editor, weight 90% among it.
        ClickRow(form->lstPosten, 0);
        ASSERT_EQ(form->lblGewichtung->text(), QStringLiteral("90%"));
        const auto shown = layout();
        for (const auto& [name, place] : before) {
            ASSERT_TRUE(shown.count(name)) << name;
            EXPECT_EQ(shown.at(name), place) << name;
        }
    });
}

} // namespace
