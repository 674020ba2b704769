#pragma once

#include "app/SidebarLayout.h"
#include "app/SidebarSplitter.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QToolButton;
class QTreeWidget;
class SchemaBrowser;

// The frame's sidebar `box`: the tags list with its value combo and buttons
// above the schema browser tree. Its right edge is the splitter; the frame
// gives it the width it asks for. The controls are public so that the tags
// sidebar and the schema browser can fill and wire them.
class Sidebar : public QWidget {
    Q_OBJECT
public:
    explicit Sidebar(QWidget* parent = nullptr);

    QToolButton* cmdCloseBox = nullptr;
    QFrame* fraTags = nullptr;
    QTreeWidget* lsvTags = nullptr;
    QComboBox* cboTagValue = nullptr;
    QToolButton* cmdAddTag = nullptr;
    QToolButton* cmdRemoveTag = nullptr;
    SchemaBrowser* trvBrowser = nullptr;

    // The controls' geometry in twips as last laid out.
    const SidebarLayout& layoutTwips() const { return mLayout; }

signals:
    // Dragging the splitter asks for a new width in pixels.
    void widthRequested(int width);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLayout();

    SidebarLayout mLayout;
    SidebarSplitter mSplitter;
    // The tags list's columns are first sized when the sidebar is shown:
    // sizing a header section measures the header's font, and the frame is
    // built while the program's font configuration is still being read.
    bool mColumnsSized = false;
};
