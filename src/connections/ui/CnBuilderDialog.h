#pragma once

#include <QDialog>
#include <QString>

class CnStrBuilder;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QLabel;
class QPushButton;

// What the four connection-string builder dialogs share: the O&K and &Cancel
// buttons, moving the builder's fields in and out of the controls named after
// them, and the run of GetCnStr.
class CnBuilderDialog : public QDialog {
    Q_OBJECT
public:
    // The string to return so far: the one the dialog opened with, or the one
    // a valid OK composed.
    QString cnStr() const;

    // Reads cnStr into the fields, as GetCnStr does before showing the dialog.
    void load(const QString& cnStr);

    // Gives a field its enabled state and its background colour.
    static void setFieldEnabled(QWidget* field, bool enabled);
    // The open dialog preset with file's text; the chosen file fills it.
    static void browseForFile(QLineEdit* file, const QString& filter, const QString& defaultExt);

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    CnBuilderDialog(CnStrBuilder& builder, const QString& title, QWidget* owner);

    // Shows the dialog modally and returns the string GetCnStr returns.
    QString run(const QString& cnStr);

    // Runs after the fields are filled, and whenever an option changes.
    virtual void updateFields() {}

    // A labelled control in the next row of the form; returns the label.
    QLabel* addRow(const QString& caption, QWidget* field, int indent = 0);
    QGridLayout* form() const { return mForm; }

    // The file box "txtFile" labelled caption in the next row, with the browse
    // button "cmdBrowse" ("...") beside it; the button runs the open dialog
    // over the box with filter and defaultExt. Returns the box.
    QLineEdit* addFileRow(const QString& caption, const QString& filter, const QString& defaultExt);

    // The "SSH Tunnel" section (SshTunnelBox) below the form, for builders of
    // strings whose server a tunnel can reach; the builder then reads and
    // writes the tunnel's fields too.
    void addTunnelBox();

    // A single-line text box and an editable combo box (no entry selected).
    QLineEdit* newLineEdit(const QString& name, QWidget* parent = nullptr);
    QComboBox* newComboBox(const QString& name, const QStringList& items,
                           QWidget* parent = nullptr);

    void loadFields();
    void storeFields();

private:
    CnStrBuilder& mBuilder;
    QGridLayout* mForm;
    QPushButton* mOK;
    QPushButton* mCancel;
};
