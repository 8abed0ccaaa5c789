// mrvtool set-operator-password: replaces the installation's system-operator password.
// The new password is read from standard input (typed twice, without echo, on a terminal),
// never from the command line, where other users could read it.

#include "tool_text.h"
#include "verbs.h"

#include "platform/operator_password.h"
#include "support/errors.h"

#include <QFile>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace morv::tool {

namespace {

// One line of standard input; on a terminal the typing is not shown.
QString read_secret_line(QTextStream& err, const QString& prompt) {
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << prompt << Qt::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(char(c));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err << '\n' << Qt::flush;
    }
    return QString::fromStdString(line).trimmed();
}

} // namespace

int set_operator_password_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    cli::command_line line = verb_command_line("set-operator-password");
    if (const auto status = line.parse(arguments, out, err))
        return *status;
    if (!line.positional().isEmpty())
        return line.wrong(err, tool_text::tr("argomento inatteso: %1").arg(line.positional()[0]));
    const QString password = read_secret_line(err, tool_text::tr("Nuova password (sei cifre): "));
    if (::isatty(STDIN_FILENO) &&
        read_secret_line(err, tool_text::tr("Ripeti la password: ")) != password) {
        err << tool_text::tr("Le due password non coincidono") << '\n';
        return 1;
    }
    try {
        set_operator_password(password);
    } catch (const Error& e) {
        err << e.text() << '\n';
        return 1;
    }
    out << tool_text::tr("Password di sistema impostata in %1").arg(operator_password_file())
        << '\n';
    return 0;
}

} // namespace morv::tool
