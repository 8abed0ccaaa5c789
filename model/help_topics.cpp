/*
 * Turns a help topic into the address of one page and opens it. The location comes from the ini
 * setting or, when that is blank, from a folder found relative to the program. Local pages are
 * checked on disk first, while web addresses go straight to the opener. The short overload
 * supplies the location and opener to the longer one, which takes both decisions.
 */
#include "help_topics.h"

#include "platform/ini_file.h"
#include "platform/shell.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace morv {

namespace {

bool is_web_address(const QString& location) {
    // The "://" is required, so a drive path such as "C:\help" counts as a local file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(location).hasMatch();
}

bool open_address(const QString& address) {
    if (is_web_address(address))
        return QDesktopServices::openUrl(QUrl(address));
    return open_with_associated_program(address);
}

void say_unavailable() {
    show_message(QStringLiteral("Aiuto non disponibile"), QStringLiteral("AIUTO"),
                 mb::icon_information);
}

} // namespace

QString help_location() {
    const QString configured =
        morvane_ini().read_string(QStringLiteral("help"), QStringLiteral("location")).trimmed();
    if (!configured.isEmpty())
        return configured;
    // The program lives in <prefix>/bin; its pages in <prefix>/share/morvane/help.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/morvane/help"));
}

QString help_address(const QString& topic, const QString& location) {
    QString address = location;
    if (!address.endsWith(QLatin1Char('\\')) && !address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    address += topic;
    // Done after the join because topics carry backslashes too: "morvane\designer" at "/opt/help"
    // becomes "/opt/help/morvane/designer.htm".
    address.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return address + QStringLiteral(".htm");
}

bool show_help_topic(const QString& topic) {
    return show_help_topic(topic, help_location(), open_address);
}

bool show_help_topic(const QString& topic, const QString& location, const help_page_opener& open) {
    if (topic.isEmpty()) {
        say_unavailable();
        return true;
    }
    const QString address = help_address(topic, location);
    // A web page cannot be tested with QFileInfo, so only local addresses are checked.
    if (!is_web_address(address) && !QFileInfo(address).isFile()) {
        say_unavailable();
        return true;
    }
    open(address);
    return true;
}

} // namespace morv
