/*
 * Opens the modal text windows for callers that only want a function call. Each call builds a
 * window on the stack, prepares it, runs it with exec() and reads the outcome before the window is
 * destroyed. Every showing runs inside reportingErrors, so an AppError or standard exception ends
 * as a message box and a plain false. EditorTextPrompts bundles the same functions into a
 * TextPrompts with the SQL window inserter already filled in.
 */
#include "editor/ui/TextWindows.h"

#include "app/AppError.h"
#include "app/MessageBoxes.h"
#include "app/Prompter.h"
#include "editor/ui/dlgText.h"
#include "editor/ui/frmText.h"

#include <QApplication>

#include <exception>

namespace {

// Runs one showing; an error on the way is reported and the call gives false.
template <class Fn>
bool reportingErrors(Fn&& show) {
    try {
        return show();
    } catch (const AppError& e) {
        MsgBox(e.description(), MsgStyle::Critical);
    } catch (const std::exception& e) {
        // what() gives bytes, which are read as UTF-8 here. Exceptions of other types are not
        // caught and go on to the caller.
        MsgBox(QString::fromUtf8(e.what()), MsgStyle::Critical);
    }
    return false;
}

}  // namespace

bool ShowText(int helpContext, QString& text, const QString& filter, double width, double height,
              bool editable, bool wordWrap, const SqlWindowInserter& toSqlWindow,
              const QString& captionNote) {
    return reportingErrors([&] {
        // The window is local to the lambda, so an exception destroys it before reportingErrors
        // opens the message box.
        frmText window(QApplication::activeWindow());
        window.setSqlWindowInserter(toSqlWindow);
        window.prepare(helpContext, text, filter, width, height, editable, wordWrap, captionNote);
        window.exec();
        if (window.confirmed())
            text = window.text();
        return window.confirmed();
    });
}

void ShowTextUtf8(int helpContext, const QByteArray& utf8, const QString& filter, double width,
                  double height, bool wordWrap, const QString& captionNote,
                  const SqlWindowInserter& toSqlWindow) {
    reportingErrors([&] {
        frmText window(QApplication::activeWindow());
        window.setSqlWindowInserter(toSqlWindow);
        window.prepareUtf8(helpContext, utf8, filter, width, height, wordWrap, captionNote);
        window.exec();
        // The value only gives the lambda the bool that reportingErrors returns; it is dropped.
        return false;
    });
}

bool GetText(int helpContext, const QString& prompt, QString& text) {
    return reportingErrors([&] {
        dlgText window(QApplication::activeWindow());
        window.prepare(helpContext, prompt, text);
        window.exec();
        if (window.confirmed())
            text = window.text();
        return window.confirmed();
    });
}

TextPrompts EditorTextPrompts(SqlWindowInserter toSqlWindow) {
    TextPrompts texts;
    // The inserter is captured by value because the callbacks outlive this call and its parameter.
    texts.showText = [toSqlWindow](int helpContext, QString& text, const QString& filter,
                                   double width, double height, bool editable, bool wordWrap,
                                   const QString& captionNote) {
        return ShowText(helpContext, text, filter, width, height, editable, wordWrap, toSqlWindow,
                        captionNote);
    };
    texts.showTextUtf8 = [toSqlWindow](int helpContext, const QByteArray& utf8,
                                       const QString& filter, double width, double height,
                                       bool wordWrap, const QString& captionNote) {
        ShowTextUtf8(helpContext, utf8, filter, width, height, wordWrap, captionNote, toSqlWindow);
    };
    texts.getText = GetText;
    return texts;
}
