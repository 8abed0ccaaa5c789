/*
 * Shows a paginated report one page at a time and lets the user move, zoom, export and print. Both
 * constructors build the widgets first and then pass through open_pages, which takes page count,
 * current page and index from the run. Slider, page field, index and keys lead to go_to_page or
 * set_zoom, and these end in render, which draws the page into an image and puts it in the scroll
 * area. The run is shared state: its current page is kept in step with the window's, and printing
 * may change its mode or its pages. Closing depends on who made the run, which closed_ records.
 */
#include "print_window.h"

#include "print/outputs/section_export.h"
#include "print/printer.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "objects/print_units.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace morv {

namespace {

// Grey border in pixels on each side of the paper. It does not grow with the zoom, so fit_factor
// subtracts it twice from the room instead of scaling it.
constexpr int frame_offset = 16;

// The order is part of the contract: keys and zoom list use index 5 for 100%, 10 for fit-width and
// 11 for fit-window. The factor 0 of the last two is a marker that render replaces through
// fit_factor; it must not reach the drawing.
const std::array<zoom_entry, 11>& zooms() {
    static const std::array<zoom_entry, 11> table{{
        {0.2, QStringLiteral("20% (immagine molto piccola)")},
        {0.4, QStringLiteral("40%")},
        {0.6, QStringLiteral("60%")},
        {0.8, QStringLiteral("80%")},
        {1.0, QStringLiteral("100%")},
        {1.25, QStringLiteral("125%")},
        {1.5, QStringLiteral("150%")},
        {2.0, QStringLiteral("200%")},
        {3.0, QStringLiteral("300% (immagine molto grande)")},
        {0, QStringLiteral("ADATTA ORIZZ")},
        {0, QStringLiteral("ADATTA FINESTRA")},
    }};
    return table;
}

// Restores the measures' zoom after drawing at another one.
class zoom_scope {
public:
    // The zoom is shared by everything that uses misure(), so the old value is put back by the
    // destructor, also when drawing throws.
    explicit zoom_scope(double factor) : saved_(misure().zoom) { misure().zoom = factor; }
    ~zoom_scope() { misure().zoom = saved_; }

private:
    double saved_;
};

} // namespace

// Indices count from 1 and are clamped, so at() cannot throw: 0 gives the 20% entry and 15 gives
// "ADATTA FINESTRA".
const zoom_entry& zoom_table(int index) {
    return zooms().at(std::size_t(std::clamp(index, 1, 11) - 1));
}

QString print_window_title(const QString& report_path, const QString& printer, bool preview,
                           const QString& zoom_name) {
    QString title = report_path;
    if (title.contains(QStringLiteral(".MRV"), Qt::CaseInsensitive))
        title.chop(4);
    title += QStringLiteral(" su ") + printer;
    if (preview)
        title += QStringLiteral(" (") + zoom_name + QLatin1Char(')');
    return title.toLower();
}

// Makes and owns its run. closed_ stays false, so the run is closed by done() or by the
// destructor, also when the pagination failed.
Tdlg_print_report::Tdlg_print_report(Tglobale& g, print_window_mode mode, int job_index,
                                     QWidget* parent)
    : QDialog(parent), g_(g), mode_(mode), job_index_(job_index) {
    setWindowTitle(QStringLiteral("Stampa report"));
    owned_run_ = std::make_unique<report_print_run>(g, job_index);
    run_ = owned_run_.get();
    run_->mode = mode;
    build();
    // On failure the widgets exist but created_ stays false: render, export_data and print_now
    // then do nothing, and go_to_page only beeps. The caller has to test created() before showing
    // the window.
    if (!run_->paginate(true))
        return;
    run_->context().job.print.status = print_status::ready;
    open_pages();
}

// Borrows the caller's run. Starting with closed_ true is what keeps done() and the destructor
// from closing it.
Tdlg_print_report::Tdlg_print_report(Tglobale& g, report_print_run& run, QWidget* parent)
    : QDialog(parent), g_(g), mode_(run.mode), job_index_(jobs().current_index), run_(&run),
      closed_(true) {
    setWindowTitle(QStringLiteral("Stampa report"));
    build();
    open_pages();
}

void Tdlg_print_report::open_pages() {
    // Set before anything is drawn, because render and go_to_page refuse to work while it is
    // false.
    created_ = true;
    show_pagination();
    index_->setVisible(g_.create_index && g_.show_index);
    refresh_title();
    render();
}

// Called at opening and again when print_now finds that the pages were made anew. The pagination
// count is stored so that the next print can tell whether it changed.
void Tdlg_print_report::show_pagination() {
    paginations_ = run_->pagination_count();
    current_page_ = run_->current_physical_page;
    // The upper end is at least 1, so the range stays valid for a run without pages.
    slider_->setRange(1, std::max(1, run_->page_count()));
    slider_->setEnabled(run_->page_count() > 1);
    fill_index();
}

// Covers a window destroyed without passing through done(), such as one whose pagination failed
// and was never shown.
Tdlg_print_report::~Tdlg_print_report() {
    if (!closed_)
        run_->close();
}

// Does not touch the run, so it can be called before the pagination. Its connections use the run
// only when the user acts.
void Tdlg_print_report::build() {
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    index_ = new QTreeWidget(this);
    index_->setObjectName(QStringLiteral("index_tree"));
    index_->header()->hide();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An eighth of the screen: 240 pixels on one 1920 wide.
    index_->setFixedWidth(screen ? screen->geometry().width() / 8 : 160);
    connect(index_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { index_selected(item); });
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("page_view"));
    view_ = new QLabel;
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(view_);
    // The label keeps the size render gives it. With a resizable widget the scroll area would
    // stretch it to the viewport when the page is smaller.
    scroll_->setWidgetResizable(false);
    body->addWidget(index_);
    body->addWidget(scroll_, 1);
    layout->addLayout(body, 1);

    auto* bar = new QHBoxLayout;
    page_field_ = new QLineEdit(this);
    page_field_->setObjectName(QStringLiteral("page_number"));
    // Only keeps the text numeric; whether the page exists is checked in page_typed, since the
    // page count can change with a new pagination.
    page_field_->setValidator(new QIntValidator(0, 99999, page_field_));
    page_field_->setMaximumWidth(80);
    connect(page_field_, &QLineEdit::editingFinished, this, [this] { page_typed(); });
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("page_slider"));
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        // Ignores a value that is already the page shown, which would only draw it again.
        if (v != current_page_)
            go_to_page(v);
    });
    auto* save = new QPushButton(QStringLiteral("F2 Salva la stampa su file"), this);
    save->setObjectName(QStringLiteral("btn_export"));
    // Clicking the button leaves the focus where it was, on a part whose keys pass through the
    // event filter.
    save->setFocusPolicy(Qt::NoFocus);
    connect(save, &QPushButton::clicked, this, [this] { export_data(); });
    bar->addWidget(page_field_);
    bar->addWidget(slider_, 1);
    bar->addWidget(save);
    layout->addLayout(bar);
    // The window's keys work whichever of its parts has the focus.
    for (QWidget* part :
         {static_cast<QWidget*>(index_), static_cast<QWidget*>(scroll_), scroll_->viewport(),
          static_cast<QWidget*>(page_field_), static_cast<QWidget*>(slider_)})
        part->installEventFilter(this);
    // Maximised; the screen's size as well, for a screen without a window manager.
    if (screen)
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The tree, scroll area, slider and field would use some of these keys themselves. Returning true
// consumes the key, so it acts once and not in the part as well.
bool Tdlg_print_report::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (is_window_key(*key, watched == page_field_)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Tdlg_print_report::is_window_key(const QKeyEvent& e, bool in_page_field) {
    switch (e.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Asterisk:
    case Qt::Key_Slash:
    case Qt::Key_Clear:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F6:
    case Qt::Key_F9:
        return true;
    // The page field keeps its cursor keys; everywhere else they move the page.
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return !in_page_field;
    // Only the keypad's 5 resets the zoom; the one in the main row must remain a digit for the
    // page field.
    case Qt::Key_5:
        return (e.modifiers() & Qt::KeypadModifier) != 0;
    default:
        return false;
    }
}

// Copies the run's index tree into the widget, parents before children. Each item carries its
// logical page and its instance id, which index_selected reads back under the same two roles.
void Tdlg_print_report::fill_index() {
    index_->clear();
    std::function<void(QTreeWidgetItem*, const index_node&)> add = [&](QTreeWidgetItem* parent,
                                                                       const index_node& n) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(index_);
        item->setText(0, n.text);
        item->setData(0, Qt::UserRole, n.logical_page);
        item->setData(0, Qt::UserRole + 1, n.instance_id);
        for (const index_node& c : n.children)
            add(item, c);
    };
    try {
        for (const index_node& n : run_->index)
            add(nullptr, n);
    } catch (...) {
        // A half-filled index is dropped and the user told; the window stays usable without it.
        index_->clear();
        show_message(QStringLiteral("Errore durante la generazione dell'indice"), job_caption(),
                     mb::icon_error);
    }
}

// An id of 0 stands for the logical page as a whole and leads to its first physical page. Any
// other id is looked up among the sections placed on that logical page's pages.
void Tdlg_print_report::index_selected(QTreeWidgetItem* item) {
    const int logical = item->data(0, Qt::UserRole).toInt();
    const int id = item->data(0, Qt::UserRole + 1).toInt();
    const page_store& pages = run_->pages(logical);
    if (id == 0) {
        if (pages.empty())
            show_message(QStringLiteral("Pagina non stampata perchè vuota"), job_caption(),
                         mb::icon_information);
        else
            go_to_page(pages.first_number());
        return;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const cl_print_page p = pages.at(i);
        for (const cl_print_section& s : p.placed)
            if (s.instance_id == id) {
                // The first page holding the section wins, so a section continued over several
                // pages opens at its start. If none holds it, the window stays where it is.
                go_to_page(p.number);
                return;
            }
    }
}

// Takes physical page numbers from 1. An invalid one beeps, restores the number in the field and
// changes nothing: with 12 pages, 13 is refused.
void Tdlg_print_report::go_to_page(int n) {
    if (!created_ || n < 1 || n > run_->page_count()) {
        ui().beep();
        if (page_field_)
            page_field_->setText(QString::number(current_page_));
        return;
    }
    current_page_ = n;
    // The run's position follows the window's, both physical and logical.
    run_->current_physical_page = n;
    run_->current_logical_page = run_->logical_page_of(n);
    render();
}

void Tdlg_print_report::page_typed() {
    bool ok = false;
    const int n = page_field_->text().toInt(&ok);
    if (!ok || n < 1 || n > run_->page_count()) {
        ui().beep();
        page_field_->setText(QString::number(current_page_));
        return;
    }
    go_to_page(n);
}

void Tdlg_print_report::set_zoom(int index) {
    zoom_index_ = std::clamp(index, 1, 11);
    refresh_title();
    render();
}

void Tdlg_print_report::toggle_index() {
    // isHidden is the panel's own setting, whereas isVisible would also be false while the dialog
    // itself is not on screen.
    index_->setVisible(index_->isHidden());
    // Only the fit modes depend on the width that the index panel shares with the page.
    if (zoom_index_ >= 10)
        render();
}

bool Tdlg_print_report::index_shown() const {
    return !index_->isHidden();
}

void Tdlg_print_report::refresh_title() {
    setWindowTitle(print_window_title(g_.file_name, run_->context().printer.printer_name(), mode_ == print_window_mode::preview,
                                      zoom_table(zoom_index_).name));
}

// Works in centimetres and converts to pixels at the end: a fixed width of 2100 is 21 cm, about
// 794 pixels at 96 per inch and factor 1. The fixed size counts only if both sides are set.
QSize Tdlg_print_report::paper_size_px(int logical, double factor) const {
    // Tenths of a millimetre: the report's fixed size, else the printer's paper.
    double width_cm = g_.phisical_page_width / 100.0, height_cm = g_.phisical_page_height / 100.0;
    if (width_cm <= 0 || height_cm <= 0) {
        TPrinter& printer = run_->context().printer;
        const QSize paper = printer.physical_page_px();
        // A density of at least 1 keeps the conversion to centimetres from dividing by zero.
        const device_scale density{double(std::max(printer.dpi_x(), 1)),
                                   double(std::max(printer.dpi_y(), 1))};
        width_cm = density.x_to_cm(paper.width());
        height_cm = density.y_to_cm(paper.height());
        if (width_cm <= 0 || height_cm <= 0) {
            // Last resort when the printer reports no paper either: A4 upright.
            width_cm = 21;
            height_cm = 29.7;
        }
    }
    // Logical page 0 counts as upright. The sides are swapped only if they disagree with the
    // orientation, so a paper already given as landscape is not turned back.
    const bool landscape = logical && the_job().page(logical).landscape;
    if (landscape != (width_cm > height_cm))
        std::swap(width_cm, height_cm);
    const device_scale shown{design_ppi_x() * factor, design_ppi_y() * factor};
    return {shown.x(width_cm), shown.y(height_cm)};
}

// Leaves the window's current page and zoom alone. Image and drawing use the same factor, so the
// page fits its paper.
QImage Tdlg_print_report::render_page(int n, double factor) {
    const int logical = run_->logical_page_of(n);
    const QSize paper = paper_size_px(logical, factor);
    QImage image(paper.width() + 2 * frame_offset, paper.height() + 2 * frame_offset,
                 QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.fillRect(frame_offset, frame_offset, paper.width(), paper.height(), Qt::white);
    painter.setPen(Qt::black);
    // One less each way, because drawRect with a one-pixel pen covers width + 1 by height + 1
    // pixels and would spill over the paper.
    painter.drawRect(frame_offset, frame_offset, paper.width() - 1, paper.height() - 1);
    // From here the origin is the paper's corner, so the page is drawn without knowing about the
    // border.
    painter.translate(frame_offset, frame_offset);
    {
        const zoom_scope scope(factor);
        run_->draw(n, preview_sink(painter));
    }
    return image;
}

// The one place that updates the picture, the page field and the slider together. A resize during
// build also gets here safely, because created_ is still false.
void Tdlg_print_report::render() {
    if (!created_)
        return;
    double factor = zoom_table(zoom_index_).factor;
    if (zoom_index_ >= 10)
        factor = fit_factor();
    zoom_factor_ = factor;
    image_ = render_page(current_page_, factor);
    view_->setPixmap(QPixmap::fromImage(image_));
    view_->resize(image_.size());
    page_field_->setText(QString::number(current_page_));
    // Moving the slider from code must not come back as a request to change page.
    const QSignalBlocker block(slider_);
    slider_->setValue(current_page_);
}

// With paper of 794 x 1123, a scroll area of 1000 x 800 and a frame width of 1, the room is 956 x
// 756 and the ratios are 1.20 and 0.67. Fit-window takes the smaller, 0.67. Fit-width sees that
// the page will be taller than the window, subtracts a scroll bar of, say, 16 pixels and gets 940
// / 794 = 1.18.
double Tdlg_print_report::fit_factor() const {
    const QSize base = paper_size_px(run_->logical_page_of(current_page_), 1.0);
    // The room the page has: the scroll area less its frame, less the frame drawn around
    // the paper and a margin of 10 pixels; at fit-width also less the vertical scroll bar
    // that a page taller than the window brings.
    const int frame = 2 * scroll_->frameWidth();
    const int margin = 2 * frame_offset + 10;
    const double width = std::max(scroll_->width() - frame - margin, 1);
    const double height = std::max(scroll_->height() - frame - margin, 1);
    const double height_ratio = height / std::max(base.height(), 1);
    double width_ratio = width / std::max(base.width(), 1);
    if (zoom_index_ == 10 && width_ratio > height_ratio)
        width_ratio =
            (width - scroll_->verticalScrollBar()->sizeHint().width()) / std::max(base.width(), 1);
    const double factor = zoom_index_ == 10 ? width_ratio : std::min(width_ratio, height_ratio);
    // Keeps the factor positive, and so the image usable, in a very small window.
    return std::max(factor, 0.05);
}

void Tdlg_print_report::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (zoom_index_ >= 10)
        render();
}

void Tdlg_print_report::keyPressEvent(QKeyEvent* e) {
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    auto scroll = [this](QScrollBar* bar, int direction) {
        // A quarter of the scroll range divided by the zoom, at least 1: a range of 800 moves by
        // 200 at 100% and by 100 at 200%.
        const int step = int((bar->maximum() - bar->minimum()) / 4 / std::max(zoom_factor_, 0.05));
        bar->setValue(bar->value() + direction * std::max(step, 1));
    };
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_PageUp:
        // Paging past either end is silently ignored; go_to_page would beep.
        if (current_page_ > 1)
            go_to_page(current_page_ - 1);
        return;
    case Qt::Key_PageDown:
        if (current_page_ < run_->page_count())
            go_to_page(current_page_ + 1);
        return;
    case Qt::Key_Home:
        go_to_page(1);
        return;
    case Qt::Key_End:
        go_to_page(run_->page_count());
        return;
    case Qt::Key_Up:
        scroll(scroll_->verticalScrollBar(), -1);
        return;
    case Qt::Key_Down:
        scroll(scroll_->verticalScrollBar(), 1);
        return;
    case Qt::Key_Left:
        scroll(scroll_->horizontalScrollBar(), -1);
        return;
    case Qt::Key_Right:
        scroll(scroll_->horizontalScrollBar(), 1);
        return;
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
        // The keypad's keys, and the main keyboard's for keyboards without one.
        const int step = e->key() == Qt::Key_Plus ? 1 : -1;
        // Fit modes have no neighbour to step to, so either key returns to 100%. Otherwise the
        // step stays within 1 to 9 and beeps at the ends instead of running into the fit entries.
        if (zoom_index_ >= 10)
            set_zoom(5);
        else if (zoom_index_ + step < 1 || zoom_index_ + step > 9)
            ui().beep();
        else
            set_zoom(zoom_index_ + step);
        return;
    }
    case Qt::Key_Asterisk:
        set_zoom(zoom_index_ == 11 ? 5 : 11);
        return;
    case Qt::Key_Slash:
        set_zoom(zoom_index_ == 10 ? 5 : 10);
        return;
    case Qt::Key_Clear:
        set_zoom(5);
        return;
    case Qt::Key_5:
        if (keypad) {
            set_zoom(5);
            return;
        }
        break;
    case Qt::Key_F2:
        export_data();
        return;
    case Qt::Key_F3:
        toggle_index();
        return;
    case Qt::Key_F6:
        choose_zoom();
        return;
    case Qt::Key_F9:
        print_now();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

void Tdlg_print_report::choose_zoom() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Fatture di zoom"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("zoom_list"));
    list->addItem(QStringLiteral("* ADATTA ALLA FINESTRA"));
    list->addItem(QStringLiteral("/ ADATTA ALLA DIMENSIONE ORIZZONTALE"));
    for (int i = 1; i <= 9; ++i)
        list->addItem(zoom_table(i).name);
    // The list puts the fit modes first, so fixed zooms are one row below their index: index 5 is
    // row 6, and the way back below is row - 1.
    list->setCurrentRow(zoom_index_ == 11 ? 0 : zoom_index_ == 10 ? 1 : zoom_index_ + 1);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (exec_dialog(dialog) != QDialog::Accepted || list->currentRow() < 0)
        return;
    const int row = list->currentRow();
    set_zoom(row == 0 ? 11 : row == 1 ? 10 : row - 1);
}

bool Tdlg_print_report::export_data() {
    if (!created_)
        return false;
    const bool exported = export_from_print_window(g_, run_->logical_page_of(current_page_));
    // Whatever the outcome, the run's logical page is again that of the page on screen.
    run_->current_logical_page = run_->logical_page_of(current_page_);
    return exported;
}

bool Tdlg_print_report::print_now() {
    if (!created_)
        return false;
    const bool printed = run_->print();
    // The dialog may have asked for the preview, or made the pages again for another
    // printer: a window that shows itself shows what the run has now.
    mode_ = run_->mode;
    if (mode_ == print_window_mode::preview) {
        // With an unchanged pagination the user stays on the current page; a new one resets
        // slider, index and page from the run.
        if (run_->pagination_count() != paginations_ && run_->page_count() > 0)
            show_pagination();
        refresh_title();
        render();
    }
    return printed;
}

// QDialog's accept and reject both end here. Setting closed_ keeps the destructor from closing the
// run a second time.
void Tdlg_print_report::done(int result) {
    if (!closed_) {
        run_->close();
        closed_ = true;
    }
    QDialog::done(result);
}

// Returns once the window is closed, leaving the run open for the caller.
bool show_preview(preview_request& request) {
    Tdlg_print_report window(request.g, request.run);
    exec_dialog(window);
    return true;
}

} // namespace morv
