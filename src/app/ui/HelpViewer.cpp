/*
 * Shows help pages beside two lists that lead to them. Loading a folder replaces the topics and
 * refills both lists; after that, list items, links and the public show methods all end in
 * showPage, which checks that the page exists before it touches the browser, the current page or
 * the selection. A folder must therefore be set before a page can be shown. The filter only hides
 * items of the index list, so its rows keep their numbers while the user types.
 */
#include "app/ui/HelpViewer.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Items of both lists carry their page's file name under this role; showPage compares it to find
// the row to select.
constexpr int kPageRole = Qt::UserRole;
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(tr("Dorvex Help"));
    setAccessibleName(windowTitle());
    // An open help window does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    mTabs = new QTabWidget(this);
    mTabs->setObjectName(QStringLiteral("tabHelp"));
    mTabs->setAccessibleName(tr("Contents and index"));

    mContents = new QListWidget(mTabs);
    mContents->setObjectName(QStringLiteral("lstContents"));
    mContents->setAccessibleName(tr("Contents"));
    mTabs->addTab(mContents, tr("Contents"));

    auto* indexPage = new QWidget(mTabs);
    indexPage->setObjectName(QStringLiteral("fraIndex"));
    indexPage->setAccessibleName(tr("Index"));
    mIndexFilter = new QLineEdit(indexPage);
    mIndexFilter->setObjectName(QStringLiteral("txtIndex"));
    mIndexFilter->setAccessibleName(tr("Keyword to find"));
    mIndexFilter->setPlaceholderText(tr("Type the keyword to find"));
    mIndex = new QListWidget(indexPage);
    mIndex->setObjectName(QStringLiteral("lstIndex"));
    mIndex->setAccessibleName(tr("Index"));
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(mIndexFilter);
    indexLayout->addWidget(mIndex);
    mTabs->addTab(indexPage, tr("Index"));

    mBrowser = new QTextBrowser(this);
    mBrowser->setObjectName(QStringLiteral("txtPage"));
    mBrowser->setAccessibleName(tr("Help page"));
    // Links are followed here, so a link to a missing page changes nothing.
    mBrowser->setOpenLinks(false);
    connect(mBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Only the file name of a link counts: "sub/print.htm#top" leads to print.htm in the help
        // folder, without the jump to the anchor. Links with another scheme, such as a web
        // address, do nothing.
        if (url.isRelative() || url.isLocalFile())
            showPage(QFileInfo(url.path()).fileName());
    });

    auto* split = new QSplitter(this);
    split->setObjectName(QStringLiteral("splHelp"));
    split->addWidget(mTabs);
    split->addWidget(mBrowser);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);
    resize(760, 520);
    split->setSizes({220, 540});

    // Activation covers the keyboard, and the click signal covers platforms where a single click
    // does not activate. Where one click sends both, the same page is simply set twice.
    connect(mContents, &QListWidget::itemActivated, this, &HelpViewer::lstContents_ItemActivated);
    connect(mContents, &QListWidget::itemClicked, this, &HelpViewer::lstContents_ItemActivated);
    connect(mIndex, &QListWidget::itemActivated, this, &HelpViewer::lstIndex_ItemActivated);
    connect(mIndex, &QListWidget::itemClicked, this, &HelpViewer::lstIndex_ItemActivated);
    connect(mIndexFilter, &QLineEdit::textChanged, this, &HelpViewer::txtIndex_Change);
    connect(mIndexFilter, &QLineEdit::returnPressed, this, [this] {
        // Enter opens the first item the filter has left visible, and nothing when all are hidden.
        for (int i = 0; i < mIndex->count(); ++i)
            if (!mIndex->item(i)->isHidden()) {
                lstIndex_ItemActivated(mIndex->item(i));
                return;
            }
    });
}

bool HelpViewer::setHelpFolder(const QString& folder) {
    // Asking again for the loaded folder keeps the page and the lists, so help files changed on
    // disk meanwhile are not read again.
    if (folder == mFolder && !mTopics.entries().isEmpty())
        return true;
    // A folder without topics leaves the viewer as it is.
    HelpTopics topics = HelpTopics::load(folder);
    if (topics.entries().isEmpty())
        return false;
    mFolder = folder;
    mTopics = std::move(topics);
    // The old page name belongs to the previous folder. The browser itself keeps its text until
    // the next showPage.
    mPage.clear();
    fillLists();
    return true;
}

void HelpViewer::fillLists() {
    mContents->clear();
    mIndex->clear();
    // Holds pointers to the entries, not copies, so mTopics must not change before the index items
    // are made.
    QList<const HelpTopicEntry*> sorted;
    for (const HelpTopicEntry& e : mTopics.entries()) {
        // The index page is left out of both lists; the contents page appears in the contents list
        // only.
        if (e.page == HelpTopics::indexPage())
            continue;
        auto* item = new QListWidgetItem(e.title, mContents);
        item->setData(kPageRole, e.page);
        if (e.page != HelpTopics::contentsPage())
            sorted.append(&e);
    }
    std::sort(sorted.begin(), sorted.end(), [](const HelpTopicEntry* a, const HelpTopicEntry* b) {
        return QString::compare(a->title, b->title, Qt::CaseInsensitive) < 0;
    });
    for (const HelpTopicEntry* e : sorted) {
        auto* item = new QListWidgetItem(e->title, mIndex);
        item->setData(kPageRole, e->page);
    }
    // New items start out visible, so a filter text already typed has to be applied again.
    txtIndex_Change(mIndexFilter->text());
}

bool HelpViewer::showPage(const QString& page) {
    const QString path = mTopics.pagePath(page);
    if (path.isEmpty())
        return false;
    // Lets relative names inside a page, such as images, be found in the help folder.
    mBrowser->setSearchPaths({mFolder});
    mBrowser->setSource(QUrl::fromLocalFile(path));
    mPage = page;
    // Marks the page in both lists, however it was reached. Changing the current row sends neither
    // the activated nor the clicked signal, so this does not call showPage again. A page without
    // an item leaves the earlier selection in place.
    for (QListWidget* list : {mContents, mIndex})
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(kPageRole).toString() == page) {
                list->setCurrentRow(i);
                break;
            }
    return true;
}

bool HelpViewer::showContents() {
    // The page comes first, so that a missing one leaves the tab as it was.
    if (!showPage(HelpTopics::contentsPage()))
        return false;
    mTabs->setCurrentIndex(0);
    return true;
}

bool HelpViewer::showIndex() {
    if (!showPage(HelpTopics::indexPage()))
        return false;
    mTabs->setCurrentIndex(1);
    mIndexFilter->setFocus();
    return true;
}

bool HelpViewer::showTopic(int context) {
    // An unknown context number gives a null entry and so false; the tab in front is not changed
    // in either case.
    const HelpTopicEntry* e = mTopics.byContext(context);
    return e && showPage(e->page);
}

QString HelpViewer::currentPage() const {
    return mPage;
}

QString HelpViewer::currentTitle() const {
    const HelpTopicEntry* e = mTopics.byPage(mPage);
    return e ? e->title : QString();
}

void HelpViewer::lstContents_ItemActivated(QListWidgetItem* item) {
    if (item)
        showPage(item->data(kPageRole).toString());
}

void HelpViewer::lstIndex_ItemActivated(QListWidgetItem* item) {
    if (item)
        showPage(item->data(kPageRole).toString());
}

void HelpViewer::txtIndex_Change(const QString& text) {
    const QString key = text.trimmed();
    for (int i = 0; i < mIndex->count(); ++i) {
        QListWidgetItem* item = mIndex->item(i);
        // An empty or blank filter shows everything; otherwise the key may stand anywhere in the
        // title, so "print" keeps "Page Printing".
        item->setHidden(!key.isEmpty() && !item->text().contains(key, Qt::CaseInsensitive));
    }
}
