// Writes seed inputs for the fuzz targets into DIR/report and DIR/records: reports with
// every object kind (pictures compressed and plain), a label report, a logical-page file,
// and single records of each kind with their version prefix. Fixture files given after
// DIR are copied into DIR/report as they are.
//   fuzz_seed_corpus DIR [FIXTURE...]

#include "fuzz_setup.h"

#include "model/jobs.h"
#include "model/report_file/page_file.h"
#include "model/report_file/report_file_lines.h"
#include "objects/bmp_obj.h"
#include "objects/graphic_obj.h"
#include "objects/label_obj.h"
#include "objects/object_records.h"
#include "objects/objects_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

using namespace morv;

void fill(Tglobale& g) {
    label_obj& t = record_at(objects_manager().create(kind::variabile, 1, 10, 10))->label();
    t.caption = "importo";
    t.runtime_question = true;
    t.question_text = "Quanto?\r\nIn euro";
    t.currency_symbol = "EUR";
    t.shrink_to_fit = true;
    t.common.print_if = "importo > 0";
    t.reference.position_ref = "titolo";
    record_at(objects_manager().create(kind::testo, 1, 10, 40))->caption = "titolo";
    record_at(objects_manager().create(kind::formula, 1, 10, 70))->label().formula = "importo * 2";
    bmp_obj& b = record_at(objects_manager().create(kind::bitmap, 1, 100, 10))->bitmap();
    b.picture = QImage(6, 4, QImage::Format_RGB32);
    b.picture.fill(Qt::blue);
    b.set_bounds(100, 10, 30, 20);
    record_at(objects_manager().create(kind::rettangolo, 1, 5, 5))->graphic().thickness = 2;
    record_at(objects_manager().create(kind::linea, 1, 5, 100));
    g.set_modified(false);
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: fuzz_seed_corpus DIR [FIXTURE...]\n");
        return 2;
    }
    Tglobale& g = fuzz::fuzz_globale();
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir + "/report");
    QDir().mkpath(dir + "/records");
    g.dont_write_version = true;
    fill(g);
    for (bool compressed : {true, false}) {
        g.compressed_bmp = compressed;
        g.save_report(dir + (compressed ? "/report/objects_z0.mrv" : "/report/objects_un.mrv"));
    }
    g.page_info[1].external_file = dir + "/report/page.vxp";
    export_logical_page(1, false);
    g.close_report();
    g.report_mode = false;
    fill(g);
    g.save_report(dir + "/report/label.mrv");

    // One record of each kind, version 571 (prefix 59 1), section 1.
    const cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i) {
        report_line_writer out;
        write_object_record(out, *record_at(page, i));
        write_file(dir + QStringLiteral("/records/record_%1").arg(i),
                   QByteArray("\x3b\x01\x00", 3) + out.data());
    }
    for (int i = 2; i < argc; ++i) {
        const QString fixture = QString::fromLocal8Bit(argv[i]);
        QFile::copy(fixture, dir + "/report/" + QFileInfo(fixture).fileName());
    }
    return 0;
}
