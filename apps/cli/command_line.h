#pragma once
// The command line of every program, on QCommandLineParser: -h/--help writes the usage to
// standard output, --version the release; a wrong option or argument writes the problem
// and the usage line to standard error. The exit statuses are the same for all programs.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace morv::cli {

inline constexpr int exit_success = 0;
inline constexpr int exit_failure = 1; // the job failed
inline constexpr int exit_usage = 2;   // the command line was wrong

// A term and its explanation, aligned in the help text.
using help_item = std::pair<QString, QString>;

class command_line {
    Q_DECLARE_TR_FUNCTIONS(command_line)

public:
    // program: how the usage names the command ("mrvprint", "mrvtool records");
    // synopsis: what follows it; summary: what the command does, one or two lines.
    command_line(QString program, QString synopsis, QString summary);

    // An option; it takes a value when value_name is not empty.
    void add_option(const QStringList& names, const QString& description,
                    const QString& value_name = QString());
    // A titled list printed after the options (modes, commands, examples).
    void add_section(const QString& title, const std::vector<help_item>& items);
    // Options count only before the first positional argument; the rest is positional.
    void options_before_positional_only();

    enum class outcome { go_on, help, version, wrong };
    // Reads the arguments, without the program's own name; writes nothing.
    outcome read(const QStringList& arguments);
    // Writes what the outcome asks for (help, version, a wrong command line) and returns
    // the exit status.
    int answer(outcome what, QTextStream& out, QTextStream& err) const;
    // read and, unless the command goes on, answer: the exit status, or nothing to go on.
    std::optional<int> parse(const QStringList& arguments, QTextStream& out, QTextStream& err);

    bool is_set(const QString& name) const { return parser_->isSet(name); }
    QString value(const QString& name) const { return parser_->value(name); }
    QStringList values(const QString& name) const { return parser_->values(name); }
    QStringList positional() const { return parser_->positionalArguments(); }

    // A problem found after reading (a missing or extra argument, a bad value): writes it
    // with the usage line to standard error and returns exit_usage.
    int wrong(QTextStream& err, const QString& problem) const;

    // The problem of the last read that was wrong.
    const QString& problem() const { return problem_; }
    QString help_text() const;
    QString usage_line() const;
    QString version_text() const;

private:
    QString problem_of_failed_parse(const QStringList& arguments) const;

    QString program_;
    QString synopsis_;
    QString summary_;
    std::unique_ptr<QCommandLineParser> parser_;
    std::vector<help_item> option_help_;
    std::vector<help_item> standard_help_;
    QStringList value_options_; // "-s", "--set": the options that take a value
    std::vector<std::pair<QString, std::vector<help_item>>> sections_;
    QString problem_;
};

} // namespace morv::cli
