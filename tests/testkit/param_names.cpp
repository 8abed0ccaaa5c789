#include "param_names.h"

namespace morv::test {

std::string param_name_from(const QString& text) {
    std::string name;
    bool capital = false;
    for (const QChar c : text) {
        // GoogleTest takes ASCII letters, digits and "_" only.
        if (c.unicode() < 128 && c.isLetterOrNumber()) {
            name += capital ? char(c.toUpper().unicode()) : char(c.unicode());
            capital = false;
        } else {
            capital = !name.empty();
        }
    }
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        name = "Case" + name;
    return name;
}

} // namespace morv::test
