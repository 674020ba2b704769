#include "shell/Sidebar.h"

#include "app/Twips.h"
#include "app/ui/PaintedIcons.h"
#include "schema/ui/SchemaBrowser.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QRect pxRect(const SidebarLayout::Rect& r) {
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
                 TwipsToPixels(r.height));
}

// The tags list's header. The stock header measures every section with a
// bold font, to leave room for highlighted sections; this list never
// highlights its header, and the bold face would otherwise be loaded at start
// only for that measurement.
class TagsHeader : public QHeaderView {
public:
    explicit TagsHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.section = logicalIndex;
        if (model())
            opt.text = model()->headerData(logicalIndex, orientation()).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
    }
};

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& tip, bool plus) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(PaintedIcon(plus ? Picture::Plus : Picture::Minus));
    b->setAutoRaise(true);
    return b;
}

}  // namespace

Sidebar::Sidebar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("box"));
    setAccessibleName(QStringLiteral("Sidebar"));
    setMouseTracking(true);

    cmdCloseBox = new QToolButton(this);
    cmdCloseBox->setObjectName(QStringLiteral("cmdCloseBox"));
    cmdCloseBox->setText(QStringLiteral("X"));
    cmdCloseBox->setToolTip(QStringLiteral("Close Sidebar"));
    cmdCloseBox->setAccessibleName(QStringLiteral("Close Sidebar"));

    fraTags = new QFrame(this);
    fraTags->setObjectName(QStringLiteral("fraTags"));
    fraTags->setAccessibleName(QStringLiteral("Tags"));
    fraTags->setFrameShape(QFrame::NoFrame);

    cmdAddTag = pictureButton(fraTags, "cmdAddTag", QStringLiteral("Add tag (Ins)"), true);
    cmdRemoveTag =
        pictureButton(fraTags, "cmdRemoveTag", QStringLiteral("Remove tag (Del)"), false);

    lsvTags = new QTreeWidget(fraTags);
    lsvTags->setObjectName(QStringLiteral("lsvTags"));
    lsvTags->setAccessibleName(QStringLiteral("Tags list"));
    lsvTags->setHeader(new TagsHeader(lsvTags));
    lsvTags->setHeaderLabels({QStringLiteral("Tag"), QStringLiteral("Value")});
    lsvTags->setRootIsDecorated(false);
    lsvTags->setItemsExpandable(false);
    lsvTags->setUniformRowHeights(true);
    lsvTags->header()->setStretchLastSection(false);
    // No horizontal scroll bar until the first show sizes the columns: Qt's
    // default of 100 pixels each would bring one up for the first paint.
    lsvTags->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cboTagValue = new QComboBox(fraTags);
    cboTagValue->setObjectName(QStringLiteral("cboTagValue"));
    cboTagValue->setToolTip(QStringLiteral("Selected tag value"));
    cboTagValue->setAccessibleName(QStringLiteral("Selected tag value"));
    // Hidden until a tag is clicked; the list starts empty. The tags sidebar
    // makes it editable when it first shows it.
    cboTagValue->hide();

    trvBrowser = new SchemaBrowser(this);

    // Design-time geometry; resizing lays it out from here. The close button's
    // row (255 twips) sits above the tags frame, and frame, gap and tree take
    // the rest of the height exactly.
    mLayout.closeBox = {2565, 0, 255, 255};
    mLayout.tags = {150, 255, 2580, 1800};
    mLayout.tagsList = {0, 300, 2580, 1080};
    mLayout.tagValue = {0, 1425, 2580, 315};
    mLayout.browser = {150, 2280, 2580, 4200};
    mLayout.valueColumnWidth = 1560;
    cmdAddTag->setGeometry(0, 0, TwipsToPixels(255), TwipsToPixels(255));
    cmdRemoveTag->setGeometry(TwipsToPixels(300), 0, TwipsToPixels(255), TwipsToPixels(255));
    resize(TwipsToPixels(2880), TwipsToPixels(6960));
    applyLayout();
}

void Sidebar::mouseMoveEvent(QMouseEvent* event) {
    const double x = PixelsToTwipsExact(event->position().x());
    const bool left = event->buttons() & Qt::LeftButton;
    if (const auto newWidth = mSplitter.mouseMove(x, double(PixelsToTwips(width())), left)) {
        emit widthRequested(TwipsToPixels(*newWidth));
        return;
    }
    setCursor(mSplitter.sizing() ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void Sidebar::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // A line along the right edge shows where the splitter is.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(width() - 1, 0, width() - 1, height());
}

void Sidebar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (window()->isMinimized())
        return;
    mLayout.apply(PixelsToTwips(width()), PixelsToTwips(height()));
    applyLayout();
}

void Sidebar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (mColumnsSized)
        return;
    mColumnsSized = true;
    lsvTags->header()->resizeSection(0, TwipsToPixels(960));
    applyLayout();
    // The scroll bars follow the sized columns before the first paint: the
    // list lays out its items now, and the policy set again places its
    // scroll bars at once (a change of range alone does so on the next turn).
    lsvTags->doItemsLayout();
    lsvTags->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Sidebar::applyLayout() {
    cmdCloseBox->setGeometry(pxRect(mLayout.closeBox));
    fraTags->setGeometry(pxRect(mLayout.tags));
    lsvTags->setGeometry(pxRect(mLayout.tagsList));
    cboTagValue->setGeometry(pxRect(mLayout.tagValue));
    trvBrowser->setGeometry(pxRect(mLayout.browser));
    if (mColumnsSized)
        lsvTags->header()->resizeSection(1, std::max(0, TwipsToPixels(mLayout.valueColumnWidth)));
}
