#include "engine/RunDistrazione.h"

#include "engine/Analisi_Ostacoli.h"
#include "engine/GrigliaAree.h"
#include "engine/Proiezione.h"

#include <algorithm>
#include <stdexcept>

namespace {

template <typename Impatto>
CalcoloUrto<Impatto> calcoloUrto(const Impatto& valori, double limiteEnergia)
{
    CalcoloUrto<Impatto> u{valori, {}, {}};
    if (valori.Energia > limiteEnergia) {
        u.Morti = calcolaProbabiliMorti(valori.DeltaV);
        u.Feriti = calcolaProbabiliFeriti(valori.DeltaV);
    }
    return u;
}

// A projection writes Punto only in the directions it hits; the others keep the shared
// record's previous point, as when the projection fills the shared record itself.
void copiaEsito(const TCollisione& esito, TCollisione& condivisa)
{
    const std::array<PuntoF, 3> punti = condivisa.Punto;
    condivisa = esito;
    for (size_t d = 0; d < 3; ++d)
        if (!esito.Trovata[d]) condivisa.Punto[d] = punti[d];
}

} // namespace

OpzioniMotore opzioniMotore() { return OpzioniMotore{::ProiettaVeicolo, ::ProiettaVersoOstacoli, 0}; }

void usaScansioniLetterali(OpzioniMotore& o)
{
    o.ProiettaVeicolo = [](const ListeIstanti& ist, int i, int j, double alfa, double T, TCollisione& col,
                           const IndiceIstanti*) { return ProiettaVeicoloLetterale(ist, i, j, alfa, T, col); };
    o.ProiettaVersoOstacoli = [](const ListeIstanti& ist, const std::vector<Ostacolo>& ostacoli, double alfa,
                                 double T, int i, int j, TCollisione& col, const IndiceOstacoli*, const IndiceIstanti*) {
        return ProiettaVersoOstacoliLetterale(ist, ostacoli, alfa, T, i, j, col);
    };
    o.Paralleli = 1;
}

void azzeraRisultati(RisultatiAnalisi& r)
{
    r.NumCollisioniFR = r.NumCollisioniSX = r.NumCollisioniDX = 0;
    r.CoppieAnalizzate = 0;
    r.VeicoliIstantiEsaminati = 0;
    for (ListaF* l : {&r.EnergieFR, &r.EnergieSX, &r.EnergieDX, &r.DurateFR, &r.DurateSX, &r.DurateDX, &r.GravitaFR,
                      &r.GravitaSX, &r.GravitaDX, &r.EnergieVeicoloEsame, &r.EnergieVeicoloColliso,
                      &r.ProbMortiSenzaCinture, &r.ProbMortiConCinture, &r.ProbFeritiSenzaCinture,
                      &r.ProbFeritiConCinture})
        l->clear();
    r.NumUrtiElastici = r.NumUrtiRigidi = 0;
    for (ListaF* l : {&r.EnergieElastici, &r.EnergieRigidi, &r.DurateElastici, &r.DurateRigidi}) l->clear();
}

RunDistrazione::RunDistrazione(ContestoRun& c, double T)
    : c(c), r(c.Risultati), ist(c.Istanti), T(T), indiceVeicoli(ist), indiceOstacoli(c.Rete.Ostacoli)
{
}

void RunDistrazione::preparaIstante(int k) const
{
    if (k < 0 || size_t(k) >= ist.size()) return;
    indiceVeicoli.prepara(k);
}

void RunDistrazione::liberaIstantiPrima(int k)
{
    for (k = std::min(k, int(ist.size())); liberati < k; ++liberati) indiceVeicoli.libera(liberati);
}

bool RunDistrazione::esaminato(int i, int j) const
{
    return indiceVeicoli.precedente(i, j, 2) >= 0;
}

void RunDistrazione::esamina(int i, int j)
{
    Esito e;
    e.I = i;
    e.J = j;
    e.Valori = &valori;
    proietta(e);
    applica(e);
}

void RunDistrazione::proietta(Esito& e) const
{
    e.Esaminato = esaminato(e.I, e.J);
    if (!e.Esaminato) return;
    try {
        e.Veicoli = c.Motore.ProiettaVeicolo(ist, e.I, e.J, c.Imp.Angolo, T, e.CollisioneVeicoli, &indiceVeicoli);
    } catch (...) {
        // An entry whose vehicle projection fails never reaches its obstacle projection.
        e.ErroreVeicoli = std::current_exception();
        return;
    }
    if (e.Veicoli) precalcolaVeicoli(e);
    if (c.Rete.Ostacoli.empty()) return;
    try {
        e.Ostacoli = c.Motore.ProiettaVersoOstacoli(ist, c.Rete.Ostacoli, c.Imp.Angolo, T, e.I, e.J, e.CollisioneOstacoli,
                                             &indiceOstacoli, &indiceVeicoli);
    } catch (...) {
        e.ErroreOstacoli = std::current_exception();
        return;
    }
    if (e.Ostacoli) precalcolaOstacoli(e);
}

void RunDistrazione::applica(const Esito& e)
{
    if (!e.Esaminato) return;
    r.VeicoliIstantiEsaminati += 1;
    if (e.ErroreVeicoli) std::rethrow_exception(e.ErroreVeicoli);
    copiaEsito(e.CollisioneVeicoli, r.CollisioneVeicoli);
    if (e.Veicoli && r.CollisioneVeicoli.qualcuna())
        elaboraRiga(e.I, e.J, e.ValoriVeicoli ? &e.Valori->Veicoli : nullptr);
    if (c.Rete.Ostacoli.empty()) return;
    if (e.ErroreOstacoli) std::rethrow_exception(e.ErroreOstacoli);
    copiaEsito(e.CollisioneOstacoli, r.CollisioneOstacoli);
    if (e.Ostacoli && r.CollisioneOstacoli.qualcuna())
        elaboraOstacoli(e.I, e.J, e.ValoriOstacoli ? &e.Valori->Ostacoli : nullptr);
}

void RunDistrazione::anticipa(const Esito& e) const
{
    if (!e.Esaminato || !c.Imp.AnalisiAree) return;
    if (e.Veicoli)
        for (int d = FR; d <= DX; ++d)
            if (e.CollisioneVeicoli.Trovata[size_t(d)]) AnticipaCellaDellaGriglia(r.Griglia, e.CollisioneVeicoli.Punto[size_t(d)], d);
    if (e.Ostacoli)
        for (int d = FR; d <= DX; ++d)
            if (e.CollisioneOstacoli.Trovata[size_t(d)])
                AnticipaCellaDellaGriglia(r.Griglia, e.CollisioneOstacoli.Punto[size_t(d)], KindOstacolo);
}

double RunDistrazione::deriva(int d) const { return d == FR ? 0.0 : (d == SX ? -c.Imp.Angolo : c.Imp.Angolo); }

const Veicolo& RunDistrazione::precedente(int i, const TCollisione& col) const
{
    const ListaIstante& lista = ist[size_t(i - 1)];
    if (col.IndicePrecedente < 0 || col.IndicePrecedente >= lista.count())
        throw std::logic_error("projection reported a collision without the vehicle's previous record");
    return lista.veicolo(col.IndicePrecedente);
}

void RunDistrazione::punti(PuntoF p, int d, double energia)
{
    if (c.Imp.DisegnaCollisioniSbandamento) c.Osservatore.puntoSbandamento(p, ColoriDirezioni[size_t(d)]);
    if (c.Imp.DisegnaCollisioniEnergia)
        c.Osservatore.puntoEnergia(p, c.Classi.ColoriEnergia[size_t(ClasseEnergia(energia, c.Classi.SoglieEnergia))]);
}

template <typename Impatto>
void RunDistrazione::probabilita(double deltaV, const CalcoloUrto<Impatto>& urto)
{
    registraProbabiliMorti(r, c.Diagnostica, urto.Morti, deltaV, c.Formato);
    registraProbabiliFeriti(r, c.Diagnostica, urto.Feriti, deltaV, c.Formato);
}

// The hits' values, computed where the projection ran. A record the applying would reject (a
// bad index from a projection) leaves them to the applying, which then meets the same error at
// the same entry as the sequential walk.
template <typename Impatto, typename Calcola>
bool RunDistrazione::precalcola(const TCollisione& col, int i, std::array<CalcoloUrto<Impatto>, 3>& urti,
                                Calcola&& calcola) const
{
    if (!col.qualcuna()) return false;
    try {
        const Veicolo& prev = precedente(i, col);
        const double t0 = ist[size_t(i - 1)].veicolo(0).Istante;
        for (int d = FR; d <= DX; ++d)
            if (col.Trovata[size_t(d)])
                urti[size_t(d)] = calcoloUrto(calcola(prev, d, t0), c.Imp.LimiteEnergiaMinima);
    } catch (...) {
        return false;
    }
    return true;
}

void RunDistrazione::precalcolaVeicoli(Esito& e) const
{
    if (!e.Valori) return;
    const TCollisione& col = e.CollisioneVeicoli;
    e.ValoriVeicoli = precalcola(col, e.I, e.Valori->Veicoli, [&](const Veicolo& prev, int d, double t0) {
        const size_t ds = size_t(d);
        const Veicolo& other = ist.at(size_t(col.IstanteCollisione[ds])).Voci.at(size_t(col.Indice[ds])).V;
        return calcolaImpattoVeicoli(prev, other, deriva(d), t0, col.Tempo[ds]);
    });
}

void RunDistrazione::precalcolaOstacoli(Esito& e) const
{
    if (!e.Valori) return;
    const TCollisione& col = e.CollisioneOstacoli;
    e.ValoriOstacoli = precalcola(col, e.I, e.Valori->Ostacoli, [&](const Veicolo& prev, int d, double t0) {
        const Ostacolo& o = c.Rete.Ostacoli.at(size_t(col.Indice[size_t(d)]));
        return calcolaImpattoOstacolo(prev, o, deriva(d), t0, col.Tempo[size_t(d)]);
    });
}

// The values of hit d: computed with the projection, or now, into `adesso`, when that could
// not be done.
template <typename Impatto, typename Calcola>
const CalcoloUrto<Impatto>& RunDistrazione::valoriUrto(const std::array<CalcoloUrto<Impatto>, 3>* urti, size_t d,
                                                       CalcoloUrto<Impatto>& adesso, Calcola&& calcola) const
{
    if (urti) return (*urti)[d];
    adesso = calcoloUrto(calcola(), c.Imp.LimiteEnergiaMinima);
    return adesso;
}

void RunDistrazione::griglia(PuntoF p, double energia, int kind, double deltaV)
{
    if (!c.Imp.AnalisiAree) return;
    const CollisioneGriglia g{p, energia, kind, deltaV, r.ProbMortiConCinture.back(), r.ProbFeritiConCinture.back()};
    c.Osservatore.collisioneSullaGriglia(g);
    PosizionaCollisioneSullaGriglia(r.Griglia, c.Diagnostica, g.Punto, g.Energia, g.Tipo, g.DeltaV, g.Morti, g.Feriti);
}

void RunDistrazione::elaboraRiga(int i, int j, const std::array<CalcoloUrto<ImpattoVeicoli>, 3>* urti)
{
    const TCollisione& col = r.CollisioneVeicoli;
    const Veicolo& prev = precedente(i, col);
    const double t0 = ist[size_t(i - 1)].veicolo(0).Istante;

    // A hidden table is never read: its row is not recorded unless an export asks for it.
    RigaCollisione* riga = nullptr;
    if (c.Imp.MostraTabella || c.RegistraRighe) {
        riga = &c.Righe.emplace_back();
        riga->Istante = t0;
        riga->Chiave = nomeVeicolo(ist[size_t(i)], j, c.NomiVeicoli);
        riga->Velocita = prev.Velocita;
        riga->Angolo = normalizzaAngolo(prev.AngoloRotazione);
        riga->Peso = prev.Peso;
    }

    const std::array<int32_t*, 3> contatori{&r.NumCollisioniFR, &r.NumCollisioniSX, &r.NumCollisioniDX};
    const std::array<ListaF*, 3> energie{&r.EnergieFR, &r.EnergieSX, &r.EnergieDX};
    const std::array<ListaF*, 3> durate{&r.DurateFR, &r.DurateSX, &r.DurateDX};
    const std::array<ListaF*, 3> gravita{&r.GravitaFR, &r.GravitaSX, &r.GravitaDX};

    for (int d = FR; d <= DX; ++d) {
        const size_t ds = size_t(d);
        if (!col.Trovata[ds]) continue;
        const ListaIstante& lista = ist.at(size_t(col.IstanteCollisione[ds]));
        const Veicolo& other = lista.Voci.at(size_t(col.Indice[ds])).V;
        CalcoloUrto<ImpattoVeicoli> adesso;
        const CalcoloUrto<ImpattoVeicoli>& u = valoriUrto(urti, ds, adesso, [&] {
            return calcolaImpattoVeicoli(prev, other, deriva(d), t0, col.Tempo[ds]);
        });
        const ImpattoVeicoli& imp = u.Valori;

        if (riga) {
            UrtoRiga& urto = riga->Urti[ds];
            urto.Trovato = true;
            urto.Tempo = col.Tempo[ds];
            urto.ChiaveAltro = nomeVeicolo(lista, col.Indice[ds], c.NomiVeicoli);
            urto.VelocitaAltro = other.Velocita;
            urto.AngoloAltro = normalizzaAngolo(other.AngoloRotazione);
            urto.AngoloE = imp.AngoloE;
            urto.Energia = imp.Energia;
            urto.Durata = imp.Durata;
            urto.Gravita = imp.Gravita;
            urto.PesoAltro = other.Peso;
            urto.Ee = imp.Ee;
            urto.Ec = imp.Ec;
            urto.Punto = col.Punto[ds];
            urto.DeltaV = imp.DeltaV;
            urto.MortiSenzaCinture = u.Morti.SenzaCinture;
            urto.MortiConCinture = u.Morti.ConCinture;
            urto.FeritiSenzaCinture = u.Feriti.SenzaCinture;
            urto.FeritiConCinture = u.Feriti.ConCinture;
        }

        // The threshold gates the counting only, never the table.
        if (!(imp.Energia > c.Imp.LimiteEnergiaMinima)) continue;
        *contatori[ds] += 1;
        energie[ds]->push_back(static_cast<float>(imp.Energia));
        durate[ds]->push_back(static_cast<float>(imp.Durata));
        gravita[ds]->push_back(static_cast<float>(imp.Gravita));
        r.EnergieVeicoloEsame.push_back(static_cast<float>(imp.Ee));
        r.EnergieVeicoloColliso.push_back(static_cast<float>(imp.Ec));
        probabilita(imp.DeltaV, u);
        punti(col.Punto[ds], d, imp.Energia);
        griglia(col.Punto[ds], imp.Energia, d, imp.DeltaV);
    }
}

void RunDistrazione::elaboraOstacoli(int i, int j, const std::array<CalcoloUrto<ImpattoOstacolo>, 3>* urti)
{
    const TCollisione& col = r.CollisioneOstacoli;
    const Veicolo& prev = precedente(i, col);
    const double t0 = ist[size_t(i - 1)].veicolo(0).Istante;
    for (int d = FR; d <= DX; ++d) {
        const size_t ds = size_t(d);
        if (!col.Trovata[ds]) continue;
        const Ostacolo& o = c.Rete.Ostacoli.at(size_t(col.Indice[ds]));
        CalcoloUrto<ImpattoOstacolo> adesso;
        const CalcoloUrto<ImpattoOstacolo>& u = valoriUrto(urti, ds, adesso, [&] {
            return calcolaImpattoOstacolo(prev, o, deriva(d), t0, col.Tempo[ds]);
        });
        const ImpattoOstacolo& imp = u.Valori;
        const bool contato = imp.Energia > c.Imp.LimiteEnergiaMinima;
        if (c.UrtiOstacoli)
            registraUrtoOstacolo(nomeVeicolo(ist[size_t(i)], j, c.NomiVeicoli), prev, t0, d, col, o, u, contato);
        if (!contato) continue;
        probabilita(imp.DeltaV, u);
        if (o.Tipo != "elastico") {
            r.NumUrtiRigidi += 1;
            r.EnergieRigidi.push_back(static_cast<float>(imp.Energia));
            r.DurateRigidi.push_back(static_cast<float>(imp.Durata));
        } else {
            r.NumUrtiElastici += 1;
            r.EnergieElastici.push_back(static_cast<float>(imp.Energia));
            r.DurateElastici.push_back(static_cast<float>(imp.Durata));
        }
        punti(col.Punto[ds], d, imp.Energia);
        griglia(col.Punto[ds], imp.Energia, KindOstacolo, imp.DeltaV);
    }
}

void RunDistrazione::registraUrtoOstacolo(const std::string& chiave, const Veicolo& prev, double t0, int d, const TCollisione& col,
                                          const Ostacolo& o, const CalcoloUrto<ImpattoOstacolo>& u, bool contato)
{
    const size_t ds = size_t(d);
    UrtoOstacoloRiga& h = c.UrtiOstacoli->emplace_back();
    h.Istante = t0;
    h.Chiave = chiave;
    h.Velocita = prev.Velocita;
    h.Angolo = normalizzaAngolo(prev.AngoloRotazione);
    h.Direzione = d;
    h.Ostacolo = col.Indice[ds];
    h.TipoOstacolo = o.Tipo;
    h.Tempo = col.Tempo[ds];
    h.AngoloE = u.Valori.AngoloE;
    h.Energia = u.Valori.Energia;
    h.Durata = u.Valori.Durata;
    h.DeltaV = u.Valori.DeltaV;
    h.Contato = contato;
    // Computed only for a counted hit; 0 otherwise.
    h.MortiSenzaCinture = u.Morti.SenzaCinture;
    h.MortiConCinture = u.Morti.ConCinture;
    h.FeritiSenzaCinture = u.Feriti.SenzaCinture;
    h.FeritiConCinture = u.Feriti.ConCinture;
    h.Punto = col.Punto[ds];
}
