/*
 * Reads and rewrites INI files as lists of lines, so that a write touches only the lines it
 * concerns. Each IniFile call stands alone: load parses the file into an IniDocument, find_section
 * and find_key locate a line by its index, and the writers alter the list and hand it to save.
 * Nothing is cached between calls. A line carries both its raw bytes and its parsed fields, but
 * only the raw bytes are written back, so a changed entry is replaced by a new line from
 * make_line.
 */
#include "ini_file.h"

#include "support/config_folder.h"
#include "support/cp1252.h"
#include "support/errors.h"
#include "support/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <vector>

namespace morv {

namespace {

// The encoding is decided for each line on its own, so one file can mix both. The stateless flag
// makes a UTF-8 sequence cut off at the end of the line an error instead of an unfinished state.
QString decode_line(const QByteArray& raw) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(raw);
    // The decoder works only when its result is converted to a QString, so the error can be asked
    // for only after that.
    if (!utf8.hasError())
        return text;
    return from_cp1252(raw);
}

// kind tells which fields count: name for sections and entries, value for entries alone. Comments,
// a "[" line without "]" and lines without a usable key stay other and survive through raw.
struct IniLine {
    enum class Kind { other, blank, section, entry };
    QByteArray raw; // as on disk, without the line end
    Kind kind = Kind::other;
    QString name;  // section or key name, trimmed
    QString value; // entry value, trimmed and unquoted
};

struct IniDocument {
    std::vector<IniLine> lines;
    QByteArray line_end = "\n";
    bool bom = false;
};

// Removes a single pair, and only when both ends are the same character; a lone quote mark is too
// short to be a pair and stays.
QString unquote(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Quotes a value whose reading would otherwise change it (outer blanks or outer quotes).
QString quote_if_needed(const QString& value) {
    // A value "a" that includes its quotes is stored as ""a"", and unquote later takes off just
    // the outer pair.
    if (value != value.trimmed() || unquote(value) != value)
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

IniLine parse_line(QByteArray raw) {
    IniLine line;
    line.raw = std::move(raw);
    const QString text = decode_line(line.raw).trimmed();
    if (text.isEmpty()) {
        line.kind = IniLine::Kind::blank;
    } else if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = IniLine::Kind::section;
            line.name = text.mid(1, close - 1).trimmed();
        }
    } else if (!text.startsWith(QLatin1Char(';'))) {
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        // The first "=" splits the line, so a=b=c is key a with value b=c. A line that starts with
        // "=" has no name and stays other.
        if (eq > 0) {
            line.name = text.left(eq).trimmed();
            line.value = unquote(text.mid(eq + 1).trimmed());
            if (!line.name.isEmpty())
                line.kind = IniLine::Kind::entry;
        }
    }
    return line;
}

// Going through parse_line keeps the raw bytes and the parsed fields of a new line in agreement.
IniLine make_line(const QString& text) {
    return parse_line(text.toUtf8());
}

[[noreturn]] void throw_write_error(const QString& path, const QString& why) {
    throw Error(QStringLiteral("Impossibile scrivere il file \"%1\": %2").arg(path, why));
}

// Reads the whole file. A missing file is an empty document. A file that exists but
// cannot be read is empty for a reader and an error for a writer, which must not
// replace what it could not see.
IniDocument load(const QString& path, bool for_writing) {
    // A writer looks at what it will replace first: reading a FIFO would wait forever.
    if (for_writing)
        check_save_target(path);
    IniDocument doc;
    QFile file(path);
    if (!file.exists())
        return doc;
    if (!file.open(QIODevice::ReadOnly)) {
        if (for_writing)
            throw_write_error(path, file.errorString());
        return doc;
    }
    QByteArray data = file.readAll();
    // A reader makes do with what arrived, but a writer would save the partial content and lose
    // the rest.
    if (file.error() != QFileDevice::NoError && for_writing)
        throw_write_error(path, file.errorString());
    // The mark is kept as a flag and not in the first line's raw bytes, so save restores it even
    // when that line is replaced or removed.
    if (data.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        data.remove(0, 3);
    }
    // The first line end decides for the whole file, since save puts the same one after every
    // line. Testing for first_end > 0 keeps the look back inside the data when the file begins
    // with a line feed.
    const qsizetype first_end = data.indexOf('\n');
    if (first_end > 0 && data.at(first_end - 1) == '\r')
        doc.line_end = "\r\n";
    QList<QByteArray> pieces = data.split('\n');
    // Two lines that both end in a line feed split into three pieces, the last one empty. Keeping
    // it would add a blank line at each save.
    if (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.removeLast(); // the file's final line end
    doc.lines.reserve(pieces.size());
    for (QByteArray& piece : pieces) {
        if (piece.endsWith('\r'))
            piece.chop(1);
        doc.lines.push_back(parse_line(std::move(piece)));
    }
    return doc;
}

void save(const QString& path, const IniDocument& doc) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray bytes;
    if (doc.bom)
        bytes += "\xEF\xBB\xBF";
    // Every line gets a line end, so the last one has it after a save even if the file lacked it.
    for (const IniLine& line : doc.lines) {
        bytes += line.raw;
        bytes += doc.line_end;
    }
    save_file(path, bytes);
}

bool same_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first section of that name, or -1.
qsizetype find_section(const IniDocument& doc, const QString& section) {
    const QString wanted = section.trimmed();
    for (std::size_t i = 0; i < doc.lines.size(); ++i)
        if (doc.lines[i].kind == IniLine::Kind::section && same_name(doc.lines[i].name, wanted))
            return qsizetype(i);
    return -1;
}

// One past the last line of the section that starts at section_index.
qsizetype section_end(const IniDocument& doc, qsizetype section_index) {
    qsizetype i = section_index + 1;
    while (i < qsizetype(doc.lines.size()) && doc.lines[i].kind != IniLine::Kind::section)
        ++i;
    return i;
}

// Takes the -1 of find_section as "not found", so callers can nest the two calls without a check.
// The first of several equal keys wins.
qsizetype find_key(const IniDocument& doc, qsizetype section_index, const QString& key) {
    if (section_index < 0)
        return -1;
    const QString wanted = key.trimmed();
    const qsizetype end = section_end(doc, section_index);
    for (qsizetype i = section_index + 1; i < end; ++i)
        if (doc.lines[i].kind == IniLine::Kind::entry && same_name(doc.lines[i].name, wanted))
            return i;
    return -1;
}

// parse_line ends a section name at the first "]", so a name containing one would come back
// shorter and not be found again; a line break would split the header in two.
void check_section_name(const QString& section) {
    const QString name = section.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('\n')) ||
        name.contains(QLatin1Char('\r')))
        throw Error(QStringLiteral("Nome di sezione non valido: \"%1\"").arg(section));
}

// Such names would not come back as written: a=b would be read as key a, and a leading "[" or ";"
// keeps the line from being an entry at all.
void check_key_name(const QString& key) {
    const QString name = key.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('=')) || name.contains(QLatin1Char('\n')) ||
        name.contains(QLatin1Char('\r')) || name.startsWith(QLatin1Char('[')) ||
        name.startsWith(QLatin1Char(';')))
        throw Error(QStringLiteral("Nome di chiave non valido: \"%1\"").arg(key));
}

QString single_line(QString value) {
    // The pair goes first, so that CR LF becomes one blank and not two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
}

QString IniFile::read_string(const QString& section, const QString& key,
                             const QString& default_value) const {
    const IniDocument doc = load(path_, false);
    const qsizetype k = find_key(doc, find_section(doc, section), key);
    return k < 0 ? default_value : doc.lines[k].value;
}

int IniFile::read_int(const QString& section, const QString& key, int default_value) const {
    const IniDocument doc = load(path_, false);
    const qsizetype k = find_key(doc, find_section(doc, section), key);
    if (k < 0)
        return default_value;
    // A quoted value can still have outer blanks, which go here. Decimal is tried first, then 0x,
    // then $, so 0x1F and $1F both give 31. A number beyond the range of int fails to convert and
    // yields the default.
    const QString text = doc.lines[k].value.trimmed();
    bool ok = false;
    int value = text.toInt(&ok, 10);
    if (!ok && text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    if (!ok && text.startsWith(QLatin1Char('$')))
        value = text.mid(1).toInt(&ok, 16);
    return ok ? value : default_value;
}

bool IniFile::value_exists(const QString& section, const QString& key) const {
    const IniDocument doc = load(path_, false);
    return find_key(doc, find_section(doc, section), key) >= 0;
}

bool IniFile::section_exists(const QString& section) const {
    return find_section(load(path_, false), section) >= 0;
}

QStringList IniFile::sections() const {
    QStringList names;
    // Names that differ only in case are listed once, in the spelling met first.
    for (const IniLine& line : load(path_, false).lines)
        if (line.kind == IniLine::Kind::section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    const IniDocument doc = load(path_, false);
    QStringList names;
    const qsizetype s = find_section(doc, section);
    if (s < 0)
        return names;
    const qsizetype end = section_end(doc, s);
    for (qsizetype i = s + 1; i < end; ++i)
        if (doc.lines[i].kind == IniLine::Kind::entry &&
            !names.contains(doc.lines[i].name, Qt::CaseInsensitive))
            names << doc.lines[i].name;
    return names;
}

void IniFile::write_string(const QString& section, const QString& key, const QString& value) {
    // Both names are checked before the file is read, so a refused name leaves it unchanged.
    check_section_name(section);
    check_key_name(key);
    IniDocument doc = load(path_, true);
    const QString stored = quote_if_needed(single_line(value));
    const qsizetype s = find_section(doc, section);
    if (s < 0) {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!doc.lines.empty() && doc.lines.back().kind != IniLine::Kind::blank)
            doc.lines.push_back(make_line(QString()));
        doc.lines.push_back(make_line(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
        doc.lines.push_back(make_line(key.trimmed() + QLatin1Char('=') + stored));
    } else if (const qsizetype k = find_key(doc, s, key); k >= 0) {
        // The key keeps the file's spelling, while blanks around "=" and the old quotes go with
        // the old line.
        doc.lines[k] = make_line(doc.lines[k].name + QLatin1Char('=') + stored);
    } else {
        // After the section's last non-blank line, so that blank separators stay put.
        qsizetype at = section_end(doc, s);
        // With [A], x=1, a blank line and [B], the section ends at index 3 and at steps back to 2,
        // so the new key lands before the blank line. The test against s stops the walk just after
        // the header when the section holds only blank lines.
        while (at - 1 > s && doc.lines[at - 1].kind == IniLine::Kind::blank)
            --at;
        doc.lines.insert(doc.lines.begin() + at,
                         make_line(key.trimmed() + QLatin1Char('=') + stored));
    }
    save(path_, doc);
}

void IniFile::write_int(const QString& section, const QString& key, int value) {
    write_string(section, key, QString::number(value));
}

void IniFile::delete_key(const QString& section, const QString& key) {
    IniDocument doc = load(path_, true);
    const qsizetype k = find_key(doc, find_section(doc, section), key);
    // Nothing to remove means no save, so the file is neither rewritten nor created.
    if (k < 0)
        return;
    doc.lines.erase(doc.lines.begin() + k);
    save(path_, doc);
}

void IniFile::erase_section(const QString& section) {
    IniDocument doc = load(path_, true);
    const qsizetype s = find_section(doc, section);
    if (s < 0)
        return;
    // The range runs from the header up to the next header, so comments and blank lines in between
    // go too.
    doc.lines.erase(doc.lines.begin() + s, doc.lines.begin() + section_end(doc, s));
    save(path_, doc);
}

IniFile morvane_ini() {
    return IniFile(config_file(QStringLiteral("MORVANE.INI")));
}

} // namespace morv
