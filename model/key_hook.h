#pragma once
// Passes every key press of the application through the global context's key hook.

#include <QObject>

namespace morv {

class Tglobale;

class key_hook_filter : public QObject {
    Q_OBJECT
public:
    explicit key_hook_filter(Tglobale& globale);
    ~key_hook_filter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tglobale& globale_;
};

} // namespace morv
