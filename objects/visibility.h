#pragma once
// The ten visibility rules of objects: the texts the designer offers and the codes stored.

#include <QList>
#include <QString>
#include <QStringList>

namespace morv {

inline constexpr int visibility_rule_count = 10;

// "Mostra sempre" .. "Nascondi sull'ultima pagina del record", indexed by code.
const QStringList& visibility_rule_texts();
// The code of a text; a text not in the list maps to 0.
int visibility_rule_of_text(const QString& text);
// All ten rules for section 1, rules 0, 1 and 6..9 for deeper sections.
QList<int> visibility_rules_offered(int section);

} // namespace morv
