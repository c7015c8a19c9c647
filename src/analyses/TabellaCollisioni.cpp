#include "analyses/TabellaCollisioni.h"

std::string formattaCella(const RigaCollisione& riga, size_t c, NumberFormat::Format formato)
{
    const auto numero = [formato](double v) { return NumberFormat::formatGeneral(v, formato); };
    switch (c) {
    case 0: return numero(riga.Istante);
    case 1: return riga.Chiave;
    case 2: return numero(riga.Velocita);
    case 3: return numero(riga.Angolo);
    case 28: return numero(riga.Peso);
    default: break;
    }
    // The rest belong to a direction's hit and stay empty without one: six columns per direction
    // from 4 on, then the directions' durations (22), severities (25), masses (29) and absorbed
    // energies, two each (32).
    const size_t d = c < 22 ? (c - 4) / 6 : c < 25 ? c - 22 : c < 28 ? c - 25 : c < 32 ? c - 29 : (c - 32) / 2;
    const UrtoRiga& u = riga.Urti[d];
    if (!u.Trovato) return {};
    if (c < 22) {
        switch ((c - 4) % 6) {
        case 0: return numero(u.Tempo);
        case 1: return u.ChiaveAltro;
        case 2: return numero(u.VelocitaAltro);
        case 3: return numero(u.AngoloAltro);
        case 4: return numero(u.AngoloE);
        default: return numero(u.Energia);
        }
    }
    if (c < 25) return numero(u.Durata);
    if (c < 28) return numero(u.Gravita);
    if (c < 32) return numero(u.PesoAltro);
    return numero((c - 32) % 2 == 0 ? u.Ee : u.Ec);
}

RigaTabella formattaRiga(const RigaCollisione& riga, NumberFormat::Format formato)
{
    RigaTabella t;
    for (size_t c = 0; c < t.size(); ++c) t[c] = formattaCella(riga, c, formato);
    return t;
}

TabellaCollisioni::TabellaCollisioni(RigheCollisione righe, NumberFormat::Format formato)
    : mRighe(std::make_shared<const RigheCollisione>(std::move(righe))), mFormato(formato)
{
}

TabellaCollisioni::TabellaCollisioni(std::shared_ptr<const RigheCollisione> righe, NumberFormat::Format formato)
    : mRighe(std::move(righe)), mFormato(formato)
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
    return mRighe ? formattaCella((*mRighe)[r], c, mFormato) : std::string();
}

void TabellaCollisioni::aggiungiRiga(size_t r, std::string& testo) const
{
    for (size_t c = 0; c < TitoliTabella.size(); ++c) {
        if (c > 0) testo += '\t';
        if (mRighe) testo += formattaCella((*mRighe)[r], c, mFormato);
    }
}
