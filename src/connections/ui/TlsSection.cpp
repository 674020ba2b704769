/*
 * Turns a list of field descriptions into a group box, one grid row per field, with the control
 * picked by the field's kind. A flag becomes a check box, a choice an editable combo box, the rest
 * text boxes, masked for secrets and given a browse button for files. Values are not touched here;
 * callers reach the controls by the object names taken from the descriptions. A help filter owned
 * by the box is put on the finished controls.
 */
#include "connections/ui/TlsSection.h"

#include "app/ui/Help.h"
#include "connections/ui/CnBuilderDialog.h"
#include "connections/ui/PasswordMask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Captions mark their Alt key with '&', which does not belong in an accessible name: "&Password"
// becomes "Password".
QString plain(QString caption) {
    return caption.remove(QLatin1Char('&'));
}

constexpr int kTlsHelp = 8860;

// F1 on a control of the section opens the page on encrypted connections.
class TlsHelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the key press here, so the control and the dialog around it don't see
    // this F1. F1 with a modifier goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                HelpTopic(kTlsHelp);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QGroupBox* NewTlsSection(QWidget* parent, const QString& title,
                         const QList<TlsFields::Field>& fields) {
    using TlsFields::Kind;
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QStringLiteral("fraTls"));
    box->setAccessibleName(plain(title));
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(1, 1);
    for (const TlsFields::Field& f : fields) {
        const QString name = QString::fromLatin1(f.name);
        const QString caption = QObject::tr(f.caption);
        // Read once, before anything is added, so that label, field and browse button share one
        // row. An empty grid already counts one row, so the first field lands in row 1.
        const int row = grid->rowCount();
        if (f.kind == Kind::Flag) {
            auto* check = new QCheckBox(caption, box);
            check->setObjectName(name);
            check->setAccessibleName(plain(caption));
            grid->addWidget(check, row, 1, 1, 2);
            continue;
        }
        QWidget* field = nullptr;
        if (f.kind == Kind::Choice) {
            auto* combo = new QComboBox(box);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->addItems(TlsFields::sslModes());
            // Filling an empty combo box selects its first entry; -1 undoes that, so an untouched
            // field stays blank instead of naming a mode.
            combo->setCurrentIndex(-1);
            field = combo;
        } else {
            auto* edit = new QLineEdit(box);
            if (f.kind == Kind::Secret)
                MaskWithAsterisks(edit);
            field = edit;
        }
        field->setObjectName(name);
        field->setAccessibleName(plain(caption));
        auto* label = new QLabel(caption, box);
        label->setObjectName(QStringLiteral("lbl") + name.mid(3));
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        if (f.kind != Kind::File) {
            grid->addWidget(field, row, 1, 1, 2);
            continue;
        }
        grid->addWidget(field, row, 1);
        auto* browse = new QPushButton(QStringLiteral("..."), box);
        browse->setObjectName(QStringLiteral("cmdBrowse") + name.mid(3));
        browse->setAccessibleName(QObject::tr("Browse for %1").arg(plain(caption)));
        browse->setToolTip(browse->accessibleName());
        browse->setAutoDefault(false);
        browse->setMaximumWidth(32);
        grid->addWidget(browse, row, 2);
        auto* edit = static_cast<QLineEdit*>(field);
        // With edit as the context object, the connection ends when the box it would fill is
        // destroyed.
        QObject::connect(browse, &QPushButton::clicked, edit, [edit] {
            CnBuilderDialog::browseForFile(edit, TlsFields::fileFilter(), QStringLiteral("crt"));
        });
    }
    // Parented to the section, so it lives as long as the controls it watches. The loop has to
    // come after the fields are built, since findChildren sees only existing children.
    auto* help = new TlsHelpKey(box);
    for (QWidget* w : box->findChildren<QWidget*>())
        w->installEventFilter(help);
    return box;
}
