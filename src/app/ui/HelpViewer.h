#pragma once

#include "app/HelpTopics.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;

// The help viewer: a table of contents and an index beside the page shown.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Reads the topics of a help folder; false when it has none.
    bool setHelpFolder(const QString& folder);
    const QString& helpFolder() const { return mFolder; }

    // Each returns false, changing nothing, when the page is missing.
    bool showContents();
    bool showIndex();
    bool showTopic(int context);
    bool showPage(const QString& page);

    // The page shown (its file name) and its title.
    QString currentPage() const;
    QString currentTitle() const;

private slots:
    void lstContents_ItemActivated(QListWidgetItem* item);
    void lstIndex_ItemActivated(QListWidgetItem* item);
    void txtIndex_Change(const QString& text);

private:
    void fillLists();

    QString mFolder;
    HelpTopics mTopics;
    QString mPage;
    QTabWidget* mTabs = nullptr;
    QListWidget* mContents = nullptr;
    QLineEdit* mIndexFilter = nullptr;
    QListWidget* mIndex = nullptr;
    QTextBrowser* mBrowser = nullptr;
};
