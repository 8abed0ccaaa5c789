#pragma once
// The CUPS destinations through libcups. The server is the one the environment names
// (CUPS_SERVER, client.conf, else the local scheduler) when the object is made.

#include "spooler.h"

struct cups_dest_s;

namespace morv {

class CupsSpooler : public Spooler {
public:
    CupsSpooler();
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    QStringList destinations() override;
    QString default_destination() override;
    DestinationInfo info(const QString& name) override;
    std::unique_ptr<SpoolerJob> create_job(const QString& name, const QString& title,
                                           const JobOptions& options) override;

private:
    void load();
    cups_dest_s* find(const QString& name);

    cups_dest_s* dests_ = nullptr;
    int count_ = 0;
    bool loaded_ = false;
};

// The media option of a size no paper names: "Custom.WxHmm" (hundredths of a millimetre in).
QString cups_custom_media(int width, int length);

// "name" or "name/instance" of a destination.
QString cups_display_name(const QString& name, const QString& instance);

} // namespace morv
