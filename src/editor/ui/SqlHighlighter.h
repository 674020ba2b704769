#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours keywords, string literals, comments and numbers of the SQL window's
// text. It only sets formats; the text itself is never touched.
class SqlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit SqlHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat mKeyword;
    QTextCharFormat mString;
    QTextCharFormat mComment;
    QTextCharFormat mNumber;
};
