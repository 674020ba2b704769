#pragma once

#include "BenchRegistry.h"
#include "app/Prompter.h"

// A prompter for benchmark cases: file dialogs choose the set path, message
// boxes print their text and answer OK, and the case that showed one has
// failed.
class BenchPrompter : public Prompter {
public:
    QString path;

    int messageBox(const QString& prompt, int, const QString&, const QString&, int) override {
        failBenchf("bench", "message: %s", qPrintable(prompt));
        return MsgResult::Ok;
    }
    bool openFile(FileDialogSpec& dialog) override { return choose(dialog); }
    bool saveFile(FileDialogSpec& dialog) override { return choose(dialog); }
    bool chooseColor(std::uint32_t&) override { return false; }
    bool getText(int, const QString&, QString&) override { return false; }
    bool showText(int, QString&, const QString&, double, double, bool, bool) override {
        return false;
    }

private:
    bool choose(FileDialogSpec& dialog) {
        dialog.fileName = path;
        return !path.isEmpty();
    }
};
