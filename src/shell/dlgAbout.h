#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program's name and version, and the libraries it is
// built on with their versions and licences.
class dlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit dlgAbout(QWidget* parent = nullptr);

    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblLibraries = nullptr;
    QPushButton* cmdOK = nullptr;

private slots:
    void cmdOK_Click();
};
