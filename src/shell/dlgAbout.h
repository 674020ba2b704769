#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the program's name and version.
class dlgAbout : public QDialog {
    Q_OBJECT
public:
    explicit dlgAbout(QWidget* parent = nullptr);

    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;

private slots:
    void cmdOK_Click();
};
