#include "schema/SchemaFile.h"

#include "app/AppError.h"
#include "app/AtomicSave.h"
#include "app/TextUtils.h"
#include "connections/ConnectionString.h"
#include "schema/SchemaContent.h"
#include "schema/SchemaModel.h"

#include <QFile>
#include <QXmlStreamReader>

#include <vector>

namespace {

const QString kDatabase = QStringLiteral("Database");
const QString kTable = QStringLiteral("Table");
const QString kColumn = QStringLiteral("Column");
const QString kName = QStringLiteral("name");
const QString kSchema = QStringLiteral("schema");
const QString kConnection = QStringLiteral("connection");

// True when XML 1.0 can carry every character of text.
bool fitsXml(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20) {
            if (c != u'\t' && c != u'\n' && c != u'\r')
                return false;
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= n || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            return false;
        }
    }
    return true;
}

QString xmlSafe(const QString& text) {
    if (fitsXml(text))
        return text;
    QString out;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if ((c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && !ch.isSurrogate() &&
            c != 0xFFFE && c != 0xFFFF)
            out.append(ch);
    }
    return out;
}

// The file's text as an indenting XML writer puts it (two spaces a level,
// an element without content closed in its start tag, attribute values
// escaped with &lt; &gt; &amp; &quot; &#9; &#10; &#13;), built in one string
// and encoded once: a schema of a few hundred thousand columns is written
// while the user waits for the tree.
class SchemaXmlText {
public:
    SchemaXmlText() { mText += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"); }

    // A start tag's beginning, on a line of its own at depth.
    void open(const QString& element, int depth) {
        closeTag();
        newLine(depth);
        mText += QLatin1Char('<');
        mText += element;
        mOpenTag = true;
    }
    void attribute(const QString& name, const QString& value) {
        mText += QLatin1Char(' ');
        mText += name;
        mText += QLatin1String("=\"");
        escape(value);
        mText += QLatin1Char('"');
    }
    // Ends the element opened last: in its start tag when nothing came in
    // between (content is true when something did).
    void close(const QString& element, int depth, bool content) {
        if (!content) {
            mText += QLatin1String("/>");
            mOpenTag = false;
            return;
        }
        closeTag();
        newLine(depth);
        mText += QLatin1String("</");
        mText += element;
        mText += QLatin1Char('>');
    }
    // An element without content: its tag is closed by what follows.
    void empty(const QString& element, int depth) {
        open(element, depth);
        mEmptyTag = true;
    }
    QByteArray finish() {
        closeTag();
        mText += QLatin1Char('\n');
        return mText.toUtf8();
    }

private:
    void closeTag() {
        if (!mOpenTag)
            return;
        mText += mEmptyTag ? QLatin1String("/>") : QLatin1String(">");
        mOpenTag = mEmptyTag = false;
    }
    void newLine(int depth) {
        static const QLatin1StringView indents("\n      ");
        mText += indents.first(1 + 2 * depth);
    }
    void escape(const QString& value) {
        const QChar* begin = value.constData();
        const QChar* end = begin + value.size();
        const QChar* plain = begin;  // the start of the characters copied as they are
        for (const QChar* c = begin; c != end; ++c) {
            QLatin1StringView entity;
            switch (c->unicode()) {
                case u'<':
                    entity = QLatin1StringView("&lt;");
                    break;
                case u'>':
                    entity = QLatin1StringView("&gt;");
                    break;
                case u'&':
                    entity = QLatin1StringView("&amp;");
                    break;
                case u'"':
                    entity = QLatin1StringView("&quot;");
                    break;
                case u'\t':
                    entity = QLatin1StringView("&#9;");
                    break;
                case u'\n':
                    entity = QLatin1StringView("&#10;");
                    break;
                case u'\r':
                    entity = QLatin1StringView("&#13;");
                    break;
                default:
                    continue;
            }
            mText.append(plain, c - plain);
            mText += entity;
            plain = c + 1;
        }
        mText.append(plain, end - plain);
    }

    QString mText;
    bool mOpenTag = false;   // a start tag waits for its ">" or "/>"
    bool mEmptyTag = false;  // ... and it is an empty element's
};

struct FileColumn {
    bool named = false;
    QString name;
};

struct FileTable {
    bool named = false;
    QString name;
    QString schema;
    std::vector<FileColumn> columns;
};

// Every Table element in document order, each with every Column element
// below it (also those of a Table nested in it).
bool parse(QFile& file, std::vector<FileTable>& tables, QString& identity, bool& hasIdentity) {
    QXmlStreamReader xml(&file);
    std::vector<size_t> open;  // indexes of the Table elements enclosing the reader
    bool root = true;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attrs = xml.attributes();
            if (root) {
                root = false;
                hasIdentity = attrs.hasAttribute(kConnection);
                identity = attrs.value(kConnection).toString();
            }
            if (xml.name() == kTable) {
                FileTable t;
                t.named = attrs.hasAttribute(kName);
                t.name = attrs.value(kName).toString();
                t.schema = attrs.value(kSchema).toString();
                open.push_back(tables.size());
                tables.push_back(std::move(t));
            } else if (xml.name() == kColumn) {
                FileColumn c;
                c.named = attrs.hasAttribute(kName);
                c.name = attrs.value(kName).toString();
                for (size_t i : open)
                    tables[i].columns.push_back(c);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == kTable && !open.empty())
                open.pop_back();
        }
    }
    return !xml.hasError() && !root;
}

// The schema and bare name of a table the file names by its shown text. A
// schema the text does not start with is dropped, so the text stays as written.
void splitName(const SchemaNaming& naming, const QString& text, QString& schema, QString& bare) {
    bare = text;
    if (schema.isEmpty() || naming.isDefaultSchema(schema))
        return;
    const QString prefix = schema + QLatin1Char('.');
    if (text.startsWith(prefix))
        bare = text.mid(prefix.size());
    else
        schema.clear();
}

}  // namespace

QString SchemaFileName(const QString& cnStr) {
    static const QStringList keys = {
        QStringLiteral("Initial Catalog"), QStringLiteral("Database"), QStringLiteral("DBQ"),
        QStringLiteral("Data Source"),     QStringLiteral("DSN"),      QStringLiteral("Server")};
    QString name = GetCnStrValue(ParseCnStr(cnStr), keys);
    qsizetype begin = 0, end = name.size();
    while (begin < end && name[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && name[end - 1] == QLatin1Char(' '))
        --end;
    name = name.mid(begin, end - begin);
    KeepAfterLast(name, QStringLiteral("\\"));
    KeepAfterLast(name, QStringLiteral("/"));
    if (name.isEmpty())
        return {};
    return name + QStringLiteral(".schema.xml");
}

QString SchemaFileIdentity(const QString& cnStr) {
    return xmlSafe(StripCnStrPasswords(cnStr));
}

SchemaFileOutcome SaveSchemaXml(const QString& path, const SchemaDatabase& db,
                                const QString& identity) {
    SchemaXmlText xml;
    xml.open(kDatabase, 0);
    if (!identity.isEmpty())
        xml.attribute(kConnection, xmlSafe(identity));
    bool anyTable = false;
    for (const auto& t : db.tables) {
        if (!fitsXml(t->text) || !fitsXml(t->schema))
            continue;
        anyTable = true;
        xml.open(kTable, 1);
        xml.attribute(kName, t->text);
        if (!t->schema.isEmpty())
            xml.attribute(kSchema, t->schema);
        bool anyColumn = false;
        for (const SchemaField& f : t->fields) {
            if (!fitsXml(f.name))
                continue;
            anyColumn = true;
            xml.empty(kColumn, 2);
            xml.attribute(kName, f.name);
        }
        xml.close(kTable, 1, anyColumn);
    }
    xml.close(kDatabase, 0, anyTable);
    const QByteArray bytes = xml.finish();
    try {
        // It names the server, the database and the user: the user's alone.
        SaveFileAtomically(path, bytes, NewFileAccess::OwnerOnly);
    } catch (const AppError& e) {
        return {SchemaFileOutcome::Failed,
                QStringLiteral("Error saving schema to XML: ") + e.description()};
    }
    return {};
}

SchemaFileOutcome LoadSchemaXml(SchemaModel& model, const QString& key, const QString& path,
                                const SchemaNaming& naming, const QString& identity) {
    const SchemaFileOutcome unreadable{SchemaFileOutcome::Unreadable,
                                       QStringLiteral("Unable to load schema XML file: ") + path};
    std::vector<FileTable> tables;
    QString fileIdentity;
    bool hasIdentity = false;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !parse(file, tables, fileIdentity, hasIdentity))
            return unreadable;
    }
    // The same database may be written another way (keys in another order,
    // other spaces or letter case of keys): the pairs decide, not the text.
    if (!identity.isEmpty() && hasIdentity &&
        !SameConnection(fileIdentity, SchemaFileIdentity(identity)))
        return {SchemaFileOutcome::OtherIdentity, {}};
    if (!model.findDatabase(key))
        return unreadable;

    SchemaContent content(naming);
    QString error;
    for (const FileTable& ft : tables) {
        if (!ft.named) {
            error = QStringLiteral("A Table element has no name attribute.");
            break;
        }
        if (ft.name.isEmpty())
            continue;
        QString schema = ft.schema, bare;
        splitName(naming, ft.name, schema, bare);
        SchemaTable* table = content.addTable(schema, bare);
        if (!table) {
            error = QStringLiteral("The table '%1' is listed twice.").arg(ft.name);
            break;
        }
        for (const FileColumn& fc : ft.columns) {
            if (!fc.named) {
                error = QStringLiteral("A Column element of table '%1' has no name attribute.")
                            .arg(ft.name);
                break;
            }
            if (!fc.name.isEmpty() && !content.addField(*table, fc.name)) {
                error = QStringLiteral("The field '%1' of table '%2' is listed twice.")
                            .arg(fc.name, ft.name);
                break;
            }
        }
        if (!error.isEmpty())
            break;
    }
    model.setContent(key, std::move(content));
    if (!error.isEmpty())
        return {SchemaFileOutcome::Failed,
                QStringLiteral("Error loading schema from XML: ") + error};
    return {};
}
