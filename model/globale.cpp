/*
 * Runs the life of an open report: start-up, page handling, saving, closing and shut-down. Each
 * context belongs to one job, whose pages it fills, and a file-wide pointer names the current one,
 * which globale() returns and current_report_scope switches for a while. Page changes go through
 * select_logical_page, which also keeps the designer's panels in step when there is a designer.
 * Reading and writing files, choosing a printer and substituting text are handed to hooks that
 * other modules install. designer_process_startup has to run before a designer context is made,
 * because the constructor needs a current job.
 */
#include "globale.h"

#include "jobs.h"
#include "misure.h"
#include "platform/printer_port.h"
#include "model/report_file/report_file.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/system_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

#include <vector>

namespace morv {

namespace {

// The current global context, and every one that exists (one per job).
Tglobale* g_globale = nullptr;
// The constructor adds to this list and the destructor removes from it. It serves to refuse a
// second context for the same job and to find a successor when the current one is destroyed.
std::vector<Tglobale*>& all_globales() {
    static std::vector<Tglobale*> all;
    return all;
}

// Holds null until a format is installed. Being a function-local static, it is built at first use,
// whatever the order in which other files' statics are initialised.
std::unique_ptr<report_file_format>& file_format() {
    static std::unique_ptr<report_file_format> format;
    return format;
}

report_printer_selector& printer_selector() {
    static report_printer_selector f;
    return f;
}

substitution_function& section1_substitution() {
    static substitution_function f;
    return f;
}

// The screen's logical density: the design density of the designer (96 offscreen).
bool screen_density(double& x, double& y) {
    // The cast gives null both without an application and with a plain QCoreApplication, which has
    // no screens.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    x = screen->logicalDotsPerInchX();
    y = screen->logicalDotsPerInchY();
    return x > 0 && y > 0;
}

} // namespace

report_settings report_settings::read_defaults() {
    report_settings s;
    s.force_font_exist = true;
    s.show_hidden_objects = true;
    return s;
}

void set_report_file_format(std::unique_ptr<report_file_format> format) {
    file_format() = std::move(format);
}
report_file_format* installed_report_file_format() { return file_format().get(); }

void set_section1_substitution(substitution_function f) { section1_substitution() = std::move(f); }

void set_report_printer_selector(report_printer_selector f) { printer_selector() = std::move(f); }

// Throws when no context exists; globale_if_any is the variant for callers that can go on without
// one.
Tglobale& globale() {
    if (!g_globale)
        throw Error(QStringLiteral("Nessun report aperto"));
    return *g_globale;
}

Tglobale* globale_if_any() { return g_globale; }

// Saves both the report and the job index, since the index can differ from g's even when g is
// already the current report. The debug log is redirected only when the report really changes.
current_report_scope::current_report_scope(Tglobale& g)
    : previous_(g_globale), previous_job_(jobs().current_index) {
    if (g_globale != &g) {
        g_globale = &g;
        set_debug_log_context(g.debug_log_context());
    }
    jobs().current_index = g.job_index;
}

// Restores in the same two parts. Scopes must end in the reverse order of their creation, as local
// variables do, or an outer report would be put back too early. The previous context must still
// exist, because its log facts are read here.
current_report_scope::~current_report_scope() {
    jobs().current_index = previous_job_;
    if (g_globale == previous_)
        return;
    g_globale = previous_;
    set_debug_log_context(previous_ ? previous_->debug_log_context() : nullptr);
}

// Job 1 is created only if it is missing, so a second call keeps the existing one. It is made
// current before the measures are reset with the printer's name.
void designer_process_startup() {
    if (!jobs().job(1))
        jobs().create(QStringLiteral("MORVANE"));
    jobs().current_index = 1;
    count_installed_printers();
    misure().reset(nullptr, printer_port().printer_name());
}

// Takes over the current job and refuses a job that already has a context. An exception from here
// means the destructor does not run, so the checks that end the process stand before the context
// is registered.
Tglobale::Tglobale(globale_host host_, report_view* designer_) : host(host_), designer(designer_) {
    if (!current_job())
        throw Error(QStringLiteral("Nessun lavoro di stampa attivo"));
    job_index = jobs().current_index;
    for (const Tglobale* other : all_globales())
        if (other->job_index == job_index)
            throw Error(QStringLiteral("Un solo report alla volta: il contesto globale esiste già"));

    // 1-2: lists and settings with their start-up defaults.
    report_version = report_file_version;
    db_morvane = make_db_connection();
    db_morvane->name = QStringLiteral("db_morvane");
    db_morvane->database_name = QStringLiteral("db_morvane");
    db_morvane->params = {QStringLiteral("LANGDRIVER=intl"),
                          QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")};
    xdb_common = make_db_connection();
    xdb_common->name = QStringLiteral("xdb_common");
    xdb_common->database_name = QStringLiteral("db_common");
    xdb_common->driver_name = QStringLiteral("ODBC_MORVANE");
    xdb_common->params = db_morvane->params;
    xdb_common->disconnect(false);
    db_morvane->disconnect(false);

    // 3-4
    logical_page_count = 1;
    report_mode = true;
    misure().lab_per_row = 1;
    misure().lab_per_page = 1;
    use_griglia = true;
    griglia = 8;
    textmode_report = false;
    modified = true; // so that set_modified(false) tells the designer
    set_modified(false);

    // 5: the designer refuses to run without a printer (the runtime refused earlier).
    if (host == globale_host::designer && !printers_installed(false)) {
        show_message(QStringLiteral("Please, installa almeno una stampante prima di lanciare MORVANE."),
                     job_caption(), mb::icon_information);
        // Thrown rather than calling exit, so that the stack unwinds and the caller ends the
        // process with this code.
        throw process_end(1);
    }

    // 6: screen measures.
    double ppi_x = 0, ppi_y = 0;
    if (!screen_density(ppi_x, ppi_y))
        throw process_end(1);
    misure().set_screen_density(ppi_x, ppi_y, 1);

    // From here on globale() finds this object. Sections and pages are created after it, so code
    // that asks for the current report during those steps gets this one.
    g_globale = this;
    all_globales().push_back(this);
    set_debug_log_context(&debug_log_facts_);

    // 9-10: section 1 of every page, then page 1.
    create_main_sections();
    // create_main_sections leaves the last page selected, so page 1 has to be chosen again.
    select_logical_page(1, false, true);
}

// shut_down comes first, while the context is still registered and its job's pages can be reached;
// it does nothing if it has already run.
Tglobale::~Tglobale() {
    shut_down();
    std::erase(all_globales(), this);
    // Another job's report, if one is left, becomes the current one.
    if (g_globale == this) {
        // The successor is the most recently created context still alive, not necessarily the one
        // that was current before. Its job becomes current too, provided that job still exists.
        g_globale = all_globales().empty() ? nullptr : all_globales().back();
        if (g_globale && jobs().job(g_globale->job_index)) {
            jobs().current_index = g_globale->job_index;
            set_debug_log_context(&g_globale->debug_log_facts_);
        }
    }
}

cl_job& Tglobale::job() const {
    cl_job* j = jobs().job(job_index);
    if (!j)
        throw Error(QStringLiteral("Nessun lavoro di stampa attivo"));
    return *j;
}

// Gives each of the job's pages a fresh section 1, including those beyond logical_page_count, so
// that every slot starts with a main section. Each page is selected before its panel is placed.
void Tglobale::create_main_sections() {
    cl_job& job = the_job();
    for (int p = 1; p <= cl_job::max_pages; ++p) {
        select_logical_page(p, false, false);
        cl_logical_page& page = job.page(p);
        page.set_section(1, std::make_unique<cl_sezione>(1, 0, p));
        page.section_count = 1;
        cl_sezione& main = *page.section(1);
        main.top = 0;
        main.group_height = main.height;
        main.fill_tutto = true;
        if (designer)
            designer->place_section_panel(p, 1);
    }
}

int Tglobale::debug_log_facts::current_logical_page() const { return current_page_index(); }

// An empty name means that no file was given, and the designer then keeps the blank report.
void Tglobale::start_designer(const QStringList& arguments) {
    const QString file = read_command_line(arguments);
    if (!file.isEmpty())
        load_report(file, QString());
}

// Options are matched without regard to case, and the first argument that is not an option becomes
// the file. Asking for help ends the process with code 0. Each further name shows the message
// again and is dropped.
QString Tglobale::read_command_line(const QStringList& arguments) {
    QString file;
    for (const QString& argument : arguments) {
        const QString upper = argument.toUpper();
        if (upper == QLatin1String("?") || upper == QLatin1String("/?") || upper == QLatin1String("/H") ||
            upper == QLatin1String("/HELP")) {
            show_message(QStringLiteral("Parametri accettati da MORVANE:\r\n\r\n/Anome: usa l'alias "
                                        "\"nome\"\r\n/? schermata di aiuto"),
                         job_caption(), mb::icon_information);
            throw process_end(0);
        }
        // "/Avendite" gives the alias "vendite": mid(2) works on the original argument, so the
        // alias keeps its letter case. The driver name is cleared because a connection uses either
        // an alias or a driver. A bare "/A" names no alias and is not matched here.
        if (upper.startsWith(QLatin1String("/A")) && upper.size() > 2) {
            xdb_common->disconnect(false);
            xdb_common->alias_name = argument.mid(2);
            xdb_common->driver_name.clear();
            continue;
        }
        if (file.isEmpty()) {
            file = argument;
            continue;
        }
        show_message(QStringLiteral("E' possibile specificare un solo nome di file da aprire.\r\nTutti gli "
                                    "altri parametri verranno ignorati"),
                     job_caption(), mb::icon_information);
    }
    return file;
}

// Auto-repeat is ignored so that holding the keys down asks once. The key counts as consumed even
// without a designer to ask.
bool Tglobale::key_hook(int key, bool ctrl, bool shift, bool alt, bool auto_repeat) {
    if (key != 'S' || auto_repeat || !ctrl || !shift || !alt || system_operator)
        return false;
    // The key is a way to the password question, never a way around it.
    if (designer)
        designer->ask_system_operator_password();
    return true;
}

// Does nothing when there is no job or no page is selected (index 0), which makes it usable during
// shut-down.
void Tglobale::deselect_all() {
    cl_job* job = current_job();
    if (!job || job->current_page_index == 0)
        return;
    cl_logical_page& page = job->page(job->current_page_index);
    for (int i = 1; i <= page.object_count; ++i)
        page.set_selected(i, false);
}

// Empties the slots and the selection flags before the count goes to 0, because the loop relies on
// the old count to find them. Unlike close_report, it also removes section 1.
void Tglobale::clear_page(int p) {
    cl_logical_page& page = logical_page(p);
    for (int i = page.object_count; i >= 1; --i) {
        page.set_object(i, nullptr);
        page.set_selected(i, false);
    }
    page.object_count = 0;
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        page.set_section(s, nullptr);
}

void Tglobale::shut_down() {
    if (shut_down_done_)
        return;
    // Set before the work starts, so that a failure halfway is not followed by a second attempt
    // from the destructor.
    shut_down_done_ = true;
    try {
        if (host == globale_host::designer) {
            if (designer)
                designer->release_mouse_clipping();
            deselect_all();
        }
        if (current_job()) {
            // Goes through all pages of the job, not just the logical ones, since a spare slot can
            // still hold a deleted page.
            for (int p = 1; p <= cl_job::max_pages; ++p) {
                select_logical_page(p, false, false);
                clear_page(p);
            }
            the_job().current_page_index = 0;
            select_logical_page(1, false, true);
        }
        if ((db_morvane && db_morvane->connected()) || (xdb_common && xdb_common->connected())) {
            // Only the designer asks for the transaction logs to be deleted; a runtime host leaves
            // them in place.
            const bool delete_log = host == globale_host::designer;
            db_morvane->disconnect(delete_log);
            xdb_common->disconnect(delete_log);
        }
        sql_pre_01.clear();
        sql_pre_02.clear();
        sql_pre_03.clear();
        sql_post_01.clear();
        stored_procs.clear();
        save_history.clear();
        remarks.clear();
        for (auto& info : page_info)
            info = {};
    } catch (...) {
        // Reported here and not passed on: the destructor calls this method, and an exception
        // leaving a destructor would terminate the program.
        show_error(QStringLiteral("Errore durante la chiusura di MORVANE"), job_caption(), 16);
    }
    // The log reads its facts through a reference into this object, so it must let go before the
    // object is destroyed.
    if (g_globale == this)
        set_debug_log_context(nullptr);
}

// The designer is told only when the flag changes, so repeated calls cost nothing.
void Tglobale::set_modified(bool flag) {
    if (flag == modified)
        return;
    modified = flag;
    if (designer)
        designer->show_modified(flag);
}

// An empty name stands for a report without a file, and gives the plain title. Other names are
// made absolute, so a later change of working directory does not affect where the report is saved.
void Tglobale::set_file_name(const QString& name) {
    // The full path keeps its letter case: on this file system it is part of the name.
    file_name = name.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    application_title =
        file_name.isEmpty() ? QStringLiteral("MORVANE") : QStringLiteral("MORVANE - ") + file_name;
    if (designer)
        designer->set_caption(application_title);
}

// Index 0 means that no page is selected; anything outside 0..max_pages throws before the state
// changes. Without force, choosing the current page again does nothing, so callers that have
// replaced its contents pass true.
void Tglobale::select_logical_page(int index, bool refresh_designer, bool force) {
    cl_job& job = the_job();
    if (index < 0 || index > cl_job::max_pages)
        throw Error(QStringLiteral("Pagina logica %1 inesistente (1..%2)").arg(index).arg(cl_job::max_pages));
    if (index == job.current_page_index && !force)
        return;
    // The page being left is deselected and hidden while it is still the current one, because
    // deselect_all works on the current index.
    if (job.current_page_index != 0) {
        deselect_all();
        if (designer)
            designer->show_page_panels(job.current_page_index, false);
    }
    job.current_page_index = index;
    if (index == 0)
        return;
    if (designer)
        designer->show_page_panels(index, true);
    job.page(index).current_section = 1;
    if (refresh_designer && designer)
        designer->redraw();
    if (designer)
        designer->color_page_panels(index, page_info[index].external);
}

void Tglobale::renumber_page_sections(int p) {
    cl_logical_page& page = logical_page(p);
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        if (cl_sezione* section = page.section(s))
            section->page = p;
}

// Inserts an empty page at the current position and moves the later ones up. With 3 pages and page
// 2 current, page 3 goes to 4, page 2 to 3, and the new page becomes 2. The descriptors in
// page_info move along with the pages.
void Tglobale::add_logical_page() {
    if (logical_page_count >= cl_job::max_pages) {
        show_message(QStringLiteral("Raggiunto il numero max di pagine logiche"), job_caption(),
                     mb::icon_information);
        return;
    }
    cl_job& job = the_job();
    const int current = std::max(1, job.current_page_index);
    const int last = logical_page_count;
    // A spare record may still hold a deleted page: the new page starts empty.
    job.take_page(last + 1);
    auto fresh = std::make_unique<cl_logical_page>();
    fresh->set_section(1, std::make_unique<cl_sezione>(1, 0, current));
    // Runs from the last page down, so that each target slot has been vacated before a page is put
    // there.
    for (int i = last; i >= current; --i) {
        job.put_page(i + 1, job.take_page(i));
        page_info[i + 1] = page_info[i];
    }
    job.put_page(current, std::move(fresh));
    page_info[current] = {};
    ++logical_page_count;
    // Pages before the insertion kept their numbers, so only those from the new page on need their
    // sections updated.
    for (int i = current; i <= logical_page_count; ++i)
        renumber_page_sections(i);
    select_logical_page(current, true, true);
}

// The mirror of add_logical_page. With 4 pages and page 2 current, page 3 goes to 2 and page 4 to
// 3, while the removed page is parked in slot 4. At least one logical page remains.
void Tglobale::delete_logical_page() {
    if (logical_page_count <= 1) {
        show_message(QStringLiteral("Impossibile eliminare la prima (ed unica) pagina logica"), job_caption(),
                     mb::icon_information);
        return;
    }
    cl_job& job = the_job();
    const int current = std::max(1, job.current_page_index);
    const int last = logical_page_count;
    auto removed = job.take_page(current);
    for (int i = current; i < last; ++i) {
        job.put_page(i, job.take_page(i + 1));
        page_info[i] = page_info[i + 1];
    }
    // The removed page goes into the slot that fell free, so the slot still holds a page record.
    // add_logical_page takes it out before using that slot.
    job.put_page(last, std::move(removed));
    page_info[last] = {};
    --logical_page_count;
    for (int i = current; i <= last; ++i)
        renumber_page_sections(i);
    // Deleting the last page, say 4 of 4, selects page 3; otherwise the page that moved into the
    // gap is selected. Force is needed because the index may be unchanged while its page is a
    // different one.
    select_logical_page(std::min(current, logical_page_count), true, true);
}

QString Tglobale::logical_page_title(int n) const {
    const QString& description = page_info[n].description;
    return description.isEmpty() ? QStringLiteral("(pagina logica %1)").arg(n) : description;
}

// The steps of reading and writing report files live with the report file itself.
bool Tglobale::load_report(const QString& name, const QString& substitutions) {
    return load_report_file(*this, name, substitutions);
}

bool Tglobale::save_report(const QString& name) { return save_report_file(*this, name); }

// Asks about unsaved changes before touching anything, so a cancel or a failed save returns false
// with the report intact. Answering no discards the changes. Afterwards each logical page keeps
// only its section 1, and the count returns to 1 per page.
bool Tglobale::close_report() {
    if (modified) {
        const int reply = show_message(QStringLiteral("Vuoi salvare le modifiche?"), job_caption(),
                                       mb::yes_no_cancel | mb::icon_question);
        if (reply == answer::cancel)
            return false;
        if (reply == answer::yes && !save_report(file_name))
            return false;
    }
    cl_job& job = the_job();
    for (int p = 1; p <= logical_page_count; ++p) {
        select_logical_page(p, false, false);
        cl_logical_page& page = job.page(p);
        for (int i = page.object_count; i >= 1; --i) {
            page.set_object(i, nullptr);
            page.set_selected(i, false);
            // Lowered with each object removed, so the count matches the filled slots if a later
            // step throws.
            --page.object_count;
        }
        reset_measures();
        for (int s = 2; s <= page.section_count; ++s) {
            page.set_section(s, nullptr);
            if (designer)
                designer->hide_section_panel(p, s);
        }
        page.section_count = 1;
    }
    for (auto& info : page_info)
        info = {};
    select_logical_page(1, true, true);
    if (designer)
        designer->redraw();
    set_file_name(QString());
    db_alias_or_driver.clear();
    db_table.clear();
    db_params.clear();
    db_use_alias = false;
    // Comes last, so that a change flagged by the steps above does not leave the empty report
    // marked as modified.
    set_modified(false);
    return true;
}

// The screen density is set again after the reset, with zoom 1. Without a usable screen, the
// values left by the reset stand.
void Tglobale::reset_measures() {
    misure().reset(nullptr, printer_main);
    double ppi_x = 0, ppi_y = 0;
    if (screen_density(ppi_x, ppi_y))
        misure().set_screen_density(ppi_x, ppi_y, 1);
}

// An installed selector decides alone. Otherwise an empty request means the port's present
// printer, and the alternative printer is used only when the wanted one is not installed and the
// alternative is. If neither is installed, the wanted name still goes to the port.
bool Tglobale::select_report_printer(const QString& requested) {
    if (printer_selector())
        return printer_selector()(*this, requested);
    try {
        PrinterPort& port = job().printer();
        QString name = requested.isEmpty() ? port.printer_name() : requested;
        const QStringList installed = port.printers();
        if (!installed.contains(name, Qt::CaseInsensitive) && !printer_alt.isEmpty() &&
            installed.contains(printer_alt, Qt::CaseInsensitive))
            name = printer_alt;
        port.select_printer(name);
        return true;
    } catch (const Error&) {
        // Only without the print layer (whose selector reports the failure): the model
        // alone can say whether the printer was selected, not show why.
        return false;
    }
}

// For the report /dati/vendite.mrv the name is /dati/vendite.jpg, and an export path of C:\export
// turns it into C:/export/vendite.jpg. A default image file name replaces the report's own name;
// the export path then replaces just the directory.
QString Tglobale::image_file_name(bool substitute) const {
    QString name;
    if (!default_image_filename.isEmpty()) {
        name = default_image_filename + QStringLiteral(".jpg");
    } else {
        const QFileInfo info(file_name);
        name = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".jpg");
    }
    if (!default_export_filepath.isEmpty()) {
        // Backslashes become slashes because QFileInfo does not split at a backslash on every
        // platform, and fileName would then return the whole path.
        QString dir = QString(default_export_filepath).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        name = dir + QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    }
    // Done last, so that references in the export directory are substituted as well as those in
    // the file name.
    if (substitute && section1_substitution())
        name = section1_substitution()(name);
    return name;
}

} // namespace morv
