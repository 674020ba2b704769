/*
 * Fills a dialog once, in its constructor, with the program's name, its version, a description and
 * the library list, and closes it as accepted when OK is clicked.
 */
#include "shell/dlgAbout.h"

#include "app/AppGlobals.h"
#include "shell/AboutLibraries.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Each label and button gets the dialog as parent, so Qt deletes them with it.
dlgAbout::dlgAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAbout"));
    setWindowTitle(QStringLiteral("About ") + AppTitle());
    setAccessibleName(windowTitle());

    lblName = new QLabel(AppTitle(), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setAccessibleName(QStringLiteral("Program name"));
    // The name is set larger relative to the label's own font, so it follows the font the user's
    // desktop gives: 10 points become 16.
    QFont big = lblName->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblName->setFont(big);

    lblVersion = new QLabel(QStringLiteral("Version " DORVEX_VERSION), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAccessibleName(QStringLiteral("Version"));

    auto* description =
        new QLabel(QStringLiteral("An SQL query tool for several databases at once."), this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setAccessibleName(QStringLiteral("Description"));

    // What the program is built on, each with the version this run found
    // and its licence.
    QStringList lines;
    for (const LibraryVersion& library : AboutLibraries())
        lines << AboutLibraryLine(library);
    // The lines are joined by line breaks with none after the last, so the label ends without an
    // empty line.
    lblLibraries =
        new QLabel(QStringLiteral("Built with:\n") + lines.join(QLatin1Char('\n')), this);
    lblLibraries->setObjectName(QStringLiteral("lblLibraries"));
    lblLibraries->setAccessibleName(QStringLiteral("Libraries"));
    lblLibraries->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAccessibleName(QStringLiteral("OK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &dlgAbout::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName);
    layout->addWidget(lblVersion);
    layout->addWidget(description);
    layout->addSpacing(8);
    layout->addWidget(lblLibraries);
    layout->addSpacing(12);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    // The size is taken last, when the layout holds all its widgets; taken sooner, it would leave
    // out what is added later.
    setFixedSize(sizeHint());
}

void dlgAbout::cmdOK_Click() {
    accept();
}
