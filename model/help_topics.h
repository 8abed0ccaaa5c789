#pragma once
// Help topics: pages of a help location (a folder of ".htm" pages or a web address),
// opened with the program the desktop associates with them.

#include <QString>

#include <functional>

namespace morv {

// The topic of the connection dialog's "Aiuto".
inline constexpr const char* help_topic_connection = "morvane\\parametri_connessione_DB";
// The designer's own page (its "Aiuto", help context 101).
inline constexpr const char* help_topic_designer = "morvane\\designer";
// The topic of the answer formats of runtime questions ("formato").
inline constexpr const char* help_topic_answer_format = "morvane\\formato_risposta";

// The help location: MORVANE.INI, section "help", key "location"; else the pages installed
// beside the program (<prefix>/share/morvane/help).
QString help_location();

// The page of a topic at a location: the location, a separator when it does not end with
// one, the topic and ".htm". A web address takes "/" for every "\"; a folder takes the
// system's "/" as well, since "\" is no separator here.
QString help_address(const QString& topic, const QString& location);

// Opens an address (a web address or a file); false when nothing was started.
using help_page_opener = std::function<bool(const QString& address)>;

// Opens the topic's page. An empty topic, or a page missing from a local help folder,
// says "Aiuto non disponibile" (caption "AIUTO"). Always true, as callers expect.
bool show_help_topic(const QString& topic);
bool show_help_topic(const QString& topic, const QString& location, const help_page_opener& open);

} // namespace morv
