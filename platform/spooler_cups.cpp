/*
 * Presents the CUPS queues as a Spooler. CupsSpooler keeps the array of destinations it loaded
 * last, and find looks names up in it; info then asks CUPS what the queue supports and the read_
 * functions each fill their part of a DestinationInfo. create_job merges the queue's own settings
 * with those of the document and creates the job at the scheduler before there is any document.
 * The CupsJob it returns sends the PDF later, and cancels the job if that never succeeds. Names
 * are passed around as "queue" or "queue/instance".
 */
#include "spooler_cups.h"

#include "support/errors.h"
#include "support/units.h"

#include <QFile>

#include <cups/cups.h>
// The PPD interface is the only place CUPS names a queue's input slots as its driver does
// ("Cassetto superiore" and the choice "Tray1" the filters act on); IPP gives only
// "media-source" keywords, which PPD queues do not map back to their slots.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

#include <unistd.h>

namespace morv {

namespace {

// libcups returns null for many optional strings; they become an empty QString here, so callers
// need only test for emptiness.
QString from_cups(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// The text belongs to the latest libcups call, so it has to be fetched before another call
// replaces it.
QString last_cups_error() {
    return from_cups(cupsLastErrorString());
}

// Splits "name/instance".
std::pair<QByteArray, QByteArray> split_name(const QString& name) {
    // "Laser/bozza" gives "Laser" and "bozza"; a name without a slash has an empty instance. This
    // undoes cups_display_name.
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {name.toUtf8(), {}};
    return {name.left(slash).toUtf8(), name.mid(slash + 1).toUtf8()};
}

// The value of an option the user set for the destination (lpoptions), else the
// destination's default as the scheduler reports it.
QString default_value(cups_dest_t* dest, cups_dinfo_t* dinfo, const char* option) {
    if (const char* v = cupsGetOption(option, dest->num_options, dest->options))
        return from_cups(v);
    ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, dinfo, option);
    if (!attr)
        return {};
    // The attribute is written out as text, so an enumerated value arrives as a word: a default
    // orientation reads "landscape" here, while one set by the user may be the number "4".
    char buffer[256] = {};
    ippAttributeString(attr, buffer, sizeof buffer);
    return from_cups(buffer);
}

void read_media(cups_dest_t* dest, cups_dinfo_t* dinfo, DestinationInfo& info) {
    ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "media");
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        const char* keyword = ippGetString(supported, i, nullptr);
        if (!keyword)
            continue;
        const QString name = from_cups(keyword);
        // These two keywords give the limits of free sizes and are not sheets themselves. They
        // only show that the queue takes custom media.
        if (name.startsWith(QLatin1String("custom_min_")) ||
            name.startsWith(QLatin1String("custom_max_"))) {
            info.custom_media = true;
            continue;
        }
        SpoolerMedia media;
        media.name = name;
        cups_size_t size = {};
        // CUPS is asked first because its answer includes the printer's margins. The general PWG
        // table knows only width and length, so the margins then keep their initial values. A
        // keyword unknown to both is left out, since a sheet without dimensions could not be laid
        // out.
        if (cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, dinfo, keyword,
                                   CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
            media.width = size.width;
            media.length = size.length;
            media.left = size.left;
            media.bottom = size.bottom;
            media.right = size.right;
            media.top = size.top;
        } else if (pwg_media_t* pwg = pwgMediaForPWG(keyword)) {
            media.width = pwg->width;
            media.length = pwg->length;
        } else {
            continue;
        }
        info.media << media;
    }
    const QString wanted = default_value(dest, dinfo, "media");
    for (int i = 0; i < info.media.size(); ++i)
        if (info.media[i].name == wanted)
            info.default_media = i;
    // Reached with a negative index when the default matches none of the listed names, for example
    // because it was left out above. The first sheet then stands in, and an empty list keeps the
    // negative index.
    if (info.default_media < 0 && !info.media.isEmpty())
        info.default_media = 0;
}

// "600x300dpi" gives 600 by 300, and "600dpi" gives 600 for both. "118dpcm" is 118 times 2.54, or
// 299.72, rounded to 300. Text with neither unit gives an empty resolution.
SpoolerResolution parse_resolution(const QString& text) {
    // "600dpi", "600x300dpi"; dots per centimetre converted.
    QString t = text.trimmed().toLower();
    double factor = 1;
    if (t.endsWith(QLatin1String("dpcm"))) {
        factor = cm_per_inch;
        t.chop(4);
    } else if (t.endsWith(QLatin1String("dpi"))) {
        t.chop(3);
    } else {
        return {};
    }
    const QStringList parts = t.split(QLatin1Char('x'));
    const int x = int(parts.value(0).toInt() * factor + 0.5);
    const int y = parts.size() > 1 ? int(parts.value(1).toInt() * factor + 0.5) : x;
    return {x, y};
}

void read_resolutions(cups_dest_t* dest, cups_dinfo_t* dinfo, DestinationInfo& info) {
    ipp_attribute_t* supported =
        cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "printer-resolution");
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        int x = ippGetResolution(supported, i, &y, &units);
        // Converted and rounded in the same way as in parse_resolution; the default is found by
        // comparing the two results, so a different rounding would make it miss.
        if (units == IPP_RES_PER_CM) {
            x = int(x * cm_per_inch + 0.5);
            y = int(y * cm_per_inch + 0.5);
        }
        if (x > 0 && y > 0)
            info.resolutions << SpoolerResolution{x, y};
    }
    const SpoolerResolution wanted =
        parse_resolution(default_value(dest, dinfo, "printer-resolution"));
    info.default_resolution = int(info.resolutions.indexOf(wanted));
    if (info.default_resolution < 0 && !info.resolutions.isEmpty())
        info.default_resolution = 0;
}

// The queue's PPD input slots, when it has a PPD.
bool read_ppd_trays(cups_dest_t* dest, DestinationInfo& info) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // CUPS writes the PPD to a temporary file that the caller has to delete. Its name may lie in a
    // buffer that libcups uses again, so it is copied. ppdOpenFile reads the whole file, so the
    // file can be removed at once, whether or not it could be parsed.
    const char* file = cupsGetPPD2(CUPS_HTTP_DEFAULT, dest->name);
    if (!file)
        return false;
    const QByteArray path(file);
    ppd_file_t* ppd = ppdOpenFile(path.constData());
    ::unlink(path.constData());
    if (!ppd)
        return false;
    // Stays false for a PPD without an InputSlot option, which sends read_trays on to the IPP
    // keywords.
    bool found = false;
    if (ppd_option_t* slot = ppdFindOption(ppd, "InputSlot")) {
        found = true;
        // A slot the user chose for this destination comes before the default written in the PPD.
        QString wanted = from_cups(cupsGetOption("InputSlot", dest->num_options, dest->options));
        if (wanted.isEmpty())
            wanted = from_cups(slot->defchoice);
        for (int i = 0; i < slot->num_choices; ++i) {
            const ppd_choice_t& choice = slot->choices[i];
            SpoolerTray tray;
            tray.value = from_cups(choice.choice);
            tray.name = choice.text[0] ? from_cups(choice.text) : tray.value;
            tray.option = QStringLiteral("InputSlot");
            // The size before the append is the index this tray is about to get.
            if (tray.value == wanted)
                info.default_tray = int(info.trays.size());
            info.trays << tray;
        }
    }
    ppdClose(ppd);
    return found;
#pragma GCC diagnostic pop
}

// Fills the trays from one source only. Each tray carries the option name it came from, InputSlot
// or media-source, and create_job passes that name back, so the two kinds of value are never mixed
// up.
void read_trays(cups_dest_t* dest, cups_dinfo_t* dinfo, DestinationInfo& info) {
    if (read_ppd_trays(dest, info))
        return;
    ipp_attribute_t* supported =
        cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "media-source");
    const QString wanted = default_value(dest, dinfo, "media-source");
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        const char* keyword = ippGetString(supported, i, nullptr);
        if (!keyword)
            continue;
        SpoolerTray tray;
        tray.value = from_cups(keyword);
        const char* localized =
            cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, dinfo, "media-source", keyword);
        // Without a translation the keyword itself is shown.
        tray.name = localized ? from_cups(localized) : tray.value;
        tray.option = QStringLiteral("media-source");
        if (tray.value == wanted)
            info.default_tray = int(info.trays.size());
        info.trays << tray;
    }
}

// Lists the supported values as text, empty when the queue does not have the option. Enumerations
// and integers have no string form in ippGetString, so they are written as numbers: landscape
// orientation appears as "4".
QStringList supported_keywords(cups_dest_t* dest, cups_dinfo_t* dinfo, const char* option) {
    QStringList values;
    ipp_attribute_t* supported = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, option);
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        if (ippGetValueTag(supported) == IPP_TAG_ENUM ||
            ippGetValueTag(supported) == IPP_TAG_INTEGER)
            values << QString::number(ippGetInteger(supported, i));
        else
            values << from_cups(ippGetString(supported, i, nullptr));
    }
    return values;
}

void read_finishing(cups_dest_t* dest, cups_dinfo_t* dinfo, DestinationInfo& info) {
    info.orientation = !supported_keywords(dest, dinfo, "orientation-requested").isEmpty();
    const QString orientation = default_value(dest, dinfo, "orientation-requested");
    // Both spellings are needed, because default_value returns either the option as the user set
    // it or the scheduler's value written as a word.
    info.default_landscape =
        orientation == QLatin1String("4") || orientation == QLatin1String("landscape");
    if (ipp_attribute_t* copies = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, dinfo, "copies")) {
        int upper = 1;
        // Copies are reported as a range. An upper end of 1 means the queue prints single copies
        // only, and 1 to 999 means it can repeat them itself.
        ippGetRange(copies, 0, &upper);
        info.copies = upper > 1;
    }
    info.collate = supported_keywords(dest, dinfo, "multiple-document-handling")
                       .contains(QStringLiteral("separate-documents-collated-copies"));
    info.sides = supported_keywords(dest, dinfo, "sides");
    info.default_sides = default_value(dest, dinfo, "sides");
}

// A job that already exists at the scheduler and waits for its document. done_ tells whether
// anything is left to clean up: it becomes true after a successful submit or a cancel, and until
// then the destructor cancels the job.
class CupsJob : public SpoolerJob {
public:
    CupsJob(QByteArray printer, QByteArray title, int id)
        : printer_(std::move(printer)), title_(std::move(title)), id_(id) {}
    ~CupsJob() override {
        // A job that never got its document would wait at the spooler until it times out.
        if (!done_)
            cancel();
    }

    int id() const override { return id_; }

    // Streams the file in three steps: start the document, write it in pieces of 64 KB, finish it.
    // Every throw leaves done_ false, so the job is cancelled when this object goes.
    void submit(const QString& pdf_file) override {
        QFile file(pdf_file);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(file.errorString());
        // The last argument says that this is the only document of the job, so the scheduler can
        // close the job and print it once it has arrived.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer_.constData(), id_, title_.constData(),
                              CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
            throw Error(last_cups_error());
        QByteArray chunk;
        while (!(chunk = file.read(64 * 1024)).isEmpty()) {
            if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size())) !=
                HTTP_STATUS_CONTINUE) {
                // The request is ended even after a refused piece, so the shared connection is not
                // left in the middle of a document.
                cupsFinishDocument(CUPS_HTTP_DEFAULT, printer_.constData());
                throw Error(last_cups_error());
            }
        }
        const ipp_status_t status = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer_.constData());
        // The codes up to this one are the successful ones, including those where the scheduler
        // ignored or replaced some attributes. Anything above it is a refusal.
        if (status > IPP_STATUS_OK_CONFLICTING)
            throw Error(last_cups_error());
        done_ = true;
    }

    void cancel() override {
        // The result is not looked at, because the job may already have been printed or removed.
        // done_ is set in any case, so the destructor does not ask a second time.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer_.constData(), id_, 0);
        done_ = true;
    }

private:
    QByteArray printer_;
    QByteArray title_;
    int id_;
    bool done_ = false;
};

// Collects job options for libcups.
class OptionList {
public:
    // The list was allocated by libcups and goes back to it here, also when create_job throws.
    ~OptionList() { cupsFreeOptions(count_, options_); }
    void add(const char* name, const QString& value) {
        // cupsAddOption copies both strings and replaces an earlier value of the same name. An
        // empty value is skipped, so it leaves the earlier one in force; create_job relies on
        // both.
        if (!value.isEmpty())
            count_ = cupsAddOption(name, value.toUtf8().constData(), count_, &options_);
    }
    int count() const { return count_; }
    cups_option_t* options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

} // namespace

// Takes hundredths of a millimetre: 21000 by 29700 gives "Custom.210x297mm", and 21590 gives a
// width of "215.9".
QString cups_custom_media(int width, int length) {
    // Millimetres with at most two decimals, as CUPS reads "Custom.WxHmm".
    const auto mm = [](int hundredths) {
        QString text = QString::number(hundredths / 100.0, 'f', 2);
        // The text has two decimals at this point, so the loop stops at the point at the latest:
        // "100.00" becomes "100." and then "100", keeping the zeros of the whole number.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text;
    };
    return QStringLiteral("Custom.%1x%2mm").arg(mm(width), mm(length));
}

QString cups_display_name(const QString& name, const QString& instance) {
    return instance.isEmpty() ? name : name + QLatin1Char('/') + instance;
}

CupsSpooler::CupsSpooler() {
    // libcups keeps the server it read first; take the environment as it is now.
    cupsSetServer(nullptr);
}

CupsSpooler::~CupsSpooler() {
    if (dests_)
        cupsFreeDests(count_, dests_);
}

// Replaces the array with a fresh one. Pointers obtained from find before this call are no longer
// valid afterwards.
void CupsSpooler::load() {
    if (dests_)
        cupsFreeDests(count_, dests_);
    dests_ = nullptr;
    count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_);
    loaded_ = true;
}

// Loads the list only if that has not happened yet. The result points into dests_, so it must not
// be kept past the next load or freed by the caller; it is null for an unknown name.
cups_dest_s* CupsSpooler::find(const QString& name) {
    if (!loaded_)
        load();
    const auto [base, instance] = split_name(name);
    // A null instance asks for the queue itself, which differs from an instance with an empty
    // name.
    return cupsGetDest(base.constData(), instance.isEmpty() ? nullptr : instance.constData(),
                       count_, dests_);
}

// Always loads again, so queues added or removed since then show up. The other methods use the
// list as it stands.
QStringList CupsSpooler::destinations() {
    load();
    QStringList names;
    for (int i = 0; i < count_; ++i)
        names << cups_display_name(from_cups(dests_[i].name), from_cups(dests_[i].instance));
    return names;
}

QString CupsSpooler::default_destination() {
    if (!loaded_)
        load();
    for (int i = 0; i < count_; ++i)
        if (dests_[i].is_default)
            return cups_display_name(from_cups(dests_[i].name), from_cups(dests_[i].instance));
    return {};
}

DestinationInfo CupsSpooler::info(const QString& name) {
    cups_dest_t* dest = find(name);
    if (!dest)
        throw Error(QStringLiteral("Stampante sconosciuta: %1").arg(name));
    // Holds what the queue supports, as the read_ functions below need it. It is separate from the
    // destination and is freed once they are done.
    cups_dinfo_t* dinfo = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!dinfo)
        throw Error(last_cups_error());
    DestinationInfo info;
    info.name = name;
    read_media(dest, dinfo, info);
    read_resolutions(dest, dinfo, info);
    read_trays(dest, dinfo, info);
    read_finishing(dest, dinfo, info);
    // Freed only now, because the values were read through it; info holds its own copies of the
    // texts.
    cupsFreeDestInfo(dinfo);
    return info;
}

// Builds the options in order of weight, since a later value replaces an earlier one of the same
// name: first the destination's own settings, then the document's. Only three of its settings are
// taken over.
std::unique_ptr<SpoolerJob> CupsSpooler::create_job(const QString& name, const QString& title,
                                                    const JobOptions& options) {
    cups_dest_t* dest = find(name);
    if (!dest)
        throw Error(QStringLiteral("Stampante sconosciuta: %1").arg(name));
    OptionList list;
    // The instance's own settings first; what the document asks for overrides them.
    for (int i = 0; i < dest->num_options; ++i)
        if (!qstrcmp(dest->options[i].name, "InputSlot") ||
            !qstrcmp(dest->options[i].name, "media") || !qstrcmp(dest->options[i].name, "sides"))
            list.add(dest->options[i].name, from_cups(dest->options[i].value));
    // A named sheet comes before a custom size. With neither, the destination's own media stays in
    // force.
    if (!options.media.isEmpty()) {
        list.add("media", options.media);
    } else if (options.custom_width > 0 && options.custom_length > 0) {
        list.add("media", cups_custom_media(options.custom_width, options.custom_length));
    }
    if (!options.tray_option.isEmpty())
        list.add(options.tray_option.toUtf8().constData(), options.tray_value);
    // 3 is portrait and 4 is landscape in IPP. It is sent with each job, so a destination set to
    // landscape does not turn a portrait document.
    list.add("orientation-requested",
             options.landscape ? QStringLiteral("4") : QStringLiteral("3"));
    // A count of zero or less is sent as 1. Collation matters only from two copies on, so it is
    // left out below that.
    list.add("copies", QString::number(qMax(1, options.copies)));
    if (options.copies > 1)
        list.add("multiple-document-handling",
                 options.collate ? QStringLiteral("separate-documents-collated-copies")
                                 : QStringLiteral("separate-documents-uncollated-copies"));
    // Equal values give "600dpi", different ones "600x300dpi". A zero in either leaves the choice
    // to the printer.
    if (options.resolution.x > 0 && options.resolution.y > 0)
        list.add(
            "printer-resolution",
            options.resolution.x == options.resolution.y
                ? QStringLiteral("%1dpi").arg(options.resolution.x)
                : QStringLiteral("%1x%2dpi").arg(options.resolution.x).arg(options.resolution.y));
    // Empty sides add nothing, so the setting taken from the destination remains.
    list.add("sides", options.sides);

    const QByteArray title_bytes = title.toUtf8();
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, title_bytes.constData(),
                                 list.count(), list.options());
    // CUPS returns 0 when it refuses the job. From here on a positive number stands for a job
    // waiting at the scheduler, so it is handed straight to an object that will cancel it if need
    // be.
    if (id <= 0)
        throw Error(last_cups_error());
    // The name is copied, because dest points into the array that a later load frees while the job
    // may still be open.
    return std::make_unique<CupsJob>(QByteArray(dest->name), title_bytes, id);
}

} // namespace morv
