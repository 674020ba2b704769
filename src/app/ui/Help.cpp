#include "app/ui/Help.h"

#include "app/AppGlobals.h"
#include "app/ui/HelpViewer.h"

#include <QApplication>
#include <QPointer>

namespace {

QPointer<HelpViewer>& viewer() {
    static QPointer<HelpViewer> v;
    return v;
}

// Runs show on the help viewer of helpFile; nothing when it finds no page.
template <typename Show>
void openHelp(const QString& helpFile, Show show) {
    try {
        if (!viewer()) {
            viewer() = new HelpViewer;
            viewer()->setAttribute(Qt::WA_DeleteOnClose);
            // The viewer has no owner; it goes with the program.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, viewer(), &QObject::deleteLater);
        }
        HelpViewer* v = viewer();
        if (!v->setHelpFolder(helpFile) || !show(v)) {
            if (!v->isVisible())
                delete v;
            return;
        }
        // Opened from a modal box, the viewer must take input too, so it is
        // modal over the box until closed; otherwise it is an ordinary window.
        const Qt::WindowModality modality =
            QApplication::activeModalWidget() && QApplication::activeModalWidget() != v
                ? Qt::ApplicationModal
                : Qt::NonModal;
        if (v->windowModality() != modality) {
            v->hide();
            v->setWindowModality(modality);
        }
        v->show();
        v->raise();
        v->activateWindow();
    } catch (...) {
        // Help never disturbs the work it was asked from.
    }
}

}  // namespace

void HelpContents() {
    openHelp(globals().helpFile, [](HelpViewer* v) { return v->showContents(); });
}

void HelpIndex() {
    openHelp(globals().helpFile, [](HelpViewer* v) { return v->showIndex(); });
}

void HelpTopic(int helpContext) {
    ShowHelpTopic(globals().helpFile, helpContext);
}

void ShowHelpTopic(const QString& helpFile, int helpContext) {
    openHelp(helpFile, [helpContext](HelpViewer* v) { return v->showTopic(helpContext); });
}

HelpViewer* CurrentHelpViewer() {
    return viewer();
}

void CloseHelp() {
    delete viewer().data();
}
