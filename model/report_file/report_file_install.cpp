#include "model/report_file/report_file.h"

#include "model/globale.h"
#include "support/errors.h"
#include "support/file_save.h"

#include <QFile>

namespace morv {

namespace {

// The container behind the global context's report_file_format: reading without the
// frame's dialogs, writing without backup or signature.
class mrv_report_file_format : public report_file_format {
public:
    void read(Tglobale& g, const QString& path, const QString& substitutions) override {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Impossibile aprire il file <") + path +
                        QStringLiteral(">"));
        read_report_stream(g, file, path, substitutions);
    }
    void write(Tglobale& g, const QString& path) override {
        save_file(path, write_report_content(g, g.save_history));
        g.report_version = Tglobale::report_file_version;
    }
};

} // namespace

void install_report_file_container() {
    set_report_file_format(std::make_unique<mrv_report_file_format>());
}

} // namespace morv
