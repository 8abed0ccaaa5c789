#pragma once
// Inside the data folder: the parameters of a call as formulas write them. Quoted words
// ("...", with \" inside) and nested parentheses do not end a parameter; a parameter
// written between \# marks is taken verbatim.

#include <QString>
#include <QStringView>

#include <vector>

namespace morv::detail {

// The position of the ")" that closes a call whose parameters start at 0; -1 when none.
qsizetype call_end(QStringView parameters);

// Splits the text between a call's parentheses. Returns false, with failed_at set to the
// number of the parameter being read, when a verbatim mark is not closed or there are
// more than max parameters.
bool split_call_parameters(QStringView text, std::vector<QString>& out, int max, int& failed_at);

} // namespace morv::detail
