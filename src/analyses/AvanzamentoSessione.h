#pragma once

#include "analyses/Sessione.h"
#include "base/Progress.h"

/// Progress of a session's long loop: the user's side shows it and handles its events at each
/// position; the answer is the stop box, which only those events can tick.
class AvanzamentoSessione : public Progress {
public:
    explicit AvanzamentoSessione(Sessione& s) : mS(s) {}
    void range(long long minimum, long long maximum) override { mS.Ui->setRange(minimum, maximum); }
    bool advance(long long position) override
    {
        mS.Ui->setPosition(position);
        mS.Ui->processEvents();
        return !mS.Campi.FermaAnalisi;
    }
    void position(long long position) override { mS.Ui->setPosition(position); }
    bool proceed() override { return !mS.Campi.FermaAnalisi; }

private:
    Sessione& mS;
};
