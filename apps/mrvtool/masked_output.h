#pragma once
// Standard output or error of the tool with every secret masked: whatever a verb writes
// passes, line by line, through the one masking of the support library.

#include <QIODevice>

#include <cstdio>

namespace morv::tool {

class masked_output : public QIODevice {
public:
    // With masking off the bytes pass unchanged (dump --show-secrets).
    masked_output(std::FILE* file, bool masking);
    ~masked_output() override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    void write_lines(bool including_the_last);
    std::FILE* file_;
    bool masking_;
    QByteArray pending_; // what follows the last line end written
};

} // namespace morv::tool
