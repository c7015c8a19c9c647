#include "analyses/TabellaCollisioni.h"

#include "base/ParallelTasks.h"

#include <algorithm>

RigaTabella formattaRiga(const RigaCollisione& riga, NumberFormat::Format formato)
{
    const auto numero = [formato](double v) { return NumberFormat::formatGeneral(v, formato); };
    RigaTabella t;
    t[0] = numero(riga.Istante);
    t[1] = riga.Chiave;
    t[2] = numero(riga.Velocita);
    t[3] = numero(riga.Angolo);
    t[28] = numero(riga.Peso);
    for (size_t d = 0; d < 3; ++d) {
        const UrtoRiga& u = riga.Urti[d];
        if (!u.Trovato) continue;
        // Per direction: six columns from 4 on, then its duration, severity, mass and the two
        // absorbed energies in the blocks after them.
        const size_t base = 4 + 6 * d;
        t[base] = numero(u.Tempo);
        t[base + 1] = u.ChiaveAltro;
        t[base + 2] = numero(u.VelocitaAltro);
        t[base + 3] = numero(u.AngoloAltro);
        t[base + 4] = numero(u.AngoloE);
        t[base + 5] = numero(u.Energia);
        t[22 + d] = numero(u.Durata);
        t[25 + d] = numero(u.Gravita);
        t[29 + d] = numero(u.PesoAltro);
        t[32 + 2 * d] = numero(u.Ee);
        t[33 + 2 * d] = numero(u.Ec);
    }
    return t;
}

std::vector<RigaTabella> formattaTabella(const std::vector<RigaCollisione>& righe, NumberFormat::Format formato,
                                         Interazione& ui)
{
    const long long n = static_cast<long long>(righe.size());
    std::vector<RigaTabella> tabella(righe.size());
    auto formatta = [&](long long da, long long a) {
        for (long long k = da; k < a; ++k) tabella[size_t(k)] = formattaRiga(righe[size_t(k)], formato);
    };
    // Short tables are not worth a thread.
    const long long meta = n >= 4096 ? n / 2 : n;
    ParallelTasks secondaMeta(meta < n ? 2 : 1);
    if (meta < n) secondaMeta.start(1, [&formatta, meta, n](size_t) { formatta(meta, n); });

    ui.setRange(0, n - 1);
    ui.setPosition(0);
    long long fatte = 0;
    auto formattaFino = [&](long long k) {
        if (fatte < meta) formatta(fatte, std::min(k, meta));
        if (k > meta && fatte <= meta) secondaMeta.wait();
        fatte = k;
    };
    for (long long k = 20; k < n; k += 20) {
        formattaFino(k);
        ui.setPosition(k);
        ui.processEvents();
    }
    formattaFino(n);
    ui.setPosition(n - 1);
    return tabella;
}
