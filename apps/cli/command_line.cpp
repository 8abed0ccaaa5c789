/*
 * Builds a program's command line on QCommandLineParser and writes the help, version and error
 * texts itself. Options go into the parser, which reads the arguments, and also into lists of
 * terms and explanations, from which the help is laid out. They must be added before read, which
 * turns the arguments into an outcome and stores the text of a problem; answer then writes what
 * the outcome asks for, using that stored text.
 */
#include "command_line.h"

#include "support/product.h"

#include <algorithm>

namespace morv::cli {

namespace {

const QString help_name = QStringLiteral("help");
const QString version_name = QStringLiteral("version");

// "-p, --path PERCORSO": how the help names an option.
QString option_term(const QStringList& names, const QString& value_name) {
    QStringList written;
    for (const QString& name : names)
        written << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString term = written.join(QStringLiteral(", "));
    // {"version"} gives "    --version": four spaces for the missing "-h, ". front() needs at
    // least one name.
    if (names.front().size() > 1)
        term.prepend(QStringLiteral("    ")); // long-only options line up after the short ones
    if (!value_name.isEmpty())
        term += QLatin1Char(' ') + value_name;
    return term;
}

// The words of a text in lines of at most `width` characters (a longer word stands alone);
// a line break in the text starts a new line. No lines for an empty text.
QStringList wrapped_lines(const QString& text, qsizetype width) {
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The 1 is the space before the word. With width 10, "stampa" and "uno" fit exactly (6
            // + 1 + 3 = 10); a four-letter word would start a new line. The isEmpty check keeps an
            // overlong word from leaving a blank line before it.
            if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines;
}

// Terms in one column, explanations beside them, wrapped to the terminal's usual 80
// columns; a term without explanation (an example) stands on its own line.
void write_items(QString& text, const std::vector<help_item>& items) {
    qsizetype width = 0;
    // Terms without an explanation are not measured, so a long example does not push the column to
    // the right.
    for (const auto& [term, explanation] : items)
        if (!explanation.isEmpty())
            width = std::max(width, term.size());
    // With the cap of 28 the explanations keep at least 79 - 32 = 47 characters. A longer term
    // takes a line of its own and its explanation starts below it.
    width = std::min<qsizetype>(width, 28);
    // The 4 is two spaces before the term and two after the column.
    const qsizetype indent = width + 4;
    for (const auto& [term, explanation] : items) {
        QString line = QStringLiteral("  ") + term;
        if (explanation.isEmpty() || term.size() > width) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        for (const QString& part : wrapped_lines(explanation, 79 - indent)) {
            // Only the first part shares its line with the term; line is then empty, so later
            // parts get the bare indent.
            text += line.leftJustified(int(indent)) + part + QLatin1Char('\n');
            line.clear();
        }
    }
}

} // namespace

// tr() runs here, so a translator must be installed before the object is built for these
// explanations to come out translated.
command_line::command_line(QString program, QString synopsis, QString summary)
    : program_(std::move(program)), synopsis_(std::move(synopsis)), summary_(std::move(summary)),
      parser_(std::make_unique<QCommandLineParser>()) {
    // Help and version close the list of options in the help text.
    const QStringList help_names{QStringLiteral("h"), help_name};
    parser_->addOption(QCommandLineOption(help_names));
    parser_->addOption(QCommandLineOption(version_name));
    standard_help_ = {{option_term(help_names, QString()), tr("mostra questo aiuto ed esce")},
                      {option_term({version_name}, QString()), tr("mostra la versione ed esce")}};
}

void command_line::add_option(const QStringList& names, const QString& description,
                              const QString& value_name) {
    QCommandLineOption option(names, description);
    if (!value_name.isEmpty())
        option.setValueName(value_name);
    parser_->addOption(option);
    option_help_.emplace_back(option_term(names, value_name), description);
    // Kept with their dashes, as typed, because problem_of_failed_parse compares them with the
    // last argument.
    if (!value_name.isEmpty())
        for (const QString& name : names)
            value_options_ << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                                  name;
}

void command_line::add_section(const QString& title, const std::vector<help_item>& items) {
    sections_.emplace_back(title, items);
}

void command_line::options_before_positional_only() {
    parser_->setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

command_line::outcome command_line::read(const QStringList& arguments) {
    problem_.clear();
    // The parser takes the program's name first.
    if (!parser_->parse(QStringList{program_.section(QLatin1Char(' '), 0, 0)} + arguments)) {
        problem_ = problem_of_failed_parse(arguments);
        return outcome::wrong;
    }
    // A failed parse has already returned, so an unknown option beside --help gives wrong, not
    // help. When --help and --version are both there, help wins. Asking for the long name also
    // finds -h.
    if (parser_->isSet(help_name))
        return outcome::help;
    if (parser_->isSet(version_name))
        return outcome::version;
    return outcome::go_on;
}

QString command_line::problem_of_failed_parse(const QStringList& arguments) const {
    // Unknown options are checked first and only the first one is reported. A missing value is
    // recognised by the last argument being exactly an option that takes one; anything else keeps
    // the parser's own text.
    const QStringList unknown = parser_->unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.front();
        return tr("opzione sconosciuta: %1")
            .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    // The parser's usual other complaint: an option that wants a value is the last word.
    if (!arguments.isEmpty() && value_options_.contains(arguments.back()))
        return tr("manca il valore dell'opzione %1").arg(arguments.back());
    return parser_->errorText();
}

int command_line::answer(outcome what, QTextStream& out, QTextStream& err) const {
    switch (what) {
    case outcome::help:
        out << help_text();
        out.flush();
        return exit_success;
    case outcome::version:
        out << version_text() << '\n';
        out.flush();
        return exit_success;
    case outcome::wrong:
        return wrong(err, problem_);
    case outcome::go_on:
        break;
    }
    return exit_success;
}

std::optional<int> command_line::parse(const QStringList& arguments, QTextStream& out,
                                       QTextStream& err) {
    const outcome what = read(arguments);
    if (what == outcome::go_on)
        return std::nullopt;
    return answer(what, out, err);
}

int command_line::wrong(QTextStream& err, const QString& problem) const {
    err << program_ << ": " << problem << '\n'
        << usage_line() << '\n'
        << tr("Tutte le opzioni: %1 --help").arg(program_) << '\n';
    err.flush();
    return exit_usage;
}

QString command_line::usage_line() const {
    // One arg call fills both places, so a "%2" inside the program's name is not taken for a
    // placeholder. trimmed drops the space an empty synopsis leaves.
    return tr("uso: %1 %2").arg(program_, synopsis_).trimmed();
}

QString command_line::version_text() const {
    return QStringLiteral("%1 (%2) %3")
        .arg(program_.section(QLatin1Char(' '), 0, 0), product_name(), product_version());
}

QString command_line::help_text() const {
    QString text = usage_line() + QLatin1Char('\n');
    for (const QString& line : wrapped_lines(summary_, 79))
        text += line + QLatin1Char('\n');
    text += QLatin1Char('\n') + tr("Opzioni:") + QLatin1Char('\n');
    // A copy, since the standard options are appended for printing only. Writing both lists in one
    // call gives them the same column width.
    std::vector<help_item> options = option_help_;
    options.insert(options.end(), standard_help_.begin(), standard_help_.end());
    write_items(text, options);
    for (const auto& [title, items] : sections_) {
        text += QLatin1Char('\n') + title + QLatin1Char('\n');
        write_items(text, items);
    }
    return text;
}

} // namespace morv::cli
