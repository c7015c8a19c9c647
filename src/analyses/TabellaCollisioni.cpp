#include "analyses/TabellaCollisioni.h"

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

TabellaCollisioni::TabellaCollisioni(RigheCollisione righe, NumberFormat::Format formato)
    : mRighe(std::make_shared<const RigheCollisione>(std::move(righe))), mFormato(formato)
{
}

const RigheCollisione& TabellaCollisioni::collisioni() const
{
    static const RigheCollisione nessuna;
    return mRighe ? *mRighe : nessuna;
}

RigaTabella TabellaCollisioni::riga(size_t r) const
{
    return mRighe ? formattaRiga((*mRighe)[r], mFormato) : RigaTabella{};
}

std::string TabellaCollisioni::cella(size_t r, size_t c) const
{
    if (!mRighe) return {};
    return std::move(riga(r)[c]);
}

void TabellaCollisioni::aggiungiRiga(size_t r, std::string& testo) const
{
    const RigaTabella t = riga(r);
    for (size_t c = 0; c < t.size(); ++c) {
        if (c > 0) testo += '\t';
        testo += t[c];
    }
}

std::string TabellaCollisioni::rigaUnita(size_t r) const
{
    std::string testo;
    aggiungiRiga(r, testo);
    return testo;
}
