// The Database window's colours on a dark desktop: the status messages keep
// their own colours, and colours left to the palette stay readable.
#include "query/ui/frmRecords.h"

#include "SqliteFiles.h"
#include "TestProgress.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "app/ui/ColorPalette.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "query/ui/dlgAsync.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>

namespace {

// Runs the Database window under a dark application palette and reads back the colours its
// controls end up with. The fixture saves the application's palette, puts the dark one in its
// place, makes a small SQLite file and connects windows to it through open(). The tests look
// controls up by name and compare their palette roles, and for the status box the painted pixels
// too. The palette belongs to the whole process, so it is set before a window exists and put back
// once the windows are gone.
QPalette darkPalette() {
    QPalette pal;
    // Which group a widget reads depends on whether its window is active, so both groups get the
    // same colours. The Disabled group is not set and keeps its defaults.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Window, QColor(45, 45, 45));
        pal.setColor(group, QPalette::WindowText, QColor(230, 230, 230));
        pal.setColor(group, QPalette::Base, QColor(30, 30, 30));
        pal.setColor(group, QPalette::Text, QColor(230, 230, 230));
        pal.setColor(group, QPalette::Button, QColor(53, 53, 53));
        pal.setColor(group, QPalette::ButtonText, QColor(230, 230, 230));
        pal.setColor(group, QPalette::Highlight, QColor(20, 40, 110));
        pal.setColor(group, QPalette::HighlightedText, QColor(230, 230, 230));
    }
    return pal;
}

QColor colourOf(quint32 value) {
    return QColor(RedOf(value), GreenOf(value), BlueOf(value));
}

class RecordsColours : public ::testing::Test {
protected:
    void SetUp() override {
        mSaved = QApplication::palette();
        QApplication::setPalette(darkPalette());
        const QString file = testFolder() + QStringLiteral("/colours.db");
        db::Connection setup;
        setup.setConnectionString(sqliteString(file));
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE t(a TEXT)"));
        setup.execute(QStringLiteral("INSERT INTO t VALUES ('x')"));
        setup.close();
        mFile = file;
    }
    void TearDown() override {
        // The windows go before the palette is put back, so none has to restyle itself on the way
        // out. A QPointer whose window is already gone is null, and deleting null does nothing.
        for (const QPointer<frmRecords>& w : mWindows)
            delete w.data();
        UnloadTestProgress();
        QApplication::setPalette(mSaved);
    }
    // The window joins mWindows before Connect is tried, so TearDown deletes it even when the
    // connection fails and the caller gets nullptr.
    frmRecords* open(GridColours colours = {}) {
        auto* w = new frmRecords(TestProgress);
        mWindows.append(w);
        if (!w->Connect(sqliteString(mFile), QString(), QString(), QStringLiteral("Colours"), false,
                        colours))
            return nullptr;
        w->resize(640, 400);
        return w;
    }

    QPalette mSaved;
    QString mFile;
    QList<QPointer<frmRecords>> mWindows;
};

}  // namespace

TEST_F(RecordsColours, StatusMessagesKeepTheirColoursOnADarkDesktop) {
    frmRecords* w = open();
    ASSERT_NE(w, nullptr);
    // SetStatus gets colour; shown is the background expected afterwards. All rows run in order on
    // one window, so a row with append set adds to the message of the row above it, and moving
    // rows changes what they test.
    struct Case {
        const char* text;
        quint32 colour;
        bool append;
        quint32 shown;
    };
    const Case cases[] = {
        {"Connected.", StatusColour::Black, false, StatusColour::Black},
        {"Re-connected. [Interrupted]", StatusColour::DarkRed, false, StatusColour::DarkRed},
        {"no such table: x", StatusColour::Error, false, StatusColour::Error},
        {"3 record(s).", StatusColour::Records, false, StatusColour::Records},
        {"[Interrupted]", StatusColour::DarkRed, true, 0xBF007F},
        {"2 record(s) affected.", StatusColour::Affected, false, StatusColour::Affected},
        {"[1 error(s) occurred]", StatusColour::Warnings, true, 0x00BFFF},
        {"Execution completed.", StatusColour::Completed, false, StatusColour::Completed},
        {"Execution cancelled.", StatusColour::DarkRed, false, StatusColour::DarkRed},
    };
    for (const Case& c : cases) {
        w->SetStatus(QString::fromUtf8(c.text), c.colour, c.append, false, false);
        ASSERT_EQ(w->status().background, c.shown) << c.text;
        const QPalette p = Control<QPlainTextEdit>(w, "txtStatus")->palette();
        EXPECT_EQ(p.color(QPalette::Base), colourOf(c.shown)) << c.text;
        EXPECT_EQ(p.color(QPalette::Text), QColor(Qt::white)) << c.text;
        // Selected text shows reversed, whatever the desktop's highlight.
        EXPECT_EQ(p.color(QPalette::Highlight), QColor(Qt::white)) << c.text;
        EXPECT_EQ(p.color(QPalette::HighlightedText), colourOf(c.shown)) << c.text;

        // Painted: the message's background behind white text.
        const QImage image = Control<QPlainTextEdit>(w, "txtStatus")
                                 ->grab()
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        // The point is three quarters across and half way down, outside the left half where the
        // text is looked for below.
        EXPECT_EQ(QColor(image.pixel(image.width() * 3 / 4, image.height() / 2)), colourOf(c.shown))
            << c.text;
        bool white = false;
        // Smoothed glyph edges blend with the background, so a single fully white pixel is enough,
        // and both loops stop at the first one.
        for (int y = 0; y < image.height() && !white; ++y)
            for (int x = 0; x < image.width() / 2 && !white; ++x)
                white = image.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_TRUE(white) << c.text;
    }
}

TEST_F(RecordsColours, ColoursLeftToThePaletteStayReadable) {
    const quint32 lightYellow = RgbColor(255, 255, 224);
    const quint32 navy = RgbColor(0, 0, 128);
    struct Case {
        const char* what;
        GridColours colours;
        QColor back, fore;
    };
    // A colour of the user's can clash with one from the palette. The palette's text (230, 230,
    // 230) on light yellow has a contrast of only about 1.2, so black is expected; navy on (30,
    // 30, 30) has about 1.0, so white is. In both the background stays and the text gives way. A
    // pair given in full is kept as it is.
    const Case cases[] = {
        {"the defaults", {}, QColor(30, 30, 30), QColor(230, 230, 230)},
        {"a light background with the desktop's text",
         {lightYellow, SysColor::WindowText},
         QColor(255, 255, 224),
         Qt::black},
        {"navy text on the desktop's background",
         {SysColor::WindowBackground, navy},
         QColor(30, 30, 30),
         Qt::white},
        {"the user's own pair", {lightYellow, navy}, QColor(255, 255, 224), QColor(0, 0, 128)},
    };
    for (const Case& c : cases) {
        frmRecords* w = open(c.colours);
        ASSERT_NE(w, nullptr) << c.what;
        const QPalette grid = Control<QTableView>(w, "DataGrid")->palette();
        EXPECT_EQ(grid.color(QPalette::Base), c.back) << c.what;
        EXPECT_EQ(grid.color(QPalette::Text), c.fore) << c.what;
        // These two carry the pair in the Window and WindowText roles, not in Base and Text as the
        // grid does. The casts give the braced list one element type, which the loop needs to
        // compile.
        for (QWidget* other : {static_cast<QWidget*>(Control<QLabel>(w, "lblTimer")),
                               static_cast<QWidget*>(Control<QComboBox>(w, "cboCatalog"))}) {
            EXPECT_EQ(other->palette().color(QPalette::Window), c.back) << c.what;
            EXPECT_EQ(other->palette().color(QPalette::WindowText), c.fore) << c.what;
        }
        EXPECT_GE(ContrastRatio(grid.color(QPalette::Base), grid.color(QPalette::Text)), 3.0)
            << c.what;
    }
}

TEST_F(RecordsColours, ColoursFollowTheDesktopWhenItChanges) {
    frmRecords* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->palette().color(QPalette::Base),
              QColor(30, 30, 30));
    // Only Base and Text change. Without a group, setColor sets them for every group, whichever
    // one the widgets read.
    QPalette light = darkPalette();
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QApplication::setPalette(light);
    // Lets palette events still in the queue reach the window before its colours are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->palette().color(QPalette::Base),
              QColor(Qt::white));
    EXPECT_EQ(Control<QTableView>(w, "DataGrid")->palette().color(QPalette::Text),
              QColor(Qt::black));
    // The status keeps its own colours.
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtStatus")->palette().color(QPalette::Text),
              QColor(Qt::white));
    EXPECT_EQ(Control<QPlainTextEdit>(w, "txtStatus")->palette().color(QPalette::Base),
              QColor(Qt::black));
}
