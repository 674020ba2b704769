#pragma once

#include <QString>

// Keeps the line ends of a text across an editor that knows only "\n": the
// editor shows shown(); result() gives back the original text exactly while the
// editor's text is unchanged, and otherwise the edited text with the line end
// the original text used (CR LF, CR or LF).
class LineEndKeeper {
public:
    LineEndKeeper() = default;
    explicit LineEndKeeper(const QString& original) { setOriginal(original); }

    void setOriginal(const QString& original);
    const QString& original() const { return mOriginal; }
    const QString& lineEnd() const { return mLineEnd; }

    // The text with every line end as "\n".
    const QString& shown() const { return mShown; }

    // The text to hand back for the editor's current text (line ends "\n").
    QString result(const QString& edited) const;

    // Every CR LF, lone CR and paragraph separator as "\n".
    static QString normalized(const QString& text);
    // The line end a text uses: its first one; "\r\n" for a text without any.
    static QString lineEndOf(const QString& text);

private:
    QString mOriginal;
    QString mShown;
    QString mLineEnd = QStringLiteral("\r\n");
};
