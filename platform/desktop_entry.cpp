/*
 * Finds a desktop entry by its id, reads the fields needed to start the program and turns the Exec
 * line into an argument list. Text passes through two layers in a fixed order: read_desktop_entry
 * undoes the string escapes, then expand_exec splits by the quoting rules and replaces the field
 * codes. exec_argument applies these layers in reverse for writing. Because splitting comes before
 * replacement, a file name with blanks or quotes stays one argument.
 */
#include "desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morv {

namespace {

// Desktop-file string values escape blanks, control characters and the backslash.
QString unescape_value(const QString& value) {
    // One pass only, so that the result of one escape is not read as the start of another: two
    // backslashes and an n become a backslash and an n, not a line break.
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            // An unknown escape keeps its backslash, which leaves Exec quoting such as \$ for
            // split_exec to resolve.
            out += c;
            out += next;
        }
    }
    return out;
}

// quoted is set when some part of the token stood in quotes. expand_exec then always makes exactly
// one argument of it, even an empty one.
struct Token {
    QString text;
    bool quoted = false;
};

// The Exec quoting rules: blanks separate arguments; inside double quotes a backslash
// escapes '"', '`', '$' and '\'.
std::optional<QList<Token>> split_exec(const QString& exec) {
    QList<Token> tokens;
    Token current;
    bool in_token = false;
    bool in_quotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (in_quotes) {
            if (c == QLatin1Char('"')) {
                in_quotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current.text += exec[++i];
            } else {
                current.text += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            // in_token, not the text, tells whether a token was begun, so "" yields an empty
            // argument and repeated blanks yield none.
            if (in_token)
                tokens << current;
            current = Token();
            in_token = false;
        } else if (c == QLatin1Char('"')) {
            // A quote does not start a new token: a"b c"d is the single token ab cd.
            in_quotes = true;
            in_token = true;
            current.quoted = true;
        } else {
            current.text += c;
            in_token = true;
        }
    }
    if (in_quotes)
        return std::nullopt;
    if (in_token)
        tokens << current;
    return tokens;
}

const QString file_codes = QStringLiteral("fFuU");

} // namespace

QString xdg_data_home() {
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home;
}

QStringList application_dirs() {
    QStringList dirs{xdg_data_home()};
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    dirs << system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // cleanPath drops a trailing slash, so /usr/share/ becomes /usr/share/applications without a
    // doubled slash.
    for (QString& dir : dirs)
        dir = QDir::cleanPath(dir) + QStringLiteral("/applications");
    return dirs;
}

QString find_desktop_file(const QString& id) {
    // The id must be a bare file name; subfolders come only from the dashes replaced below.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.startsWith(QLatin1Char('.')))
        return QString();
    QStringList candidates{id};
    QString nested = id;
    // Dashes are replaced from the left and stay replaced: a-b-c.desktop is also tried as
    // a/b-c.desktop and a/b/c.desktop.
    for (qsizetype dash = nested.indexOf(QLatin1Char('-')); dash > 0;
         dash = nested.indexOf(QLatin1Char('-'), dash + 1)) {
        nested[dash] = QLatin1Char('/');
        candidates << nested;
    }
    // All spellings are tried in one folder before the next, so the user's own folder wins over
    // the system ones.
    for (const QString& dir : application_dirs())
        for (const QString& name : candidates) {
            const QString path = dir + QLatin1Char('/') + name;
            if (QFileInfo(path).isFile())
                return path;
        }
    return QString();
}

std::optional<DesktopEntry> read_desktop_entry(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    DesktopEntry entry;
    entry.path = path;
    bool in_group = false;
    bool found = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups can hold their own Exec or Name, which must not overwrite those of the
            // main group.
            in_group = line == QLatin1String("[Desktop Entry]");
            found = found || in_group;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!in_group || eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescape_value(line.mid(eq + 1).trimmed());
        // Keys must match in full, so a localised Name[it] is ignored. When a key is repeated, the
        // last line wins.
        if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Terminal"))
            entry.terminal = value == QLatin1String("true");
    }
    if (!found)
        return std::nullopt;
    return entry;
}

QStringList expand_exec(const DesktopEntry& entry, const QString& file) {
    const auto tokens = split_exec(entry.exec);
    if (!tokens || tokens->isEmpty())
        return {};
    QStringList args;
    bool file_given = false;
    for (const Token& token : *tokens) {
        const QString& t = token.text;
        if (!token.quoted && t.size() == 2 && t[0] == QLatin1Char('%')) {
            // A field code standing alone: it may become several arguments or none.
            if (file_codes.contains(t[1])) {
                args << file;
                file_given = true;
                continue;
            }
            if (t[1] == QLatin1Char('i')) {
                if (!entry.icon.isEmpty())
                    args << QStringLiteral("--icon") << entry.icon;
                continue;
            }
        }
        // Codes inside a longer or quoted token stay within that one argument: --open=%f with
        // /tmp/a b gives --open=/tmp/a b. Inserted text is not scanned again, so a percent sign in
        // the file name survives.
        QString out;
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i] != QLatin1Char('%') || i + 1 == t.size()) {
                out += t[i];
                continue;
            }
            const QChar code = t[++i];
            if (code == QLatin1Char('%')) {
                out += QLatin1Char('%');
            } else if (file_codes.contains(code)) {
                out += file;
                file_given = true;
            } else if (code == QLatin1Char('c')) {
                out += entry.name;
            } else if (code == QLatin1Char('k')) {
                out += entry.path;
            } // every other code is deprecated or unknown and expands to nothing
        }
        // An unquoted token that expanded to nothing, such as a lone deprecated code, leaves no
        // argument behind.
        if (!out.isEmpty() || token.quoted)
            args << out;
    }
    // Without this return the file would be appended below and take the place of the program.
    if (args.isEmpty())
        return {};
    if (!file_given)
        args << file;
    return args;
}

QString exec_argument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = argument;
    // Percent signs are doubled before quoting and the string escape comes last, the reverse of
    // reading. For a$b the quoting gives "a\$b" and the escape then doubles the backslash; a
    // reader undoes the doubling first and split_exec removes the remaining backslash.
    arg.replace(QLatin1Char('%'), QLatin1String("%%"));
    bool needs_quotes = arg.isEmpty();
    for (QChar c : arg)
        needs_quotes = needs_quotes || reserved.contains(c);
    if (needs_quotes) {
        QString quoted = QStringLiteral("\"");
        for (QChar c : arg) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        arg = quoted + QLatin1Char('"');
    }
    // The desktop-file string escape comes on top of the Exec quoting.
    arg.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // Has to follow the doubling of backslashes, or the backslash added here would be doubled too.
    arg.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    arg.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return arg;
}

} // namespace morv
